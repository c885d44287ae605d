// The point-of-sale screen's line entry and arithmetic, its totals and its tender lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "common/gbl.h"
#include "invoicing/build_options.h"
#include "invoicing/line_set.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"
#include "invoicing/tests/header_fixture.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"

namespace {

using namespace invoicing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plays a clerk leaving prompts on the point-of-sale screen and checks the line arithmetic, the
// totals and the tender lines. `leave` types a value, marks it as changed or not and runs
// `quantity`, the handler of the line prompts; tender prompts are typed with `enter` and run
// through `tender_entry`. Both handlers work on the same block, so a tender test first prices a
// line with `leave` to get a total. `SetUp` gives a zero tax rate, which makes the total equal the
// subtotal, and four default accounts with different numbers, so a link shows which was chosen.
struct pos_test : header_test {
  void SetUp() override {
    start("POS");
    put_slot(wb(), dt, "03/15/2026");
    wb().tax_rate = 0;
    wb().up_decimals = 4;
    wb().taxable_flag = 'Y';
    wb().default_line_account.value.main = 7001;
    wb().default_cash_account.value.main = 1010;
    wb().card_cash_account.value.main = 1020;
    wb().default_ar_account.value.main = 1200;
    task.cur_line = 1;
    shown();
    gbl().lookup_result.store(0);
  }

  // The value typed into the prompt and the prompt left; `changed` as the runtime marks it.
  void leave(slot s, int line, std::string_view typed, bool changed = true, uint16_t exit = 1,
             std::string_view before = "") {
    // The old value is what a refused price is put back to, so it has to be in place before the
    // handler runs. The precision is passed because a string view need not end in a zero byte.
    std::snprintf(task.old_input, sizeof task.old_input, "%.*s", static_cast<int>(before.size()),
                  before.data());
    enter(s, typed, line, exit);
    // Set after the typing and right before the handler, which tells a changed value from an
    // untouched one by it.
    gbl().lookup_result.store(changed ? 1 : 0);
    quantity();
  }
  std::string at(slot s) const { return text(s, task.cur_line); }
};

// One step of a sale: the prompt left, what it holds then, and the line and totals after.
struct sale_step {
  const char* what;
  slot left;
  int line;
  const char* typed;
  const char* before;    // `old_input`
  const char* password;  // the answer to the password question; null when none is asked
  // The line after the step: UD, DP, AM, UP; the cursor's prompt (none: left where it was); GT.
  const char* ud;
  const char* dp;
  const char* am;
  const char* up;
  // Empty means that the step must not move the cursor at all, which is checked through the
  // `goto_prompt` flag.
  std::optional<slot> cursor;
  const char* gt;
};

TEST_F(pos_test, AThreeLineSaleWorksOutEachLineAndTheTotals) {
  put_slot(wb(), qs, "2", 1);
  put_slot(wb(), qs, "3", 2);
  put_slot(wb(), qs, "1", 3);
  const sale_step steps[] = {
      {"a price makes the amount", up, 1, "125000", "", nullptr, "", "", "2500", "125000",
       std::nullopt, "2500"},
      {"a percent makes the discount", dp, 1, "1000", "", nullptr, "250", "1000", "2250", "125000",
       std::nullopt, "2250"},
      {"a typed amount below the price is a discount", am, 1, "2000", "", nullptr, "500", "2000",
       "2000", "125000", std::nullopt, "2000"},
      {"an amount on a line without price sets the price", am, 2, "999", "", nullptr, "", "", "999",
       "33300", std::nullopt, "2999"},
      {"a zero price sends the cursor to the amount", up, 3, "0", "", nullptr, "", "", "", "0", am,
       "2999"},
      {"the third line's price", up, 3, "100000", "", nullptr, "", "", "1000", "100000",
       std::nullopt, "3999"},
      {"a discount amount makes the percent", ud, 3, "150", "", nullptr, "150", "1500", "850",
       "100000", std::nullopt, "3849"},
      {"a refused price gets its old one back", up, 1, "200000", "125000", "wrong", "500", "2000",
       "2000", "125000", std::nullopt, "3849"},
      {"the right password lets the price change", up, 3, "200000", "100000", "open sesame", "300",
       "1500", "1700", "200000", std::nullopt, "4699"},
  };
  for (const sale_step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.password) {
      supervisor_password("open sesame");
      // Queues the answer in advance; the check for untaken answers below fails if the question
      // was not asked.
      error::script_answer("Enter supervisor password:", step.password);
    } else {
      // An empty supervisor password lets the price change without a question, so no answer is
      // queued.
      supervisor_password("");
    }
    // The flag would otherwise stay set from an earlier step and hide whether this one moved the
    // cursor.
    clear_flag(task, goto_prompt);
    leave(step.left, step.line, step.typed, true, 1, step.before);
    EXPECT_EQ(text(ud, step.line), step.ud);
    EXPECT_EQ(text(dp, step.line), step.dp);
    EXPECT_EQ(text(am, step.line), step.am);
    EXPECT_EQ(text(up, step.line), step.up);
    if (step.cursor) {
      EXPECT_TRUE(has_flag(task, goto_prompt));
      EXPECT_EQ(task.cur_prompt, prompt(*step.cursor));
    } else {
      EXPECT_FALSE(has_flag(task, goto_prompt));
    }
    EXPECT_EQ(text(gt), step.gt);
    EXPECT_EQ(text(su), step.gt);
    EXPECT_THAT(error::untaken_answers(), IsEmpty()) << "the password was asked for";
    shown();
  }
  // The price needs no account of its own when the line has one: the default one was put once.
  EXPECT_EQ(link(ac, 1), 7001);
  EXPECT_EQ(link(ac, 3), 7001);
  EXPECT_EQ(text(tx, 1), "Y");

