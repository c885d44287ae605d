// The change test and the small line handlers: `did_it_change`, `flag`, `label`, `taxable` and
// `show_inv`.
#include "platform/_glnget/glnget.h"
#include "record/locks.h"
#include "sales/money.h"
#include "seed_orders/shipment.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

// Shared start for the change tests. The recorded calls are taken after the order is shown, so a
// later check for an empty list covers just what the handler under test did.
struct SeedChange : seed_test {
  // 7000 on the screen, and a quantity typed over its first line.
  void type_over_7000() {
    start();
    show_order("7000");
    take_recorded_calls();
    enter(qo, "12");
  }
};

TEST_F(SeedChange, TheFirstChangeLocksTheOrderAndKeepsWhatWasTyped) {
  type_over_7000();
  const buf_block* const viewed = wb().loaded_order;
  ASSERT_NE(viewed, nullptr);
  did_it_change();
  EXPECT_EQ(wb().order_changed, 1);
  EXPECT_EQ(wb().entry_made, 1);
  EXPECT_EQ(text(mode), "Change:");
  EXPECT_EQ(text(qo), "12");
  EXPECT_EQ(text(qo, 2), "4");
  other_station bob(join(company, "/COMPANY.DB"));
  EXPECT_EQ(bob.ask("is_locked", order("7000")), "1");

  // A second change reads nothing again.
  const buf_block* const locked = wb().loaded_order;
  // The same record pointer after a second change shows that no new copy was read, and both typed
  // values are still there.
  enter(de, "CERTIFIED", 2);
  did_it_change();
  EXPECT_EQ(wb().loaded_order, locked);
  EXPECT_EQ(text(de, 2), "CERTIFIED");
  EXPECT_EQ(text(qo), "12");
  EXPECT_THAT(take_recorded_calls(), IsEmpty());
}

