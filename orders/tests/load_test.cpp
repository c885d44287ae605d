// A stored order on the screen: every field of the record, the unit-price decimals, the rights and
// the lock of change mode, and a stored price that is no number.
#include "orders/tests/order_fixture.h"
#include "platform/error/transcript.h"
#include "platform/menu/menu.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/money.h"
#include "screen/prompt/screen_record.h"
#include "tests/support/processes.h"

namespace {

using namespace orders;

// Goes into the screen record as decimal text, "2097152". With this and the mask in place before
// `ini` runs, `up_decimals` becomes 2; on the plain screen the same stored price keeps its four
// decimals.
constexpr uint64_t two_decimals = 0x200000;
// The occurrence of the screen's mask and attribute fields that belongs to the unit-price prompt.
constexpr uint16_t up_prompt = 44;

// Stores an order of its own and loads it onto the screen. `full_order` needs no more than the
// open database, so a test may call it before the screen exists. `show` needs the screen started
// first, because `wb()` dereferences the task's work block.
struct OrderLoad : order_test {
  // The demo's lot L2401, as SO1001's line names it.
  dma lot(std::string_view) const {
    // The link is taken from the first lot link of a stored order, not looked up by number, so the
    // argument serves the reader alone. The text "CORN-101.L2401" expected later confirms that it
    // is the right lot.
    const unique_buf so1001(record::rcred(db, order("SO1001")));
    return field::fld_num(so1001.get(), sales_order::lot_links, 1);
  }
  // An order that has every field the screen shows.
  dma full_order(std::string_view unit_price = "129950") {
    const unique_buf made(record::rcalc(db, order_file(db)));
    buf_block* const r = made.get();
    // Failures here are EXPECT, not ASSERT: an ASSERT returns without a value, which a function
    // that returns an address cannot do.
    const auto text = [&](int field, std::string_view value, int occurrence = 1) {
      EXPECT_TRUE(field::fld_put(r, field, occurrence, value));
    };
    const auto link = [&](int field, dma value, int occurrence = 1) {
      EXPECT_TRUE(field::fld_put_num(r, field, occurrence, value));
    };
    text(sales_order::number, "SO7000");
    // The dates and the status are put at occurrence 2 of their fields, unlike the header texts
    // below, which go to occurrence 1.
    field::fld_put_num(r, sales_order::date, 2, text::text_to_date("02/03/2026"));
    field::fld_put_num(r, sales_order::ship_date, 2, text::text_to_date("02/10/2026"));
    field::fld_put_num(r, sales_order::cd_date, 2, text::text_to_date("03/01/2026"));
    field::fld_put_num(r, sales_order::last_invoiced, 2, text::text_to_date("02/20/2026"));
    field::fld_put_num(r, sales_order::status, 2, sales_order::status_bit::every);
    text(sales_order::qty_ordered, "2", 1);
    text(sales_order::qty_ordered, "1.5", 2);
    text(sales_order::description, "Seed corn", 1);
    text(sales_order::description, "Herbicide", 2);
    text(sales_order::price_code, "", 1);
    text(sales_order::price_code, "B", 2);
    // Unit prices are stored as digits with four implied decimals: "129950" is 12.9950 and
    // "2450000" is 245.0000. The argument lets a test store a text that is no number at all.
    text(sales_order::unit_price, unit_price, 1);
    text(sales_order::unit_price, "2450000", 2);
    text(sales_order::tax, "Y", 1);
    text(sales_order::tax, "N", 2);
    text(sales_order::interval, "EVERY MONTH");
    text(sales_order::cycles_left, "3");
    text(sales_order::comment, "Call first");
    text(sales_order::ordered_by, "JIM");
    text(sales_order::customer_po, "PO-5");
    text(sales_order::ship_via, "UPS");
    text(sales_order::terms, "NET 10");
    text(sales_order::qty_remaining, "2", 1);
    text(sales_order::qty_remaining, "1", 2);
    text(sales_order::first_col, "TAG-1", 1);
    text(sales_order::first_col + 9, "LAST", 2);
    text(sales_order::cycle_code, "M");
    text(sales_order::line_code, "5", 2);
    text(sales_order::kit_price, "7", 1);
    text(sales_order::fob, "FARM");
    text(sales_order::unit_cost, "100000", 1);
    text(sales_order::name_text, "OO TEXT");
    text(sales_order::plus_minus, "+", 1);
    text(sales_order::tn, "TN TEXT");
    text(sales_order::tl, "TL TEXT");
    text(sales_order::sn, "SN TEXT");
    link(sales_order::name_link, name_of("C200"));
    link(sales_order::item_links, item_address("CORN-101"), 1);
    link(sales_order::lot_links, lot("L2401"), 1);
    link(sales_order::item_links, item_address("HERB-25"), 2);
    // Line 1: account, centre and the job; line 2 the account alone.
    link(sales_order::line_accounts, ledger("4010"), 1);
    link(sales_order::line_accounts, ledger(".10"), 2);
    link(sales_order::line_accounts, ledger("4010"), 3);
    link(sales_order::account, ledger("1200"), 1);
    link(sales_order::account, ledger(".10"), 2);
    link(sales_order::salesman_link, name_of("E100"));
    link(sales_order::ship_to_link, name_of("S202"));
    link(sales_order::related_links, order("Q2001"));
    const dma address = record::rcwrt(db, r);
    EXPECT_NE(address, 0);
    return address;
  }
  // `load_order` takes no address or mode as arguments; it finds both in the document, so they
  // must be set before the call.
  void show(dma address, bool change_mode = false) {
    wb().document.loaded_address = address;
    wb().document.change_mode = change_mode;
    orders::load_order(task, db);
  }
  // The mask and the attribute word are changed through `open_screen`'s edit, before the items are
  // built and before `ini` works out the number of decimals. Changing them after `start` would
  // come too late for both.
  void two_decimal_screen() {
    open_screen([](buf_block* screen) {
      field::fld_put(screen, screen::screen_field::mask, up_prompt, "#####^##");
      field::fld_put(screen, screen::screen_field::attribute_word, up_prompt,
                     std::to_string(two_decimals));
    });
    orders::ini();
  }
};

TEST_F(OrderLoad, EveryFieldOfTheOrderReachesItsPrompt) {
  const dma address = full_order();
  start();
  // Drops the calls recorded while the screen was started, so that what is recorded from here on
  // belongs to the load.
  orders::take_recorded_calls();
  show(address);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(zr), "SO7000");
  EXPECT_EQ(text(dt), "02032026");
  EXPECT_EQ(text(sd), "02102026");
  EXPECT_EQ(text(cd), "03012026");
  EXPECT_EQ(text(li), "02202026");
  EXPECT_EQ(text(fl), "3");
  EXPECT_EQ(text(nm), "C200");
  EXPECT_EQ(link(nm), name_of("C200"));
  EXPECT_EQ(text(name_line), "Smith Brothers Dairy, 77 Creamery Lane, Fairview IA 50102");
  EXPECT_EQ(text(sm), "E100");
  EXPECT_EQ(text(st), "S202");
  EXPECT_EQ(link(st), name_of("S202"));
  EXPECT_EQ(text(qt), "Q2001");
  EXPECT_EQ(link(qt), order("Q2001"));
  const std::pair<slot, const char*> header_texts[] = {
      {fr, "EVERY MONTH"}, {nc, "3"},       {co, "Call first"}, {ob, "JIM"},  {po, "PO-5"},
      {sv, "UPS"},         {tr, "NET 10"},  {cy, "M"},          {fo, "FARM"}, {oo, "OO TEXT"},
      {tn, "TN TEXT"},     {tl, "TL TEXT"}, {sn, "SN TEXT"}};
  for (const auto& [s, expected] : header_texts) EXPECT_EQ(text(s), expected) << prompt_codes[s];
  // Both lines of the order, side by side. An empty text marks a line for which nothing was
  // stored, so a value that slips to the neighbouring line fails too. The last row is computed,
  // not stored: 2 x 12.9950 = 25.99, shown as "2599", and 1.5 x 245.0000 = 367.50, shown as
  // "36750".
  const struct {
    slot s;
    const char *first, *second;
  } lines[] = {{qo, "2", "1.5"},
               {nd, "2", "1"},
               {ds, "Seed corn", "Herbicide"},
               {pc, "", "B"},
               {up, "129950", "2450000"},
               {tx, "Y", "N"},
               {col0, "TAG-1", ""},
               {slot(9), "", "LAST"},
               {kt, "", "5"},
               {kp, "7", ""},
               {uc, "100000", ""},
               {plus_minus, "+", ""},
               {xp, "2599", "36750"}};
  for (const auto& each : lines) {
    EXPECT_EQ(text(each.s, 1), each.first) << prompt_codes[each.s];
    EXPECT_EQ(text(each.s, 2), each.second) << prompt_codes[each.s];
  }
  EXPECT_EQ(text(in, 1), "CORN-101.L2401");
  EXPECT_EQ(link(in, 1), item_address("CORN-101"));
  // The third argument is an offset from the prompt: the item's own link is at 0 and its lot at 2.
  // For the accounts below, the centre is at offset 1.
  EXPECT_EQ(link(in, 1, 2), lot("L2401"));
  EXPECT_EQ(text(in, 2), "HERB-25");
  EXPECT_EQ(std::string(wb().price_code), "B");  // the first price code of the lines
  // The accounts chain: line 1 with its centre, line 2 the account alone.
  EXPECT_EQ(text(ac, 1), "4010.10");
  EXPECT_EQ(link(ac, 1), ledger("4010"));
  EXPECT_EQ(link(ac, 1, 1), ledger(".10"));
  EXPECT_EQ(text(ac, 2), "4010");
  EXPECT_EQ(link(ac, 2, 1), 0);
  EXPECT_EQ(text(ta), "1200.10");
  EXPECT_EQ(link(ta), ledger("1200"));
  EXPECT_EQ(link(ta, 1, 1), ledger(".10"));
  EXPECT_EQ(wb().name_error, 0);
  EXPECT_EQ(wb().credit_limit, 50'000'00);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(std::string(task.handover_text), "SO7000");
  EXPECT_EQ(task.handover_flag, 1);
  // The title takes the start of the name line, here its first 32 characters, which is why it
  // breaks off inside "Creamery".
  EXPECT_EQ(menu::window_title(), "Sales Ord (SO7000, Smith Brothers Dairy, 77 Creamer)");
  // The totals of the lines loaded.
  EXPECT_FALSE(text(su).empty());
  EXPECT_EQ(sales::whole_of(text(gt)).value_or(0),
            sales::whole_of(text(su)).value_or(0) + sales::whole_of(text(sx)).value_or(0));
}

