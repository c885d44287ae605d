// Filing a purchase invoice from the screen: a new one under the counter's number and the counter
// moved, a used number re-assigned with its notice, the refusals before anything is written, and a
// posting refused inside the group that leaves every record, the screen and the counter as before.
#include <gtest/gtest.h>

#include <vector>

#include "common/purchasing_records.h"
#include "get/inventory_fields.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "purchasing/filing.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "platform/string/quantities.h"
#include "record/multi_list.h"
#include "record/records.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;

// Files invoices through file() and compares the item's stock, the account balances, the counter
// and the stored invoice with their values before. The vendor is entered in SetUp, type_invoice
// fills in the rest, and a test may then spoil or change one thing. Balances are signed, with
// credits negative, so the ledger has to add up to 0 after a filing as well as after a refused
// one. shown() hands out the messages and empties them, which is why it is also called just to
// drop those of the vendor.
struct Filing : lines_test {
  void SetUp() override {
    lines_test::SetUp();
    enter(nm, "V100", purchasing::name);
    shown();
  }
  // One received line of 20 SOY-220 at 40.0000 on 1300 against the payable 2010.
  void type_invoice(std::string_view number) {
    put(zk, number);
    put(in, "SOY-220");
    put_link(block(), in, find("INVENTORY", "SOY-220"));
    put(ds, "Soybean Seed 220");
    line(1, "", "20", "400000", "", "80000");
    put_account_links(block(), ac, {find("GL", "1300"), {}, 0}, 1);
    put_account_links(block(), tn, {find("GL", "2010"), {}, 0}, 1);
    put(zw, "80000");
  }
  std::string counter() const {
    return docnumber::next_doc_number(db, pi::counter_file, pi::counter_code, 0, "");
  }
  int64_t ledger_total() const {
    int64_t total = 0;
    const int ledger = record::dadfil(db, "GL");
    for (dma at = record::mlfirst(db, ledger); at != 0; at = record::mlget(db, at, 1)) {
      total += field::fld_num(unique_buf(record::rcred(db, at)).get(), -8, 8);
    }
    return total;
  }
  // The account must exist, as its address is used for reading without a check.
  int64_t balance(std::string_view account) const {
    return field::fld_num(unique_buf(record::rcred(db, find("GL", account))).get(), -8, 8);
  }
  int64_t soy_stock() const {
    const unique_buf item(record::rcred(db, find("INVENTORY", "SOY-220")));
    int64_t total = 0;
    // Stops at the first occurrence that is missing; the limit of 100 bounds the loop in any case.
    for (int r = 1; r <= 100; ++r) {
      const auto q = field::fld_text_end(item.get(), get::item_field::quantity, r);
      if (!q) break;
      total += text::text_to_long(*q);
    }
    return total;
  }
};

TEST_F(Filing, ANewInvoiceIsFiledAndTheCounterMoves) {
  ASSERT_EQ(text(zk), "5001");
  type_invoice("5001");
  // Taken before the filing, so the checks measure the change and don't depend on what the demo
  // company holds.
  const int64_t stock = soy_stock(), payable = balance("2010");
  purchasing::file();
  EXPECT_TRUE(shown().empty());
  const dma filed = find("ZK", "5001");
  ASSERT_NE(filed, 0);
  const unique_buf record(record::rcred(db, filed));
  EXPECT_EQ(field::fld_text(record.get(), pi::qty_received, 1), "20");
  EXPECT_EQ(field::fld_text(record.get(), pi::payable_line, 1), "2");
  EXPECT_EQ(counter(), "5002");
  EXPECT_EQ(text(zk), "5002");  // the next invoice
  EXPECT_EQ(soy_stock(), stock + 20 * one);
  // 20 at 40.00 make 800.00, credited to the payable, so its balance falls by 80000 while 1300
  // rises by as much.
  EXPECT_EQ(balance("2010"), payable - 80000);
  EXPECT_EQ(ledger_total(), 0);
  EXPECT_STREQ(task.handover_text, "5001");
}

TEST_F(Filing, AUsedNumberIsReassignedAndTold) {
  type_invoice("5000");  // the demo's stored invoice
  purchasing::file();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "2000000 Document number 5000 has been used.\rAssigning 5001 instead."});
  EXPECT_NE(find("ZK", "5001"), 0);
  EXPECT_EQ(counter(), "5002");
}

// The counter proposes 5001. A typed 5200 is accepted as it stands, and the counter does not jump
// to 5201, so the numbers between remain to be proposed.
TEST_F(Filing, AFarNumberLeavesTheCounter) {
  type_invoice("5200");
  purchasing::file();
  EXPECT_NE(find("ZK", "5200"), 0);
  EXPECT_EQ(counter(), "5001");
}