  // The header discount rewrites every priced line's discount.
  supervisor_password("");
  put_slot(wb(), di, "500", 0);
  // 5.00 percent replaces the discounts entered before, on all three lines: 125 off 2500, 50 off
  // 999 (49.95 rounded) and 100 off 2000. The total becomes 2375 + 949 + 1900 = 5224, and the
  // current line is 1 again after the pass over the lines.
  leave(di, 1, "500");
  EXPECT_EQ(text(ud, 1), "125");
  EXPECT_EQ(text(am, 1), "2375");
  EXPECT_EQ(text(ud, 2), "50");
  EXPECT_EQ(text(am, 2), "949");
  EXPECT_EQ(text(ud, 3), "100");
  EXPECT_EQ(text(am, 3), "1900");
  for (int line = 1; line <= 3; ++line) EXPECT_EQ(text(dp, line), "500");
  EXPECT_EQ(text(gt), "5224");
  EXPECT_EQ(task.cur_line, 1);

  // An empty description on a line without item ends the lines.
  put_slot(wb(), qs, "1", 4);
  leave(ds, 4, "", false);
  EXPECT_EQ(text(qs, 4), "");
  EXPECT_EQ(text(qs, 3), "1");
  EXPECT_EQ(task.cur_prompt, prompt(te));
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_THAT(shown(), IsEmpty());
}

// The customer build refuses the 201st line, the standard build the 501st.
TEST_F(pos_test, TheLineAfterTheLastIsRefused) {
  const int last = invoicing::max_pos_lines;
  // The line beyond the limit already holds a price and a tax mark, so the test shows that the
  // refusal clears it and steps back to the last allowed line.
  put_slot(wb(), up, "10000", last + 1);
  put_slot(wb(), tx, "Y", last + 1);
  leave(qs, last + 1, "1");
  EXPECT_THAT(shown(), ElementsAre(join("800 Invoice can't have more than ", last, " lines")));
  EXPECT_EQ(text(qs, last + 1), "");
  EXPECT_EQ(text(tx, last + 1), "");
  EXPECT_EQ(task.cur_line, last);
}