TEST_F(SeedChange, AWholeLongColumnIsKeptThroughTheReread) {
  type_over_7000();
  const std::string long_text(12'000, 'D');
  enter(de, long_text, 2);
  did_it_change();
  EXPECT_EQ(text(de, 2), long_text);
  EXPECT_EQ(text(de, 1), "SOYBEAN PRAIRIE 2950");
}

TEST_F(SeedChange, AnItemKeepsItsLotLinkThroughTheReread) {
  type_over_7000();
  enter(in, "CN-8120");
  // The two links sit at the item prompt and at the prompt after it. Their values need not point
  // at records; they just have to come back unchanged.
  field::fld_put_num(0, prompt(in), 1, 777);
  field::fld_put_num(0, prompt(in) + 1, 1, 778);
  did_it_change();
  EXPECT_EQ(text(in), "CN-8120");
  EXPECT_EQ(link(in), 777);
  EXPECT_EQ(link(in, 1, 1), 778);
}

// With any of these three last keys, did_it_change leaves the order, the entry mark and the mode
// as they were. A new order has no stored record to lock, so it gets the entry mark but stays
// unchanged and in "Add:".
TEST_F(SeedChange, PassingKeysAndNewOrdersChangeNothingOfTheMode) {
  for (const uint16_t key : {312, 313, 314}) {
    SCOPED_TRACE(key);
    type_over_7000();
    task.last_key = key;
    did_it_change();
    EXPECT_EQ(wb().order_changed, 0);
    EXPECT_EQ(wb().entry_made, 0);
    EXPECT_EQ(text(mode), "Select:");
  }
  start();  // a new order
  enter(qo, "3");
  did_it_change();
  EXPECT_EQ(wb().entry_made, 1);
  EXPECT_EQ(wb().order_changed, 0);
  EXPECT_EQ(text(mode), "Add:");
}

// The setting is in place before the screen starts. The refusal puts the stored quantity of 10
// back over the typed 12 and leaves the order loaded for viewing, without a lock.
TEST_F(SeedChange, WithoutTheRightToChangeTheTypedChangeIsDropped) {
  settings("", "RIGHT 4,27 = 1\n");
  type_over_7000();
  did_it_change();
  EXPECT_THAT(shown(),
              ElementsAre("2000000 You have insufficient privileges to edit this record."));
  EXPECT_EQ(wb().order_changed, 0);
  EXPECT_EQ(text(qo), "10");  // the stored order again
  EXPECT_EQ(text(mode), "Select:");
  EXPECT_NE(wb().loaded_order, nullptr);
  EXPECT_FALSE(record::WarnPWSLockSet());
}

// The other station takes its lock before the order is shown, so showing works and the first
// change is what fails.
TEST_F(SeedChange, AnOrderHeldByAnotherStationDropsTheChangeAndLeavesNoLock) {
  start();
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", order("7000")), "1");
  ASSERT_EQ(bob.ask("announce"), "1");
  show_order("7000");
  enter(qo, "12");
  did_it_change();
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
  EXPECT_EQ(wb().order_changed, 0);
  EXPECT_EQ(text(qo), "10");
  EXPECT_EQ(text(mode), "Select:");
  EXPECT_FALSE(record::WarnPWSLockSet());
  // After the holder lets go, the order must be free, which shows that the failed attempt left no
  // lock of its own behind.
  EXPECT_EQ(bob.ask("unlock", order("7000")), "1");
  EXPECT_EQ(bob.ask("is_locked", order("7000")), "0");
}

TEST_F(SeedChange, TheCombineSymbolIsRefusedOnLineOneOnly) {
  const struct {
    const char* code;
    int line;
    const char* kept;
    bool refused;
  } cases[] = {{"0", 1, "0", false}, {"5", 1, "5", false}, {"+", 1, "", true},
               {"C+", 1, "C", true}, {"+", 2, "+", false}, {"C+5", 2, "C+5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.code, " on line ", c.line));
    start();
    enter(lc, c.code, c.line);
    flag();
    EXPECT_EQ(text(lc, c.line), c.kept);
    EXPECT_EQ(has_flag(task, goto_prompt), c.refused);
    if (c.refused) {
      EXPECT_THAT(shown(), ElementsAre("4 Can't use combine symbol on line 1"));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
    EXPECT_EQ(wb().entry_made, 1);
  }
}

TEST_F(SeedChange, TheVoidLetterIsForVoidedOrdersOnlyAndQuotationsShowTheirExpiry) {
  const auto expiry_hidden = [&] {
    // Page state "1" means hidden, the state that vanish with 1 leaves.
    return field::fld_text(task.screen_record, screen::screen_field::page_state, prompt(qe)) == "1";
  };
  start();
  show_order("7000");
  // Order 7000 is not voided, so the 0 is taken out of "03" and 3 remains. Order 6999 is voided
  // and keeps its 0; there the added 5 makes the expiry prompt appear, and removing it hides the
  // prompt again.
  enter(fl, "03");
  flag();
  EXPECT_THAT(shown(), ElementsAre("800 You must use F8 to void a document"));
  EXPECT_EQ(text(fl), "3");

  show_order("6999");
  enter(fl, "05");
  flag();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(fl), "05");
  EXPECT_FALSE(expiry_hidden());
  enter(fl, "0");
  flag();
  EXPECT_TRUE(expiry_hidden());
}

TEST_F(SeedChange, TheLabelTakesTheTypedTextButNotAtTolvenmar) {
  for (const bool tolvenmar : {false, true}) {
    SCOPED_TRACE(tolvenmar);
    // Both runs have a valid seven-digit prefix, so the site code alone decides the outcome. For
    // an order 7002 the number would be 0614141, then 000007002, then the check digit.
    settings(tolvenmar ? "SITE CODE = TOLVENMAR\nSHIPMENT PREFIX = 0614141\n"
                       : "SHIPMENT PREFIX = 0614141\n");
    start();
    // A new order there gets its shipment number.
    ASSERT_FALSE(text(on).empty());
    EXPECT_EQ(text(bi), tolvenmar ? shipment_number("0614141", text(on)).number : "");
    put_slot(wb(), la, "");
    std::snprintf(task.input_text, sizeof task.input_text, "CERTIFIED BLUE TAG");
    label();
    EXPECT_EQ(text(la), tolvenmar ? "" : "CERTIFIED BLUE TAG");
    // The typed text is still in the input here, so this shows that a label already filled is not
    // overwritten at either site.
    put_slot(wb(), la, "KEPT");
    label();
    EXPECT_EQ(text(la), "KEPT");
  }
}

// The order is marked as changed by the handler itself; the test does not call did_it_change
// first.
TEST_F(SeedChange, TaxableRepricesAfterTheChangeTest) {
  type_over_7000();
  task.cur_prompt = prompt(tx);
  taxable();
  EXPECT_EQ(wb().order_changed, 1);
  // Repriced: the lines have their amounts.
  EXPECT_THAT(take_recorded_calls(), IsEmpty());
  EXPECT_FALSE(text(am).empty());
}

TEST_F(SeedChange, ShowInvHandsTheUnitAndThePackTextOver) {
  start();
  task.cur_line = 2;
  put_slot(wb(), um, "80M", 2);
  put_slot(wb(), pa, "BAG 80M KERNELS", 2);
  show_inv();
  // The unit takes two characters and a terminator, so "80M" arrives as "80" and the pack text
  // begins at offset 3.
  EXPECT_EQ(std::string(task.entry_arg, 3), std::string("80\0", 3));  // two characters
  EXPECT_EQ(std::string(task.entry_arg + 3), "BAG 80M KERNELS");
  EXPECT_EQ(glnget::last_variety_shown(),
            std::make_pair(std::string("80"), std::string("BAG 80M KERNELS")));
  const std::string long_pack(120, 'P');
  put_slot(wb(), pa, long_pack, 2);
  show_inv();
  // From offset 3 there is room for 96 characters before the terminator at offset 99, so 120 are
  // cut to 96.
  EXPECT_EQ(std::string(task.entry_arg + 3), std::string(96, 'P'));
  EXPECT_EQ(task.entry_arg[99], 0);
}

}  // namespace
