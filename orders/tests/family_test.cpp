// The handler family on the sales-order screen: leaving it, keeping a stored order as a new one,
// clearing, and the calls that come with the order lines and filing.
#include "orders/tests/order_fixture.h"
#include "platform/error/transcript.h"
#include "record/locks.h"

namespace {

using namespace orders;

struct OrderFamily : order_test {
  OrderFamily() { start(); }
};

TEST_F(OrderFamily, QuitAsksOnlyWhenSomethingWouldBeLost) {
  const struct {
    const char* customer;
    bool stored, asks;
    const char* answer;
    bool closes;
  } cases[] = {
      {"", false, false, nullptr, true},  // an empty new order
      {"C100", false, true, "N", false},  // a new order begun, kept
      {"C100", false, true, "Y", true},
      {"", true, false, nullptr, true},  // a stored order, unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.customer, c.stored, c.answer ? c.answer : "-"));
    start();
    clear_flag(task, close_screen);
    if (c.stored) show_order("SO1001");
    put_slot(wb(), nm, c.customer);
    if (c.answer) error::script_answer("Abandon your changes", c.answer);
    gbl().run_state = run_state_running;
    orders::quit();
    if (c.asks) {
      EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes"));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    if (!c.closes) {
      EXPECT_EQ(gbl().run_state, 0);
    }
  }
}

TEST_F(OrderFamily, QuitWithoutABlockStillClosesAndClearsTheOpenersPrompt) {
  PWS& opener = make_opener();
  opener.opener_prompt = {12, 3};
  settings("", "RIGHT 4,9 = 1\n");
  // A fresh task without the module's block.
  task.lib_slots[lib_slot::sales_orders] = nullptr;
  orders::quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(opener.opener_prompt.prompt, 0);
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(OrderFamily, SavescreenKeepsTheStoredOrderAsANewOne) {
  show_order("SO1001");
  orders::savescreen();
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(text(qo, 1), "30");
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(wb().document.loaded_record, nullptr);
}

TEST_F(OrderFamily, ClearForgetsTheStoredOrderAndItsKeys) {
  enter(po, "PO-88");
  orders::setkey();
  ASSERT_EQ(wb().document.search_state.key_count, 1);
  show_order("SO1004");
  orders::clear();
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(wb().document.search_state.key_count, 0);
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(nm), "");
}

TEST_F(OrderFamily, ABrowseFromAChangedOrderAsksFirstAndAYesReleasesItsLock) {
  settings("", "RIGHT 4,27 = 7\n");
  start();
  show_order("SO1001", true);
  ASSERT_EQ(wb().document.change_mode, 1);
  const dma held = order("SO1001");
  error::script_answer("Abandon your changes", "N");
  orders::next();
  EXPECT_THAT(shown(), ElementsAre("100400 Abandon your changes"));
  EXPECT_EQ(text(zr), "SO1001");
  EXPECT_EQ(wb().document.change_mode, 1);
  error::script_answer("Abandon your changes", "Y");
  orders::next();
  EXPECT_THAT(shown(), ElementsAre("100400 Abandon your changes"));
  EXPECT_EQ(wb().document.change_mode, 0);
  EXPECT_FALSE(record::TestLock(db, held, 0));  // no lock of it is left
  EXPECT_FALSE(record::WarnPWSLockSet());
}

TEST_F(OrderFamily, AChangeMarksANewOrderAndAHeaderHandlerRunsTheTotals) {
  orders::did_it_change();
  EXPECT_EQ(wb().document.dirty_flag, 1);
  orders::savefile();
  EXPECT_EQ(wb().document.file_mode, 1);
  // The empty order is not filed: its required prompts are told.
  EXPECT_THAT(shown(), ElementsAre("400 Highlighted field(s) require data"));
  put_slot(wb(), qo, "2");
  put_slot(wb(), up, "100000");
  put_slot(wb(), tx, "N");
  enter(ta, "");
  task.exit_code = 11;
  orders::account();
  EXPECT_EQ(text(su), "2000");
  EXPECT_EQ(text(gt), "2000");
  EXPECT_EQ(text(up), "100000");  // the line as it was
  EXPECT_EQ(text(qo), "2");
  EXPECT_THAT(orders::take_recorded_calls(), IsEmpty());
}

}  // namespace