TEST_F(pos_test, AnEmptiedLineLosesItsAmountAndTheTotalsFollow) {
  leave(up, 1, "125000");
  leave(up, 2, "50000");
  // A line without a quantity counts as one: 12.5000 and 5.0000 make 1250 and 500.
  EXPECT_EQ(text(gt), "1750");
  leave(qs, 2, "", true, 11);
  EXPECT_EQ(text(am, 2), "");
}

TEST_F(pos_test, AQuantityThatIsNoNumberIsRefusedAndTheLineKept) {
  leave(up, 1, "125000");
  // The refusal comes before any arithmetic, so the amount and total of the earlier price stay at
  // 1250.
  leave(qs, 1, "2x");
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(text(am), "1250");
  EXPECT_EQ(text(gt), "1250");
}

struct tender_case {
  const char* what;
  const char* kind;
  const char* terms;
  // The account expected in the cash link, or 0 when the payment kind has none.
  dma cash_link;
};

TEST_F(pos_test, ThePaymentKindChoosesTheTermsAndTheCashAccount) {
  // Kinds 0 and 1 go to the cash account 1010 and kinds 2 to 4 to the card account 1020. A text
  // that is no known kind becomes the terms itself and links no cash account.
  const tender_case cases[] = {
      {"empty is cash", "", "CASH", 1010},     {"cash", "0", "CASH", 1010},
      {"check", "1", "CHECK", 1010},           {"credit card", "2", "CC", 1020},
      {"debit card", "3", "DC", 1020},         {"gift card", "4", "GC", 1020},
      {"another text", "NET 30", "NET 30", 0},
  };
  for (const tender_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the link found afterwards was made by this one and a 0 is not
    // hidden by its predecessor.
    put_group_links(wb(), cc, 1, account_value{});
    put_slot(wb(), te, "500", 1);
    enter(by, c.kind, 1);
    tender_entry();
    EXPECT_EQ(text(tr), c.terms);
    EXPECT_EQ(text(dn, 6), std::string("Terms: ") + c.terms);
    EXPECT_EQ(link(cc), c.cash_link);
    // An empty kind is stored as 0, so it reads as cash from then on.
    EXPECT_EQ(text(by), std::string(c.kind).empty() ? "0" : c.kind);
    shown();
  }
}

TEST_F(pos_test, TenderSettlesChangeAndTheRemainder) {
  leave(up, 1, "720000");
  EXPECT_EQ(text(gt), "7200");
  EXPECT_EQ(text(te, 0), "7200") << "the whole total is the first tender line";
  EXPECT_EQ(text(cd), "000");

  // Cash terms: less than the total leaves the rest on a further line, what was tendered kept.
  put_slot(wb(), by, "0", 1);
  // 2000 of 7200 leaves 5200, which opens a second tender line with kind 0.
  enter(te, "2000", 1);
  tender_entry();
  EXPECT_EQ(text(te, 1), "2000");
  EXPECT_EQ(text(te, 2), "5200");
  EXPECT_EQ(text(by, 2), "0");
  EXPECT_EQ(text(cd), "000");

  // More than the total: change, and nothing on account.
  put_slot(wb(), te, "10000", 0);
  // 10000 against 7200 gives 2800 in change.
  enter(te, "10000", 1);
  tender_entry();
  EXPECT_EQ(text(cd), "2800");
  EXPECT_EQ(text(zw), "");

  // Exactly paid.
  put_slot(wb(), te, "7200", 0);
  enter(te, "7200", 1);
  tender_entry();
  // Exact payment leaves a single 0, unlike the 000 that stands there before anything has settled;
  // the two texts are not interchangeable.
  EXPECT_EQ(text(cd), "0");

  // Leaving a line prompt with the total unchanged keeps the tender lines.
  put_slot(wb(), te,
           "3000\xFF"
           "4200",
           0);
  leave(tx, 1, "Y", false);
  // The lines of a slot are joined by the byte 0xFF. The literal is split after it because a hex
  // escape would go on to swallow the digits that follow.
  EXPECT_EQ(text(te, 0),
            "3000\xFF"
            "4200");
}

