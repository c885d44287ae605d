// The line handlers of the invoice screen: what leaving each line prompt does to the line and the
// totals, and the item prompt filling a line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "common/gbl.h"
#include "invoicing/line_flags.h"
#include "invoicing/lines.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/field/field.h"
#include "record/indexes.h"

namespace {

using namespace invoicing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

struct handlers_test : invoice_test {
  void SetUp() override {
    start();
    put_slot(*block(), dt, "03/15/2026");
    task.cur_line = 1;
    // `shown()` hands over the messages told so far and empties them, so the tests see just their
    // own.
    shown();
    gbl().lookup_result.store(0);
  }

  // One handler, `quantity()`, serves the slots left here; `task.cur_prompt` tells it which one,
  // so `task` must be set before the call.
  void leave(slot s, int line = 1, uint16_t exit_code = 1) {
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = exit_code;
    quantity();
  }

  void type_item(std::string_view typed, int line = 1) {
    task.cur_prompt = prompt(in);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = 1;
    // A `string_view` need not end in a null, hence the explicit length; typing longer than the
    // buffer is cut.
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                  typed.data());
    put_slot(*block(), in, typed, line);
    inventory();
  }
};

// Prices carry four decimals and amounts are in cents: 3 at 12.5000 is 37.50, kept as 3750.
TEST_F(handlers_test, LeavingOrderedCopiesItIntoShippedAndRecalculates) {
  block()->tax_rate = 65000;
  put_slot(*block(), up, "125000");
  put_slot(*block(), qo, "3");
  leave(qo);
  EXPECT_EQ(text(qs), "3");
  EXPECT_EQ(text(am), "3750");
  EXPECT_EQ(gbl().lookup_result.bits(), refill_line);

  // Equal texts only recalculate.
  gbl().lookup_result.store(0);
  // With the amount emptied, 3750 can come back only through a recalculation, although ordered and
  // shipped already agree.
  put_slot(*block(), am, "");
  leave(qo);
  EXPECT_EQ(text(am), "3750");
  // A rate of 65000 is 6.5 percent: 37.50 gives 2.4375, rounded to 244 cents, and 3750 + 244 =
  // 3994.
  EXPECT_EQ(text(ta), "244");
  EXPECT_EQ(text(gt), "3994");
}

TEST_F(handlers_test, TheFiveHundredAndFirstLineIsRefused) {
  put_slot(*block(), qo, "1", 501);
  put_slot(*block(), tx, "Y", 501);
  leave(qo, 501);
  EXPECT_THAT(shown(), ElementsAre("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(text(qo, 501), "");
  EXPECT_EQ(text(tx, 501), "");
  EXPECT_EQ(task.cur_line, 500);
}

// The mark is a 3 added behind the code already there, and emptying the cost takes away that 3
// alone.
TEST_F(handlers_test, ATypedCostMarksTheLineCode) {
  put_slot(*block(), kt, "1");
  put_slot(*block(), uc, "5000");
  leave(uc);
  EXPECT_EQ(text(kt), "13");
  put_slot(*block(), uc, "");
  leave(uc);
  EXPECT_EQ(text(kt), "1");
}

TEST_F(handlers_test, AnEmptiedLineLosesPriceAndAmount) {
  put_slot(*block(), up, "125000");
  put_slot(*block(), am, "2500");
  leave(qs, 1, exit_emptied);
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(am), "");
}

TEST_F(handlers_test, PaidAndTaxRate) {
  put_slot(*block(), pd, "1500");
  leave(pd);
  EXPECT_EQ(block()->paid_entered, 1);
  EXPECT_EQ(block()->paid_amount, 1500);

  put_slot(*block(), am, "10000");
  put_slot(*block(), tx, "Y");
  // 50000 is 5 percent, so 100.00 gives 5.00 tax and a total of 105.00.
  put_slot(*block(), xr, "50000");
  leave(xr);
  EXPECT_EQ(block()->tax_rate, 50000);
  EXPECT_EQ(text(ta), "500");
  EXPECT_EQ(text(gt), "10500");
}

TEST_F(handlers_test, ATypedAmountGivesTheUnitPriceAndAnAccount) {
  // Without a default account the link comparison below would hold for 0 against 0 and prove
  // nothing.
  ASSERT_NE(block()->default_line_account.value.main, 0);
  put_slot(*block(), qo, "4");
  put_slot(*block(), qs, "4");
  put_slot(*block(), am, "3000");
  leave(am);
  // The price is worked back from the amount: 30.00 over 4 is 7.5000.
  EXPECT_EQ(text(up), "75000");
  EXPECT_EQ(link(ac), block()->default_line_account.value.main);
  EXPECT_EQ(text(ac), block()->default_line_account.text);
}

TEST_F(handlers_test, APricedLineGetsTheLineAccountAndAZeroPriceGoesToTheAmount) {
  put_slot(*block(), qs, "2");
  put_slot(*block(), up, "0");
  leave(up);
  EXPECT_EQ(task.cur_prompt, prompt(am));
  // The zero price sends the cursor on before an account is given; the account comes with the
  // first real price.
  EXPECT_EQ(link(ac), 0);
  put_slot(*block(), up, "125000");
  leave(up);
  EXPECT_EQ(link(ac), block()->default_line_account.value.main);
  EXPECT_EQ(text(am), "2500");
}

TEST_F(handlers_test, ADescriptionWithoutPriceGoesToThePrice) {
  put_slot(*block(), qo, "1");
  put_slot(*block(), ds, "Custom blend");
  leave(ds);
  EXPECT_EQ(task.cur_prompt, prompt(up));
  // The new `cur_prompt` goes together with `goto_prompt`, so both are checked.
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(handlers_test, TheItemPromptFillsTheLine) {
  type_item("SOY-220");
  const index_handle items = gbl().file_tables[db].of(file_kind::inventory).index(1);
  index_key key = key_of("SOY-220");
  EXPECT_EQ(link(in), record::ixexac(db, items, key));
  EXPECT_EQ(text(up), "620000");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // The item box of the look-up, and no message of the line's own.
  EXPECT_THAT(shown(), ElementsAre(StartsWith("80002c02 {{hot}}{SOY-220;")));
}

}  // namespace
