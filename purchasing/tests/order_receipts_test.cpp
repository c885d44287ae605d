// Receipts against a purchase order: how a received line draws on the order's open lines, the
// draws kept on the invoice line and given back exactly, and a whole invoice posted against an
// order and taken back again in every mode.
#include <gtest/gtest.h>

#include <vector>

#include "common/purchasing_records.h"
#include "get/inventory_fields.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "purchasing/order_draws.h"
#include "purchasing/posting.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/money.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace order_rec = purchasing_records::purchase_order;
namespace recs = purchasing_records;

// One order line as the tests write it. The quantities are text, not numbers, so that a row can
// hold something unreadable such as "abc".
struct order_row {
  dma item, serial;
  const char* description;
  const char* ordered;
  const char* open;
};

// An order record in memory with the given lines.
unique_buf order_of(int db, const std::vector<order_row>& rows) {
  // Allocated as a record of the order file but not written: the draw tests work on it in memory,
  // and a caller that needs it stored writes it itself.
  unique_buf order(record::rcalc(db, record::dadfil(db, "PO")));
  field::fld_put(order.get(), order_rec::number, 1, "PO3001");
  // Occurrences of a field count from 1, hence the increment before the first use.
  int m = 0;
  for (const order_row& row : rows) {
    ++m;
    field::fld_put_num(order.get(), order_rec::item_links, m, row.item);
    field::fld_put_num(order.get(), order_rec::serial_links, m, row.serial);
    field::fld_put(order.get(), order_rec::description, m, row.description);
    field::fld_put(order.get(), order_rec::qty_ordered, m, row.ordered);
    field::fld_put(order.get(), order_rec::qty_open, m, row.open);
  }
  return order;
}

// Reads the raw texts rather than numbers, so that "abc" and "0.75" can be compared as they stand.
std::vector<std::string> open_texts(buf_block* order, int count) {
  std::vector<std::string> texts;
  for (int m = 1; m <= count; ++m) texts.push_back(field::fld_text(order, order_rec::qty_open, m));
  return texts;
}

using Draws = lines_test;

TEST_F(Draws, AReceivedLineDrawsOnTheMatchingOpenLinesInTurn) {
  // Links that merely have to be equal or different; the matching works on lines held in memory.
  constexpr dma a = 9001, b = 9002, s = 9100, t = 9101;
  struct row {
    std::vector<order_row> order;
    received_line received;
    std::vector<std::string> want_open;
    std::string want_draws;
    // Also true when a received quantity runs over from one line into the next: 15 against 10 and
    // 5 gives true though both lines end at 0.
    bool want_left;
  };
  const std::vector<order_row> two{{a, 0, "Corn", "10", "10"}, {a, 0, "Corn", "5", "5"}};
  const row rows[] = {
      {two, {a, 0, "Corn", 12 * one}, {"0", "3"}, "1:100000;2:20000;", true},
      {two, {a, 0, "Corn", 20 * one}, {"0", "0"}, "1:100000;2:50000;", true},  // 5 dropped
      {two, {a, 0, "Corn", 4 * one}, {"6", "5"}, "1:40000;", true},
      {two, {a, 0, "Corn", 15 * one}, {"0", "0"}, "1:100000;2:50000;", true},  // excess carried
      {two, {b, 0, "Corn", 4 * one}, {"10", "5"}, "", false},  // another item
      // An order line of one serial takes only that serial; one without serial any.
      {{{a, s, "Corn", "10", "10"}, {a, 0, "Corn", "5", "5"}},
       {a, t, "Corn", 2 * one},
       {"10", "3"},
       "2:20000;",
       true},
      // With an exact order line, the description must begin with the order line's.
      {{{a, 0, "Corn bulk", "10", "10"}, {a, 0, "Corn", "5", "5"}},
       {a, 0, "Corn, Lot: L1", 2 * one},
       {"10", "3"},
       "2:20000;",
       true},
      // Without item the descriptions must be equal.
      {{{0, 0, "Freight", "1", "1"}, {0, 0, "Labour", "2", "2"}},
       {0, 0, "Labour", one},
       {"1", "1"},
       "2:10000;",
       true},
      // A return line is drawn on though its open quantity is not above 0.
      {{{a, 0, "Corn", "-5", "-5"}}, {a, 0, "Corn", -5 * one}, {"0"}, "1:-50000;", false},
      // Fractions keep their places, and an open line that is no number is passed over.
      {{{a, 0, "Corn", "10", "abc"}, {a, 0, "Corn", "10", "2.75"}},
       {a, 0, "Corn", 2 * one},
       {"abc", "0.75"},
       "2:20000;",
       true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.want_draws);
    const unique_buf order = order_of(db, r.order);
    // The lines are a copy. Drawing changes the copy, and the record sees nothing of it until
    // put_open_quantities writes it back.
    std::vector<order_line> lines = order_lines_of(order.get());
    const draw_result drawn = draw_from_order(lines, r.received);
    put_open_quantities(order.get(), lines);
    EXPECT_EQ(open_texts(order.get(), static_cast<int>(r.order.size())), r.want_open);
    EXPECT_EQ(draws_text(drawn.draws), r.want_draws);
    EXPECT_EQ(drawn.left_open_or_excess, r.want_left);
    // Given back, the order is as it was.
    std::vector<order_line> again = order_lines_of(order.get());
    // Reads the lines afresh from the drawn record and takes the draws from their text, which is
    // the form kept on the invoice line.
    give_back(again, draws_of(r.want_draws));
    put_open_quantities(order.get(), again);
    std::vector<std::string> was;
    for (const order_row& o : r.order) {
      char buffer[32];
      // Writing back can change how a number is spelled, so the original goes through the same
      // conversion before it is compared. A text that is no number, like "abc", must come back
      // untouched.
      const std::optional<int64_t> value = sales::quantity_of(o.open, 0);
      was.push_back(value ? std::string(sales::quantity_text(*value, buffer)) : o.open);
    }
    EXPECT_EQ(open_texts(order.get(), static_cast<int>(r.order.size())), was);
  }
}