TEST_F(Filing, RefusalsComeBeforeAnyWrite) {
  struct row {
    std::function<void(Filing&)> edit;
    std::string want;
    slot cursor;
  };
  // Each row spoils one thing in an otherwise complete invoice and names the prompt where the
  // cursor must end up, so that the user lands on what has to be mended.
  const row rows[] = {
      {[](Filing& f) { put_link(f.block(), nm, 0); }, "2000000 Name error", nm},
      {[](Filing& f) { f.block().account_error = 1, f.block().account_error_prompt = f.prompt(tn); },
       "2000000 Account error", tn},
      {[](Filing& f) { f.put(fl, "0"); }, "2000000 You must use F8 to void a document", fl},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.want);
    type_invoice("5001");
    // The edit comes after the typing, which would otherwise put back some of what it spoils, such
    // as the account links.
    r.edit(*this);
    purchasing::file();
    EXPECT_EQ(shown(), std::vector<std::string>{r.want});
    EXPECT_EQ(task.cur_prompt, prompt(r.cursor));
    EXPECT_EQ(find("ZK", "5001"), 0);
    // Nothing was filed, so the spoiled fields are still in place. They are undone here, the
    // vendor by entering it again, or the next row would meet this row's refusal.
    block().account_error = 0;
    put(fl, "");
    enter(nm, "V100", purchasing::name);
    shown();
  }
  // Leaves out the right to file that the other tests run with.
  settings("", "RIGHT 8,11 = 3\n");
  type_invoice("5001");
  purchasing::file();
  EXPECT_EQ(shown(), std::vector<std::string>{"2000000 You may not file this purchase invoice."});
  EXPECT_EQ(text(zk), "5001");  // the invoice stays on the screen
  EXPECT_EQ(find("ZK", "5001"), 0);
}

// A refiling has to reverse the old postings before the new ones count. Stock ends 30 above the
// start, not 20 + 30 = 50, and the payable 120000 below it, not 80000 + 120000 = 200000.
TEST_F(Filing, ARefiledInvoiceTakesItsOldPostingsBack) {
  const int64_t stock = soy_stock(), payable = balance("2010");
  type_invoice("5001");
  purchasing::file();
  const dma filed = find("ZK", "5001");
  ASSERT_NE(filed, 0);
  // The stored invoice on the screen again, changed from 20 received to 30.
  enter(nm, "V100", purchasing::name);
  shown();
  // Marks the screen as a change of the stored invoice, so that 5001 is refiled in place instead
  // of being taken for a used number.
  block().document.loaded_record = record::rcredl(db, filed);
  block().document.loaded_address = filed;
  block().document.change_mode = 1;
  type_invoice("5001");
  line(1, "", "30", "400000", "", "120000");
  put(zw, "120000");
  purchasing::file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  // The same address as before: the record was rewritten, and no second one was added under the
  // number.
  EXPECT_EQ(find("ZK", "5001"), filed);
  EXPECT_EQ(soy_stock(), stock + 30 * one);
  EXPECT_EQ(balance("2010"), payable - 120000);
  EXPECT_EQ(ledger_total(), 0);
  EXPECT_EQ(counter(), "5002");  // a refiling leaves the counter
  const unique_buf record(record::rcred(db, filed));
  EXPECT_EQ(field::fld_text(record.get(), pi::qty_received, 1), "30");
  EXPECT_TRUE(field::fld_num(record.get(), pi::status.field, pi::status.width) &
              pi::status_bit::refiled);
}

// The entries are refused after the filing has begun its group of writes, so this checks that the
// group is undone as a whole and not just that a check came early.
TEST_F(Filing, ARefusedPostingLeavesEverythingAsItWas) {
  type_invoice("5001");
  put_link(block(), tn, 0);  // the payable has no account: the journal refuses the entries
  const int64_t stock = soy_stock(), inventory = balance("1300");
  purchasing::file();
  const std::vector<std::string> told = shown();
  ASSERT_FALSE(told.empty());
  // Other messages, such as the journal's own, may come first, so just the last one is compared.
  EXPECT_EQ(told.back(),
            "2000000 Purchase invoice not filed: its postings were refused. Nothing was changed.");
  EXPECT_EQ(find("ZK", "5001"), 0);
  EXPECT_EQ(soy_stock(), stock);
  EXPECT_EQ(balance("1300"), inventory);
  EXPECT_EQ(counter(), "5001");
  EXPECT_EQ(text(zk), "5001");  // the screen as it was, to be mended and filed again
  EXPECT_EQ(text(qr), "20");
  // The invoice is still a new one, so filing it again after mending takes the ordinary path.
  EXPECT_EQ(block().document.loaded_record, nullptr);
  EXPECT_EQ(ledger_total(), 0);
}

}  // namespace