TEST_F(OrderLoad, AtTwoDecimalsThePricesAreRoundedToHundredths) {
  const dma address = full_order();
  two_decimal_screen();
  ASSERT_EQ(wb().up_decimals, 2);
  show(address);
  EXPECT_EQ(text(up, 1), "1300");  // 12.9950 shown as 13.00
  EXPECT_EQ(text(up, 2), "24500");
  // The amount comes from the rounded price: 2 x 13.00 = 26.00, where four decimals gave 25.99.
  EXPECT_EQ(text(xp, 1), "2600");
}

TEST_F(OrderLoad, AStoredPriceThatIsNoNumberLoadsAsTextAndIsKept) {
  // The comma makes "12,99" unreadable as a number. The load reports it once for the price and
  // once for the amount that cannot be made.
  const dma address = full_order("12,99");
  two_decimal_screen();
  show(address);
  // The totals cannot be made of it: they stay empty, with the line named.
  EXPECT_THAT(shown(),
              ElementsAre("4 Order SO7000 holds a price that is no number, line 1: 12,99",
                          "4 Line 1: \"12,99\" gives no amount"));
  EXPECT_EQ(text(su), "");
  EXPECT_EQ(text(gt), "");
  EXPECT_EQ(text(up, 1), "12,99");
  EXPECT_EQ(text(xp, 1), "");
  EXPECT_EQ(text(up, 2), "24500");
  // Reads the record afresh from the database to show that loading did not write the price back
  // changed.
  const unique_buf stored(record::rcred(db, address));
  EXPECT_EQ(field::fld_text(stored.get(), sales_order::unit_price, 1), "12,99");
}

