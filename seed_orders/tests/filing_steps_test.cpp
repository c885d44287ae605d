// The steps of a pass between the first write and the snapshot: a PLS line filed in PLS figures,
// the currency of the order, and the counter a quotation moves.
#include <stdexcept>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "seed_orders/order_fields.h"
#include "seed_orders/tests/filing_fixture.h"

namespace {

using namespace seed_orders;

struct SeedFilingSteps : SeedFiling {
  std::string counter(int mode) const {
    return docnumber::next_doc_number(db, "zr", "on", mode, gbl().station_text.get());
  }
};

// Order 7000's line 1 is a PLS line: 450.8 PLS pounds at 0.80 a pound, which the screen shows as
// 10 units of 45.08 PLS pounds at 36.064 (cost 27.048).
TEST_F(SeedFilingSteps, APlsLineIsFiledInPlsPoundsAndTheScreenKeepsItsUnits) {
  const struct {
    const char* units;
    const char* price;
    const char* pounds;
    const char* per_pound;
  } cases[] = {
      {"10", "360640", "450.8", "8000"},  // as loaded: filed back as it was stored
      {"20", "360640", "901.6", "8000"},
      {"2.5", "450800", "112.7", "10000"},
      {"0", "360640", "0", "8000"},  // a quantity of 0 typed stays "0"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    start();
    show_order("7000", true);
    shown();
    put_slot(wb(), qo, c.units);
    put_slot(wb(), up, c.price);
    wb().entry_made = wb().order_changed = 1;
    wb().save_and_reload = 1;  // the screen shows the order again: from the disk, in units
    file();
    wait_posted();
    EXPECT_EQ(stored_text("7000", seed_order::quantity), c.pounds);
    EXPECT_EQ(stored_text("7000", seed_order::unit_price), c.per_pound);
    EXPECT_EQ(stored_text("7000", seed_order::unit_cost), "6000");
    EXPECT_EQ(stored_text("7000", seed_order::pls_mark), "Y");
    // Line 2 holds no lot: its figures are filed as typed.
    EXPECT_EQ(stored_text("7000", seed_order::quantity, 2), "4");
    EXPECT_EQ(stored_text("7000", seed_order::unit_price, 2), "2150000");
    EXPECT_EQ(text(qo), c.units);
    EXPECT_EQ(text(up), c.price);
    EXPECT_EQ(text(pl), pls_picture);
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(SeedFilingSteps, APlsOrderOfferedBackIsTheOrderAsTypedInUnits) {
  start();
  show_order("7000", true);
  shown();
  put_slot(wb(), qo, "20");
  wb().entry_made = wb().order_changed = 1;
  set_after_done_hook([] { throw std::runtime_error("fault in the pass"); });
  file();
  wait_posted();
  set_after_done_hook(nullptr);
  EXPECT_THAT(shown(), Contains("2000000 Order 7000 was not filed: a fault stopped its postings."));
  EXPECT_EQ(stored_text("7000", seed_order::quantity), "450.8");  // as it was
  error::script_answer("Put order 7000 back on the screen", "Y");
  clear();
  EXPECT_THAT(shown(), ElementsAre("100400 Put order 7000 back on the screen"));
  EXPECT_EQ(text(qo), "20");
  EXPECT_EQ(text(up), "360640");
  EXPECT_EQ(text(pl), pls_picture);
}

TEST_F(SeedFilingSteps, ALineMarkedUnconvertedKeepsItsFiguresAndItsMark) {
  start();
  type_order("C100", "L601", "40");
  put_slot(wb(), pl, unconverted_mark);
  put_slot(wb(), ps, "450800");
  file();
  wait_posted();
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_EQ(stored_text("7002", seed_order::unit_price), "360000");
  EXPECT_EQ(stored_text("7002", seed_order::pls_mark), ".");
}

TEST_F(SeedFilingSteps, APlsFigureThatIsNoNumberRefusesTheFilingAndKeepsTheOrder) {
  const struct {
    slot cell;
    const char* typed;
  } cases[] = {{ps, "45O800"}, {qo, "2x"}, {up, "36.0640"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    start();
    type_order("C100", "L601", "40");
    put_slot(wb(), pl, pls_picture);
    put_slot(wb(), ps, "450800");
    put_slot(wb(), c.cell, c.typed);
    file();
    wait_posted();
    EXPECT_THAT(shown(), ElementsAre("2000000 Line 1 holds a PLS figure that is no number or too "
                                     "large; the order was not filed."));
    EXPECT_EQ(order("7002"), 0);
    EXPECT_EQ(counter(0), "7002");
    EXPECT_EQ(text(c.cell), c.typed);
    EXPECT_EQ(text(mode), "Add:");
    EXPECT_EQ(task.last_key, 320);
  }
}

TEST_F(SeedFilingSteps, WithSeveralCurrenciesTheOrderIsFiledAsTyped) {
  // One rate serves every currency here: the home-currency copy equals the order typed.
  start();
  set_flag(task, multiple_currencies);
  type_order("C100", "L601", "40");
  file();
  wait_posted();
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_EQ(stored_text("7002", seed_order::unit_price), "360000");
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedFilingSteps, AQuotationMovesTheQuotationCounterOnly) {
  gbl().quote_mode_request = 1;
  start();
  const std::string proposed = text(on);
  EXPECT_EQ(proposed, counter(2));
  type_order("C100", "L601", "40");
  file();
  wait_posted();
  EXPECT_NE(order(proposed), 0);
  EXPECT_EQ(stored_text(proposed, seed_order::status), "5");
  std::string after = proposed;
  ASSERT_TRUE(acctutil::next_number(after));
  EXPECT_EQ(counter(2), after);
  EXPECT_EQ(counter(0), "7002");
  // An order moves the order counter, and leaves the quotation counter.
  start();
  type_order("C100", "L601", "40");
  file();
  wait_posted();
  EXPECT_EQ(counter(0), "7003");
  EXPECT_EQ(counter(2), after);
}

}  // namespace
