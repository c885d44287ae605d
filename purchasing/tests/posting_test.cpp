// A purchase invoice's lines posted: the ledger transaction entry by entry with its centre split,
// the receipts into stock and new lots, the serial, lot and location records found or made, a
// line's receipt taken back, and a refusal inside the group that leaves every record as it was.
#include <gtest/gtest.h>

#include <vector>

#include "common/purchasing_records.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "get/stock_record.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "purchasing/posting.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;
using journal::transaction_entry;

// The tests fill the screen through the work block, post it, and then look in two places: the
// loaded invoice record for the links and entry numbers written back, and the stored files for
// balances, lots and stock.
struct Posting : lines_test {
  void SetUp() override {
    lines_test::SetUp();
    settings("", "RIGHT 2,20 = CF\nRIGHT 8,11 = 3\n");  // may add serial, lot and location numbers
    // An empty invoice record is allocated and written first, so the document holds both a buffer
    // and the address it was stored at before a test posts.
    block().document.loaded_record = record::rcalc(db, record::dadfil(db, "ZK"));
    block().document.loaded_address = record::rcwrt(db, block().document.loaded_record);
    put_link(block(), nm, name("V100"));
    put(dt, "02/10/2026");
  }
  void TearDown() override {
    // The exchange sets the document's pointer to null as the buffer is freed, so the teardown
    // that follows finds no pointer to freed memory.
    basecore::buf_free(std::exchange(block().document.loaded_record, nullptr));
    lines_test::TearDown();
  }
  dma gl(std::string_view number) const { return find("GL", number); }
  // Only the first of the four centre levels is ever filled. An empty centre stores 0 there
  // instead of looking up an empty account number.
  void account(slot s, std::string_view main, std::string_view centre = "", int line = 1) {
    put_account_links(block(), s, {gl(main), {centre.empty() ? 0 : gl(centre), 0, 0, 0}, 0},
                      line);
  }
  // A line with an amount on an account.
  void amount_line(int n, const char* amount, std::string_view main, std::string_view centre) {
    put(ds, "Supplies", n);
    put(am, amount, n);
    account(ac, main, centre, n);
  }
  // The result is true only when the posting succeeded and the group of writes could be ended.
  // end_delayed_write stands first in the condition because && stops at a false left side: the
  // other way round, a refused posting would leave the group open.
  bool post(uint16_t paid = 0) {
    record::start_delayed_write();
    const bool posted = post_purchase_lines(task, db, paid);
    return record::end_delayed_write() && posted;
  }
  buf_block* stored() const { return block().document.loaded_record; }
  // Follows the transaction link in the loaded invoice. The vector is first made as long as a
  // transaction can be, because entries_of fills a plain array, and is then cut to the count
  // returned. Without a transaction the list is empty.
  std::vector<transaction_entry> entries() const {
    const dma at = field::fld_num(stored(), pi::transaction_link, 1);
    const unique_buf tx(record::rcred(db, at));
    std::vector<transaction_entry> all(journal::max_entries);
    all.resize(tx ? journal::entries_of(tx.get(), all.data(), all.size()) : 0);
    return all;
  }
  // Ledger and vendor balances are read 8 bytes wide, while callers pass 4 for lot quantities and
  // item counters. The temporary buffer lives until the end of the return statement, so the field
  // is read before the record is freed.
  int64_t balance(dma record, int field, int width = 8) const {
    return field::fld_num(unique_buf(record::rcred(db, record)).get(), field, width);
  }
};

// One expected entry. Charges are positive and credits negative, and an empty centre stands for a
// first level of 0.
struct entry_row {
  int64_t amount;
  const char* account;
  const char* centre;
};

void expect_entries(const Posting& test, const std::vector<transaction_entry>& got,
                    const std::vector<entry_row>& want) {
  // A failed ASSERT leaves only this helper and the calling test goes on. It is needed here so
  // that the loop can't index past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  int64_t sum = 0;
  for (size_t e = 0; e < want.size(); ++e) {
    SCOPED_TRACE(testing::Message() << "entry " << e + 1);
    EXPECT_EQ(got[e].amount, want[e].amount);
    EXPECT_EQ(got[e].account, test.gl(want[e].account));
    EXPECT_EQ(got[e].levels[0], *want[e].centre ? test.gl(want[e].centre) : 0);
    sum += got[e].amount;
  }
  EXPECT_EQ(sum, 0);
}