TEST_F(pos_test, PlusAddsTheCashAmountOnTermsThatAreNotCash) {
  leave(up, 1, "720000");
  put_slot(wb(), by, "NET 30", 1);
  put_slot(wb(), ch, "500", 0);
  // With no receivable account on the customer and the link cleared, the default account 1200 has
  // to be used.
  wb().customer_ar_account.value = {};
  put_group_links(wb(), tn, 1, account_value{});
  enter(te, "1000", 1);
  // The plus key makes the entry add the cash amount: 1000 and 500 give 1500, and 7200 less 1500
  // leaves 5700 on account.
  task.last_key = '+';
  tender_entry();
  EXPECT_EQ(text(te, 1), "1500");
  EXPECT_EQ(text(zw), "5700") << "the rest goes on account";
  EXPECT_EQ(link(tn), 1200);
}

TEST_F(pos_test, TheAmountOnAccountComesOffTheTenderLinesFromTheLast) {
  leave(up, 1, "720000");
  put_slot(wb(), te,
           "1000\xFF"
           "2000\xFF"
           "500",
           0);
  put_slot(wb(), by,
           "1\xFF"
           "1\xFF"
           "1",
           0);
  put_slot(wb(), an,
           "A\xFF"
           "B\xFF"
           "C",
           0);
  // 800 is taken from the end: the last line's 500 goes entirely, and with it its kind and its
  // answer, then 300 comes off the 2000 and leaves 1700. The shortened line becomes kind 0, while
  // the first one is untouched.
  leave(zw, 1, "800");
  EXPECT_EQ(text(te, 0),
            "1000\xFF"
            "1700");
  EXPECT_EQ(text(by, 0),
            "1\xFF"
            "0");
  EXPECT_EQ(text(an, 0),
            "A\xFF"
            "B");
  EXPECT_EQ(text(zw), "");

  // 0 on account: the whole total is one cash tender line.
  put_group_links(wb(), cc, 1, account_value{});
  leave(zw, 1, "0");
  EXPECT_EQ(text(te, 0), "7200");
  EXPECT_EQ(text(by, 0), "0");
  EXPECT_EQ(text(tr), "CASH");
  EXPECT_EQ(link(cc), 1010);
}

TEST_F(pos_test, TenderingNothingForACashCustomerSaysSo) {
  leave(up, 1, "720000");
  change_customer("CASH", [](buf_block* customer) { field::fld_put(customer, 8, 1, "CASH"); });
  put_slot_link(wb(), nm, name_of("CASH"));
  put_slot(wb(), by, "0", 1);
  // An empty tender would leave the whole amount owing, which the CASH customer may not do: the
  // clerk is told so, and the full 7200 goes back on the tender line.
  enter(te, "", 1);
  tender_entry();
  EXPECT_THAT(shown(), ElementsAre("2000000 This is a CASH customer"));
  EXPECT_EQ(text(te, 1), "7200");
  EXPECT_EQ(text(dn, 6), "Terms: CASH");
}

}  // namespace

namespace {

TEST_F(pos_test, ATenderOrDiscountThatIsNoNumberIsRefusedAndTheLineKept) {
  leave(up, 1, "720000");
  // The tender prompt belongs to `tender_entry`, the two discount prompts to `quantity`, so the
  // loop takes a different way for each.
  for (const slot s : {te, ud, dp}) {
    SCOPED_TRACE(prompt(s));
    if (s == te) {
      // Amounts are typed without a point, 100.00 being 10000, so the point makes this no number.
      enter(te, "100.00", 1);
      gbl().lookup_result.store(1);
      tender_entry();
    } else {
      leave(s, 1, "5%");
    }
    EXPECT_EQ(shown().size(), 1u);
    // One message and unchanged figures show that the refused text did not enter the arithmetic as
    // a zero or as its leading digits.
    EXPECT_EQ(text(am), "7200");
    EXPECT_EQ(text(gt), "7200");
    EXPECT_EQ(text(cd), "000");
  }
}

}  // namespace
