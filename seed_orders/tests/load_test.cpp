// Loading a stored seed order: its texts, links, lines in units, status, title and the lock of
// change mode.
#include "platform/menu/menu.h"
#include "record/locks.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

// The text expected in "PL" for both lines of order 7000, compared whole, markup included.
constexpr char check_mark[] = "{{b=checkmark,w.16,d.08}}";

// Has no SetUp of its own: each test calls start() itself, which lets it change the stored records
// first.
struct SeedLoad : seed_test {};

TEST_F(SeedLoad, APlsLineIsShownInUnitsWithTheCheckMark) {
  start();
  show_order("7000");
  EXPECT_EQ(text(on), "7000");
  EXPECT_EQ(text(mode), "Select:");
  EXPECT_EQ(text(na), "C100");
  EXPECT_EQ(link(na), find(file_kind::name, "C100"));
  EXPECT_EQ(text(address_line), "Miller Family Farms, 410 County Road 9, Elm Grove IA 50101");
  EXPECT_EQ(text(od), "03022026");
  EXPECT_EQ(text(sa), "E100");
  EXPECT_EQ(text(ag), "1200");
  // Line 1: 450.8 PLS pounds at 0.80 a pound are 10 units of 45.08 lb at 36.064.
  EXPECT_EQ(text(in), "SB-2950.L601");
  EXPECT_NE(link(in, 1, 1), 0);
  // Figures are held with four implied decimals: 450800 is 45.08 lb a unit and 360640 is a price
  // of 36.064.
  EXPECT_EQ(text(ps), "450800");
  EXPECT_EQ(text(qo), "10");
  EXPECT_EQ(text(up), "360640");
  EXPECT_EQ(text(uc), "270480");
  EXPECT_EQ(text(pl), check_mark);
  // Line 2 is marked as not converted: its figures stay.
  EXPECT_EQ(text(in, 2), "CN-8120");
  EXPECT_EQ(text(qo, 2), "4");
  EXPECT_EQ(text(up, 2), "2150000");
  EXPECT_EQ(text(pl, 2), check_mark);
  EXPECT_EQ(text(lg), "4010");
  EXPECT_EQ(text(lg, 2), "4010");
  EXPECT_EQ(std::string(task.handover_text), "7000");
  EXPECT_EQ(task.handover_flag, 1);
  // The part in parentheses is cut at 40 characters: "7000, " takes 6, the name and its comma 21,
  // and 13 are left for the address.
  EXPECT_EQ(menu::window_title(), "Sales Ord (7000, Miller Family Farms, 410 County Ro)");
  EXPECT_THAT(take_recorded_calls(), IsEmpty());
  EXPECT_FALSE(text(gt).empty());  // the totals made again
  // Looking at an order holds no lock.
  EXPECT_FALSE(record::TestLock(db, order("7000"), 0));
  // The stored record keeps its PLS figures.
  const unique_buf stored(record::rcred(db, order("7000")));
  // The conversion to units is for the screen alone; the record still has 450.8 pounds at 8000,
  // which is 0.80.
  EXPECT_EQ(field::fld_text(stored.get(), seed_order::quantity, 1), "450.8");
  EXPECT_EQ(field::fld_text(stored.get(), seed_order::unit_price, 1), "8000");
}

TEST_F(SeedLoad, ThePlsFactorOfALineWithoutOneComesFromItsLot) {
  // Emptied before the order is shown, so the factor has to be worked out: 50 x 0.92 x 0.98 =
  // 45.08, and 450.8 / 45.08 = 10 units.
  change(order("7000"), [](buf_block* r) { field::fld_put(r, seed_order::pls_factor, 1, ""); });
  start();
  show_order("7000");
  EXPECT_EQ(text(ps), "450800");  // 50 lb at 92 and 98 percent
  EXPECT_EQ(text(qo), "10");
}