// Two pairs survive, 1:5 and 4:-7. Dropped are an occurrence that is no number, an entry without a
// colon, occurrence 0 because lines count from 1, and a quantity with a letter behind it. The
// negative quantity must be kept, since return lines draw below 0.
TEST_F(Draws, DrawTextsThatAreNoPairsArePassedOver) {
  const std::vector<order_draw> read = draws_of("1:5;x:2;3;4:-7;0:1;2:9z;");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].occurrence, 1);
  EXPECT_EQ(read[0].quantity, 5);
  EXPECT_EQ(read[1].occurrence, 4);
  EXPECT_EQ(read[1].quantity, -7);
}

// Both lines are unreadable, but just the first is named, so a badly damaged order does not flood
// the user with messages.
TEST_F(Draws, AnOpenQuantityThatIsNoNumberIsNamedOnce) {
  const unique_buf order =
      order_of(db, {{9001, 0, "Corn", "10", "abc"}, {9001, 0, "Corn", "10", "x"}});
  report_unreadable(order.get(), order_lines_of(order.get()));
  EXPECT_EQ(shown(), std::vector<std::string>{"800 Purchase order PO3001 line 1: the open "
                                              "quantity \"abc\" is no number; the line was "
                                              "passed over"});
}

// A whole invoice against a stored order of SOY-220.
struct Receipt : lines_test {
  // The base comes first, as it provides the database used here. The order is then stored for V100
  // with 100 open and listed on the item, which is the state a posting starts from.
  void SetUp() override {
    lines_test::SetUp();
    soy = find("INVENTORY", "SOY-220");
    unique_buf order = order_of(db, {{soy, 0, "Soybean Seed 220", "100", "100"}});
    field::fld_put_num(order.get(), order_rec::name_link, 1, name("V100"));
    order_address = record::rcwrt(db, order.get());
    // Completing the order takes it off this list and unposting puts it back, so it has to be
    // there beforehand for listed() to tell the difference.
    change(soy, [&](buf_block* item) { field::fld_put_num(item, recs::inventory::po_links, 2, order_address); });
  }
  void TearDown() override {
    // Swapping in a null pointer as the record is freed keeps the block from holding a freed
    // address while the base tears down.
    basecore::buf_free(std::exchange(block().document.loaded_record, nullptr));
    basecore::buf_free(std::exchange(block().document.tx_record, nullptr));
    lines_test::TearDown();
  }
  // Fills the screen as if the invoice had been typed, with one line against the order. It can be
  // called again within a test, since it replaces the record left by the previous call.
  void invoice(const char* received) {
    basecore::buf_free(std::exchange(block().document.loaded_record, nullptr));
    block().document.loaded_record = record::rcalc(db, record::dadfil(db, "ZK"));
    put(zk, "5101");
    put_link(block(), nm, name("V100"));
    put(dt, "02/10/2026");
    put_link(block(), purchasing::po, order_address);
    put(in, "SOY-220");
    put_link(block(), in, soy);
    put(ds, "Soybean Seed 220");
    // 40 is the price 400000 without its four decimals. For "60" this is 600000 * 40 = 24000000,
    // and the next line turns it into 24000000 / 10000 * 100 = 240000, or 2400.00. The division
    // drops fractions of a whole unit, so choose quantities whose amount comes out even.
    const int64_t amount = text::text_scale(received, 4) * 40;
    line(1, "100", received, "400000", "", text::join(amount / one * 100).c_str());
    put_account_links(block(), ac, {find("GL", "1300"), {}, 0}, 1);
    put_account_links(block(), tn, {find("GL", "2010"), {}, 0}, 1);
  }
  // Runs the work between the start and end of a delayed write and succeeds if both the work and
  // the closing write do.
  bool in_group(const std::function<bool()>& work) {
    record::start_delayed_write();
    const bool done = work();
    // The end call stands on the left of && on purpose: the other way round, work that failed
    // would skip it and leave the group open.
    return record::end_delayed_write() && done;
  }
  buf_block* stored() const { return block().document.loaded_record; }
  // Reads the order from the database at each call, so it tells what was really written and not
  // what a buffer in memory holds.
  std::string order_text(int field) const {
    return field::fld_text(unique_buf(record::rcred(db, order_address)).get(), field, 1);
  }
  uint16_t order_status() const {
    return static_cast<uint16_t>(field::fld_num(unique_buf(record::rcred(db, order_address)).get(),
                                                order_rec::status.field, order_rec::status.width));
  }
  // Adds up the item's quantity occurrences and stops at the first one past the end. The sum has
  // four implied decimals, as the comparison with text_scale(..., 4) needs.
  int64_t stock() const {
    const unique_buf item(record::rcred(db, soy));
    int64_t total = 0;
    for (int r = 1; r <= 100; ++r) {
      const std::optional<std::string_view> q = field::fld_text_end(item.get(), get::item_field::quantity, r);
      if (!q) break;
      total += text::text_to_long(*q);
    }
    return total;
  }
  bool listed() const {
    const unique_buf item(record::rcred(db, soy));
    // The loop has no limit of its own; it ends at the match or when there is no further link.
    for (int k = 1;; ++k) {
      const std::optional<dma> link = field::fld_next_link(item.get(), recs::inventory::po_links, k);
      if (!link) return false;
      if (*link == order_address) return true;
    }
  }
  // The balance as stored, debits positive: a purchase raises the inventory account 1300 and
  // lowers the payable account 2010 by the same amount.
  int64_t ledger(std::string_view number) const {
    return field::fld_num(unique_buf(record::rcred(db, find("GL", number))).get(),
                          journal::posted_field::balance, 8);
  }
  dma soy = 0, order_address = 0;
};