TEST_F(OrderLoad, ChangeModeNeedsTheRightAndTheLock) {
  const dma address = full_order();
  // The value 3 refuses change mode and 7 below grants it; the two differ in the bit worth 4.
  settings("", "RIGHT 4,27 = 3\n");
  start();
  show(address, true);
  EXPECT_THAT(shown(),
              ElementsAre("2000000 You have insufficient privileges to edit this record."));
  EXPECT_EQ(wb().document.change_mode, 0);
  EXPECT_EQ(text(zr), "SO1011");  // the new order stays

  settings("", "RIGHT 4,27 = 7\n");
  start();
  show(address, true);
  EXPECT_EQ(wb().document.change_mode, 1);
  EXPECT_EQ(text(mode_label), "Change:");
  // This call itself brings up the lock message expected next, so it has to come before `shown()`.
  EXPECT_TRUE(record::WarnPWSLockSet());
  EXPECT_THAT(shown(), ElementsAre(HasSubstr("lock")));
  // The load leaves the record locked for editing, so the test gives the lock back itself.
  EXPECT_TRUE(record::rcdunlok(db, address));
}

TEST_F(OrderLoad, AnOrderThatAnotherStationHoldsLeavesTheScreenAsItWas) {
  const dma address = full_order();
  settings("", "RIGHT 4,27 = 7\n");
  start();
  // A second station on the same company. It must hold the lock before `show`, hence the ASSERTs:
  // without it the load would simply get the record and the test would prove nothing.
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", address), "1");
  ASSERT_EQ(bob.ask("announce"), "1");
  show(address, true);
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
  EXPECT_EQ(wb().document.change_mode, 0);
  // A refused load leaves no record behind, and the new order that `ini` put up, "SO1011" in mode
  // "Add:", is still there.
  EXPECT_EQ(wb().document.loaded_record, nullptr);
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_FALSE(record::WarnPWSLockSet());
  EXPECT_EQ(bob.ask("unlock", address), "1");
}