// The freight is shared in proportion to the line amounts. Centre .10 has 20000 of 30000, so it
// gets 3000 * 20000 / 30000 = 2000 of freight and a payable of 22000; centre .20 gets 1000 and
// 11000. The last two entries take the undivided freight and payable back out, so account 2010
// still moves by -33000 - 22000 - 11000 + 33000 = -33000.
TEST_F(Posting, FreightAndPayableAreSplitOverTheLinesCentres) {
  amount_line(1, "10000", "6010", ".10");
  amount_line(2, "10000", "6010", ".10");
  amount_line(3, "10000", "6010", ".20");
  put(fa, "3000");
  account(fc, "5100");
  account(tn, "2010");
  const int64_t owed = balance(vendor_of("V100"), journal::posted_field::vendor_balance);
  const int64_t payable = balance(gl("2010"), journal::posted_field::balance);
  ASSERT_TRUE(post());
  expect_entries(*this, entries(),
                 {{10000, "6010", ".10"},
                  {10000, "6010", ".10"},
                  {10000, "6010", ".20"},
                  {3000, "5100", ""},
                  {-33000, "2010", ""},
                  {2000, "5100", ".10"},
                  {-22000, "2010", ".10"},
                  {1000, "5100", ".20"},
                  {-11000, "2010", ".20"},
                  {-3000, "5100", ""},
                  {33000, "2010", ""}});
  // The invoice stores entry numbers counted from 1: the lines are entries 1 to 3, the freight 4
  // and the payable 5. The split entries come after these and so leave the numbers unchanged.
  EXPECT_EQ(field::fld_text(stored(), pi::line_entries, 1), "1");
  EXPECT_EQ(field::fld_text(stored(), pi::line_entries, 3), "3");
  EXPECT_EQ(field::fld_text(stored(), pi::freight_entry, 1), "4");
  EXPECT_EQ(field::fld_text(stored(), pi::payable_line, 1), "5");
  // The payable moved by the whole invoice, and the vendor is owed it.
  EXPECT_EQ(balance(gl("2010"), journal::posted_field::balance), payable - 33000);
  EXPECT_EQ(balance(vendor_of("V100"), journal::posted_field::vendor_balance), owed + 33000);
  EXPECT_TRUE(shown().empty());
}