// Posts an invoice, checks order, item, stock and ledger, then unposts it and expects the same
// figures as before. The passes share one order, so each must leave it as it found it or the next
// one fails.
TEST_F(Receipt, PostedAgainstAnOrderAndTakenBackInEachMode) {
  struct row {
    const char* received;
    const char* want_open;
    uint16_t want_status;
    bool want_listed;
    std::vector<std::string> want_shown;
    char mode;
  };
  // 60 of 100 leaves 40 open, so the order is backordered, stays on the item's list and the user
  // is told. 100 leaves 0, which makes it complete and takes it off the list without a message.
  const row rows[] = {
      {"60", "40", order_rec::status_bit::backordered, true,
       {"800 Purchase Order contains backordered items"}, 'D'},
      {"100", "0", order_rec::status_bit::complete, false, {}, 'E'},
      {"100", "0", order_rec::status_bit::complete, false, {}, 'V'},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.received);
    // Stock and balances are noted anew in each pass, so the checks rest on differences and not on
    // fixed figures of the test data.
    const int64_t stock_before = stock();
    const int64_t payable = ledger("2010"), inventory = ledger("1300");
    invoice(r.received);
    ASSERT_TRUE(in_group([&] { return post_purchase(task, db); }));
    ASSERT_NE(block().document.loaded_address, 0);
    // Posting has put the order link and the draws into the record in memory; here the test itself
    // stores that record.
    ASSERT_NE(record::rcwrt(db, stored()), 0);
    EXPECT_EQ(order_text(order_rec::qty_open), r.want_open);
    EXPECT_EQ(order_status(), r.want_status);
    EXPECT_EQ(listed(), r.want_listed);
    EXPECT_EQ(shown(), r.want_shown);
    EXPECT_EQ(field::fld_num(stored(), pi::order_link, 1), order_address);
    // The draw is kept on the invoice line, for 60 as "1:600000;", so that unposting can return
    // exactly this quantity to exactly this order line.
    EXPECT_EQ(field::fld_text(stored(), pi::order_draws, 1),
              text::join("1:", text::text_scale(r.received, 4), ";"));
    EXPECT_EQ(stock(), stock_before + text::text_scale(r.received, 4));
    const int64_t amount = text::text_scale(r.received, 4) * 40 / one * 100;
    EXPECT_EQ(ledger("1300"), inventory + amount);
    EXPECT_EQ(ledger("2010"), payable - amount);

    int64_t voiding = 0;
    ASSERT_TRUE(in_group([&] { return unpost_purchase(task, db, r.mode, &voiding); }));
    EXPECT_EQ(order_text(order_rec::qty_open), "100");
    // Tests the complete bit alone, because other bits may remain set after the unposting.
    EXPECT_EQ(order_status() & order_rec::status_bit::complete, 0);
    EXPECT_TRUE(listed());
    EXPECT_EQ(stock(), stock_before);
    EXPECT_EQ(ledger("1300"), inventory);
    EXPECT_EQ(ledger("2010"), payable);
    // Of the three modes, 'V' is the one that hands back a value here; for 'D' and 'E' it stays 0.
    EXPECT_EQ(voiding != 0, r.mode == 'V');
    basecore::buf_free(std::exchange(block().document.tx_record, nullptr));
    // Clears whatever status bits are left, so that the exact status expected in the next pass
    // comes from that pass alone.
    change(order_address, [](buf_block* order) {
      field::fld_put_num(order, order_rec::status.field, order_rec::status.width, 0);
    });
  }
}