// The first change of a stored order: the clerk has typed at a line prompt of the order shown.
TEST_F(OrderLoad, TheFirstChangeTakesTheOrderForEditingAndKeepsWhatWasTyped) {
  const dma address = full_order();
  settings("", "RIGHT 4,27 = 7\n");
  start();
  show(address);
  ASSERT_EQ(text(mode_label), "Select:");
  put_slot(wb(), ac, "4010.20", 2);
  // The numbers 901 to 904 are markers, not real addresses. They show that the four links behind
  // the typed prompt survive the reload along with its text.
  for (int level = 1; level <= 4; ++level) put_slot_link(wb(), ac, 900 + level, 2, level);
  // `did_it_change` learns from the current prompt and line what was typed, so these are set as
  // they would stand when the clerk leaves the prompt.
  task.cur_prompt = prompt(ac);
  task.cur_line = 2;
  task.last_key = 13;
  orders::did_it_change();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(wb().document.change_mode, 1);
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(text(ac, 2), "4010.20");
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(link(ac, 2, level), 900 + level) << level;
  EXPECT_EQ(text(ds, 1), "Seed corn");  // the reload's
  EXPECT_EQ(task.cur_prompt, prompt(ac));
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_TRUE(record::WarnPWSLockSet());
  EXPECT_THAT(shown(), ElementsAre(HasSubstr("lock")));
  EXPECT_TRUE(record::rcdunlok(db, address));
}

TEST_F(OrderLoad, TheFirstChangeKeepsThePromptsWholeText) {
  const dma address = full_order();
  settings("", "RIGHT 4,27 = 7\n");
  start();
  show(address);
  const std::string long_text(12'000, 'x');
  put_slot(wb(), ds, long_text, 2);
  put_slot(wb(), ds, "Typed here", 1);
  task.cur_prompt = prompt(ds);
  task.cur_line = 1;
  orders::did_it_change();
  shown();
  EXPECT_EQ(text(ds, 1), "Typed here");
  EXPECT_EQ(text(ds, 2), long_text);
  EXPECT_TRUE(record::rcdunlok(db, address));
}

TEST_F(OrderLoad, AChangeToAnOrderThatAnotherStationHoldsIsDropped) {
  const dma address = full_order();
  settings("", "RIGHT 4,27 = 7\n");
  start();
  show(address);
  // The lock is taken after the order was shown, since a plain load needs none. The conflict
  // therefore appears at the first change, when the order is to be taken for editing.
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", address), "1");
  ASSERT_EQ(bob.ask("announce"), "1");
  put_slot(wb(), qo, "9", 1);
  task.cur_prompt = prompt(qo);
  task.cur_line = 1;
  orders::did_it_change();
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
  EXPECT_EQ(wb().document.change_mode, 0);
  EXPECT_EQ(text(mode_label), "Select:");  // the order shown plain again
  EXPECT_EQ(text(qo, 1), "2");             // as stored: the change dropped
  EXPECT_EQ(text(zr), "SO7000");
  EXPECT_FALSE(record::WarnPWSLockSet());
  EXPECT_EQ(bob.ask("unlock", address), "1");
}

TEST_F(OrderLoad, AnOrderWithoutACustomerIsInError) {
  const dma address = full_order();
  // The order is stored complete and then loses its customer link, so the missing name is the one
  // difference from the first test, where `name_error` is 0.
  change(address, [](buf_block* r) { field::fld_put_num(r, sales_order::name_link, 1, 0); });
  start();
  show(address);
  EXPECT_EQ(wb().name_error, 1);
  EXPECT_EQ(text(nm), "");
}

}  // namespace