TEST_F(SeedLoad, APlsFigureThatIsNoNumberIsShownAsStoredAndToldOnce) {
  const struct {
    int field;
    const char* stored;
  } cases[] = {{seed_order::pls_factor, "45O800"}, {seed_order::quantity, "4x0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Both fields are made good before one is spoiled, because the bad value of the round before
    // is still in the stored order. "45O800" has a letter O among its digits.
    change(order("7000"), [&](buf_block* r) {
      field::fld_put(r, seed_order::pls_factor, 1, "450800");
      field::fld_put(r, seed_order::quantity, 1, "450.8");
      field::fld_put(r, c.field, 1, c.stored);
    });
    start();
    show_order("7000");
    EXPECT_THAT(shown(), ElementsAre("4 Order 7000 holds a PLS figure that is no number, line 1"));
    EXPECT_EQ(text(c.field == seed_order::quantity ? qo : ps), c.stored);
    EXPECT_EQ(text(up), "8000");  // nothing of the line was converted
    EXPECT_EQ(text(qo, 2), "4");
    const unique_buf stored(record::rcred(db, order("7000")));
    EXPECT_EQ(field::fld_text(stored.get(), c.field, 1), c.stored);
  }
}

TEST_F(SeedLoad, AVoidedOrderIsMarkedForItsStamp) {
  start();
  show_order("6999");
  EXPECT_EQ(text(fl), "0");
  EXPECT_EQ(wb().void_shown, 1);
  // A second order in the same work space must take the mark away again.
  show_order("7000");
  EXPECT_EQ(wb().void_shown, 0);
}

TEST_F(SeedLoad, TheWindowTitleIsCutAtFortyCharacters) {
  const dma smith = find(file_kind::name, "C200");
  // With the other address fields emptied, the title text is 24 characters long and is shown
  // uncut.
  change(smith, [](buf_block* r) {
    field::fld_put(r, 2, 1, "SMITH FARMS");
    field::fld_put(r, 4, 1, "RR 1");
    field::fld_put(r, 5, 1, "");
    field::fld_put(r, 6, 1, "");
    field::fld_put(r, 7, 1, "");
  });
  change(order("7001"), [](buf_block* r) { field::fld_put(r, seed_order::number, 1, "12345"); });
  start();
  show_order("12345");
  EXPECT_EQ(menu::window_title(), "Sales Ord (12345, SMITH FARMS, RR 1)");
  change(smith, [](buf_block* r) {
    field::fld_put(r, 2, 1, "SMITH FAMILY FARMS AND SEED CLEANING COMPANY");
  });
  show_order("12345");
  const std::string title = menu::window_title();
  EXPECT_EQ(title, "Sales Ord (12345, SMITH FAMILY FARMS AND SEED CLEAN)");
  // The limit counts only what is inside the parentheses: "12345, " is 7 characters, which leaves
  // 33 of the name.
  EXPECT_EQ(title.size(), std::string("Sales Ord ()").size() + 40);
}

TEST_F(SeedLoad, ChangeModeLocksTheOrderAndAHeldOrderIsNotShown) {
  start();
  show_order("7000", true);
  EXPECT_EQ(text(mode), "Change:");
  EXPECT_NE(wb().loaded_order, nullptr);
  // A second station on the same database, needed to see the lock from outside this task.
  other_station bob(join(company, "/COMPANY.DB"));
  EXPECT_EQ(bob.ask("is_locked", order("7000")), "1");  // this task holds it
  // The order has to be let go first, or the other station could not lock it.
  seed_orders::drop_loaded_order(task, wb());
  wb().order_changed = 0;
  EXPECT_EQ(bob.ask("lock", order("7000")), "1");
  ASSERT_EQ(bob.ask("announce"), "1");
  show_order("7000", true);
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
  // A refused load must leave nothing half done: no change mark, no loaded order and no lock held
  // by this task.
  EXPECT_EQ(wb().order_changed, 0);
  EXPECT_EQ(wb().loaded_order, nullptr);
  EXPECT_FALSE(record::WarnPWSLockSet());
  // The other station's lock has outlived the refused attempt.
  EXPECT_EQ(bob.ask("unlock", order("7000")), "1");
}

}  // namespace