// The count of receipts overrides the open quantity: with 1 left, a receipt of 10 completes the
// order though 90 are still open. Unposting must restore the count as well as the quantity.
TEST_F(Receipt, AnOrderWithOneReceiptLeftIsCompleteAtTheFirstAndCountsItBack) {
  change(order_address, [](buf_block* order) { field::fld_put(order, order_rec::receipts_left, 1, "1"); });
  invoice("10");
  ASSERT_TRUE(in_group([&] { return post_purchase(task, db); }));
  EXPECT_EQ(order_text(order_rec::receipts_left), "0");
  EXPECT_TRUE(order_status() & order_rec::status_bit::complete);
  EXPECT_EQ(order_text(order_rec::qty_open), "90");
  shown();
  // The last argument may be null when the caller has no use for the value.
  ASSERT_TRUE(in_group([&] { return unpost_purchase(task, db, 'D', nullptr); }));
  EXPECT_EQ(order_text(order_rec::receipts_left), "1");
  EXPECT_EQ(order_text(order_rec::qty_open), "100");
}

TEST_F(Receipt, TheJobListsTheInvoiceOnceUntilItIsDeleted) {
  const dma job = find("JOB", "J1001");
  ASSERT_NE(job, 0);
  // Counts how often the job names the invoice instead of stopping at the first match, since a
  // double entry is what the test looks for. The address is read at each call, so it follows the
  // invoice of the current pass.
  const auto listed_on_job = [&] {
    const unique_buf record(record::rcred(db, job));
    int times = 0;
    for (int k = 1;; ++k) {
      const std::optional<dma> link = field::fld_next_link(record.get(), recs::job::purchase_links, k);
      if (!link) return times;
      times += *link == block().document.loaded_address ? 1 : 0;
    }
  };
  for (const char mode : {'V', 'D'}) {
    SCOPED_TRACE(mode);
    invoice("10");
    // Takes the item off the line, text and link both, so that the line becomes a plain charge to
    // the job.
    put(in, "", 1);
    put_link(block(), in, 0);
    // Two lines charge the job: it lists the invoice once.
    put_account_links(block(), ac, {find("GL", "6100"), {}, job}, 1);
    open_line(block(), 1);
    put(ds, "Labour", 2);
    put(am, "5000", 2);
    put_account_links(block(), ac, {find("GL", "6100"), {}, job}, 2);
    ASSERT_TRUE(in_group([&] { return post_purchase(task, db); }));
    shown();
    EXPECT_EQ(listed_on_job(), 1);
    ASSERT_TRUE(in_group([&] { return unpost_purchase(task, db, mode, nullptr); }));
    EXPECT_EQ(listed_on_job(), mode == 'V' ? 1 : 0);  // a void keeps it, a delete takes it off
    basecore::buf_free(std::exchange(block().document.tx_record, nullptr));
  }
}

// Such an order is not used up by receipts: 100 stays open after 10 came in, and the receipt date
// is what the posting changes.
TEST_F(Receipt, AnOrderThatKeepsItsLinesIsOnlyDated) {
  change(order_address, [](buf_block* order) { field::fld_put(order, order_rec::keep_lines, 1, "Y"); });
  invoice("10");
  ASSERT_TRUE(in_group([&] { return post_purchase(task, db); }));
  EXPECT_EQ(order_text(order_rec::qty_open), "100");
  EXPECT_EQ(field::fld_num(unique_buf(record::rcred(db, order_address)).get(),
                           order_rec::receipt_date.field, order_rec::receipt_date.width),
            text::text_to_date("02/10/2026"));
  // No backorder message either, although the whole quantity is still open.
  EXPECT_TRUE(shown().empty());
}

}  // namespace