// Both cases post the same screen in turn, so each pass must set or clear whatever the other one
// used. In the second, the freight of 500 has its own centre, so only 10000 of the payable moves
// to .20 and -10500 + 10000 = -500 stays without a centre.
TEST_F(Posting, CentresFromPcAndAFreightCentreOfItsOwn) {
  struct row {
    const char* pc;         // PC's centre
    const char* fc_centre;  // the freight account's own centre
    std::vector<entry_row> want;
  };
  const row rows[] = {
      // Every entry takes PC's centre: nothing to split.
      {".20", "", {{10000, "6010", ".20"}, {500, "5100", ".20"}, {-10500, "2010", ".20"}}},
      // The freight keeps its centre, the payable is split by the line's alone.
      {"",
       ".10",
       {{10000, "6010", ".20"},
        {500, "5100", ".10"},
        {-10500, "2010", ""},
        {-10000, "2010", ".20"},
        {10000, "2010", ""}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pc);
    amount_line(1, "10000", "6010", r.pc[0] ? "" : ".20");
    put(fa, "500");
    account(fc, "5100", r.fc_centre);
    account(tn, "2010");
    // Without a PC centre, 3000 is just an existing account that lets the links be written, which
    // also replaces those of the pass before. The next step then sets the main link to 0.
    account(pc, r.pc[0] ? r.pc : "3000");
    if (!r.pc[0]) put_link(block(), pc, 0);
    ASSERT_TRUE(post());
    expect_entries(*this, entries(), r.want);
  }
}

TEST_F(Posting, AReceivedLineGoesIntoStockAndANewLot) {
  const dma corn = find("INVENTORY", "CORN-101");
  put(in, "CORN-101.L2403");
  put_link(block(), in, corn);
  put(ds, "Hybrid Seed Corn 101, Lot: L2403");
  // 60 ordered, 20 received at 180.0000, with 30.00 of freight: 20 * 180.00 + 30.00 = 3630.00,
  // which is the 363000 expected in the ledger.
  line(1, "60", "20", "1800000", "3000", "363000");
  account(ac, "1300");
  account(tn, "2010");
  const int64_t counter = balance(corn, get::posting_field::counter_a, 4);
  ASSERT_TRUE(post());
  const dma lot = get::find_aux(db, "L2403", corn, get::aux_kind::lot);
  ASSERT_NE(lot, 0);
  EXPECT_EQ(field::fld_num(stored(), pi::item_links, 1), corn);
  EXPECT_EQ(field::fld_num(stored(), pi::lot_links, 1), lot);
  EXPECT_EQ(field::fld_num(stored(), pi::serial_links, 1), 0);
  // The record keeps item and lot in separate links, but the prompt's own link must still be the
  // item after posting, not the new lot.
  EXPECT_EQ(link_at(block(), static_cast<slot>(in), 1), corn);
  const unique_buf made(record::rcred(db, lot));
  EXPECT_EQ(field::fld_text(made.get(), get::aux_field::description, 1), "Lot: L2403");
  EXPECT_EQ(field::fld_num(made.get(), get::aux_field::item_link, 1), corn);
  EXPECT_EQ(field::fld_num(made.get(), get::aux_field::quantity, 4), 20 * one);
  // The 40 still to come count as backordered on the item.
  EXPECT_EQ(balance(corn, get::posting_field::counter_a, 4), counter + 40 * one);
  // A stock row of 20 in the new lot.
  const unique_buf item(record::rcred(db, corn));
  // Stock rows keep the quantity as text with four implied decimals, so 20 reads "200000". Lot and
  // quantity must match in the same row, and the search stops at the first such row.
  bool row = false;
  for (int r = 1; r < 50 && !row; ++r) {
    row = field::fld_num(item.get(), get::item_field::lot_link, r) == lot &&
          field::fld_text(item.get(), get::item_field::quantity, r) == "200000";
  }
  EXPECT_TRUE(row);
  expect_entries(*this, entries(), {{363000, "1300", ""}, {-363000, "2010", ""}});

  // Taken back, the lot and the counter are as before the receipt.
  field::fld_put(stored(), pi::qty_ordered, 1, "60");
  field::fld_put(stored(), pi::qty_received, 1, "20");
  field::fld_put(stored(), pi::freight, 1, "3000");
  // The item comes first and the lot third; the other two are 0 because the line has neither. The
  // links are passed by address and may be changed, so the checks below use corn and lot and not
  // this array.
  int64_t links[4] = {corn, 0, lot, 0};
  record::start_delayed_write();
  ASSERT_TRUE(unpost_purchase_line(task, 1, &links[0], &links[1], &links[2], &links[3]));
  ASSERT_TRUE(record::end_delayed_write());
  EXPECT_EQ(balance(lot, get::aux_field::quantity, 4), 0);
  EXPECT_EQ(balance(corn, get::posting_field::counter_a, 4), counter);
}

TEST_F(Posting, SerialLotAndLocationRecordsAreFoundOrMadeOnce) {
  const dma corn = find("INVENTORY", "CORN-101");
  const dma known = get::find_aux(db, "L2401", corn, get::aux_kind::lot);
  ASSERT_NE(known, 0);
  EXPECT_EQ(write_serial_records(db, corn, "L2401", serial_kind::lot), known);
  // A serial number that is a lot of the item is refused.
  EXPECT_EQ(write_serial_records(db, corn, "L2401", serial_kind::serial), 0);
  // The first call makes the lot and the second must return the same address, so receiving a lot
  // again doesn't make a second record for it.
  const dma made = write_serial_records(db, corn, "L2499", serial_kind::lot);
  ASSERT_NE(made, 0);
  EXPECT_EQ(write_serial_records(db, corn, "L2499", serial_kind::lot), made);
  // A new location serves every item.
  const dma bin = write_serial_records(db, corn, "BIN-7", serial_kind::location);
  ASSERT_NE(bin, 0);
  const unique_buf location(record::rcred(db, bin));
  EXPECT_EQ(field::fld_num(location.get(), get::aux_field::item_link, 1), 0);
  EXPECT_EQ(field::fld_text(location.get(), get::aux_field::description, 1), "Loc: BIN-7");
  EXPECT_EQ(field::fld_num(location.get(), get::aux_field::kind, 2), serial_kind::location);
  // This also covers the refused serial number above: the caller learns of that from the 0 alone,
  // with no message shown.
  EXPECT_TRUE(shown().empty());
}

TEST_F(Posting, WithoutTheRightANewLotIsNotAddedAndSaysSo) {
  // The settings file is written anew as a whole, so leaving out RIGHT 8,11 withdraws what SetUp
  // granted.
  settings("", "RIGHT 2,20 = CF\n");
  const dma corn = find("INVENTORY", "CORN-101");
  EXPECT_EQ(write_serial_records(db, corn, "L2600", serial_kind::lot), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "800 Lot L2600 was not added: you may not add serial, lot or location "
                         "numbers"});
  EXPECT_EQ(get::find_aux(db, "L2600", corn, get::aux_kind::lot), 0);
}

TEST_F(Posting, ARefusedTransactionLeavesStockLotsAndBooksAsTheyWere) {
  const dma corn = find("INVENTORY", "CORN-101");
  put(in, "CORN-101.L2404");
  put_link(block(), in, corn);
  put(ds, "Hybrid Seed Corn 101, Lot: L2404");
  line(1, "", "5", "1800000", "", "90000");
  account(ac, "1300");
  put_link(block(), tn, 0);  // the payable has no account: the journal refuses the entries
  // This copy is read before posting and compared as a whole record afterwards, so a change left
  // in any stock row or counter would show.
  const unique_buf before(record::rcred(db, corn));
  const int64_t inventory = balance(gl("1300"), journal::posted_field::balance);
  EXPECT_FALSE(post());
  const unique_buf item(record::rcred(db, corn));
  EXPECT_EQ(record::rccmp(item.get(), before.get()), 0);
  EXPECT_EQ(get::find_aux(db, "L2404", corn, get::aux_kind::lot), 0);
  EXPECT_EQ(balance(gl("1300"), journal::posted_field::balance), inventory);
  // The loaded buffer is checked as well as the files: it must not keep a link to a transaction
  // that was never stored.
  EXPECT_EQ(field::fld_num(stored(), pi::transaction_link, 1), 0);
  EXPECT_FALSE(shown().empty());
}

}  // namespace
