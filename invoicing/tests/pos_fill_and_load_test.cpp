// The point-of-sale screen's line fill from an item, and stored invoices loaded onto it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "invoicing/pos.h"
#include "invoicing/tests/header_fixture.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

using namespace invoicing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Fills a point-of-sale line from an inventory item and loads stored invoices, checking the
// resulting slots and links. `fill` puts the customer, item, quantity and price code on the block
// and calls `pos_stock_check`, which works out the price, the code and the tax mark. `SetUp` sets
// `in_quantity`, which holds back the line entry that would otherwise follow and compute amounts;
// one test clears it to see both run. Invoices come in through `show_invoice`, whose results are
// read from the same block.
struct pos_fill_test : header_test {
  void SetUp() override {
    start("POS");
    put_slot(wb(), dt, "03/15/2026");
    wb().up_decimals = 4;
    wb().taxable_flag = 'Y';
    wb().in_quantity = 1;  // the line entry is not run: the fill alone
    shown();
  }
  // Looks the number up by exact key in the first index of the inventory file and gives the
  // record's address, which is what the item link holds.
  dma item_of(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  }
  void fill(std::string_view item, std::string_view quantity, std::string_view code = "",
            std::string_view customer = "CASH") {
    put_slot_link(wb(), nm, name_of(customer));
    put_slot_link(wb(), in, item_of(item));
    put_slot(wb(), qs, quantity);
    // Written even when empty: the fill leaves the code it used on the line, and the next case
    // would otherwise start with that one.
    put_slot(wb(), pc, code);
    task.cur_line = 1;
    pos_stock_check(task, wb(), db);
  }
};

TEST_F(pos_fill_test, ThePriceComesFromTheTableTheBreaksAndTheCustomer) {
  struct fill_case {
    const char* what;
    const char* item;
    const char* quantity;
    const char* code;
    const char* customer;
    const char* price;
    const char* code_after;
  };
  // Prices have four implied decimals. The break at 100 takes 62.00 down to 59.00, and 99.9999
  // still pays 62.00. Code B gives 60.00 for one, yet at 100 the break price wins with B kept on
  // the line. For customer C500 the price is 55.80, nine tenths of 62.00, while the herbicide has
  // a special price of 85.00.
  const fill_case cases[] = {
      {"row 1 under the default code", "SOY-220", "1", "", "CASH", "620000", "A"},
      {"a break of 100 counts from 100 on", "SOY-220", "100", "", "CASH", "590000", "A"},
      {"one short of the break", "SOY-220", "99.9999", "", "CASH", "620000", "A"},
      {"the code row of B", "SOY-220", "1", "B", "CASH", "600000", "B"},
      {"a code not shared takes every break", "SOY-220", "100", "B", "CASH", "590000", "B"},
      {"a category row applies whatever the date", "SOY-220", "1", "", "C500", "558000", "A"},
      {"an item row's special price", "HERB-25", "1", "", "C500", "850000", "A"},
  };
  for (const fill_case& c : cases) {
    SCOPED_TRACE(c.what);
    fill(c.item, c.quantity, c.code, c.customer);
    EXPECT_EQ(text(up), c.price);
    EXPECT_EQ(text(pc), c.code_after);
    EXPECT_EQ(text(tx), "Y");
    EXPECT_EQ(text(am), "") << "the line entry did not run";
    shown();
  }
  // Left by the last case, so the description follows the item when the line is filled over
  // another one.
  EXPECT_EQ(text(ds), "Broadleaf Herbicide");
}

TEST_F(pos_fill_test, StockWarnsOnlyBeyondWhatIsOnHand) {
  // Adds the one option bit to those already set instead of replacing them.
  gbl().option_bits.store(gbl().option_bits.bits() | 0x10000000);
  fill("SOY-220", "300");
  EXPECT_THAT(shown(), IsEmpty());
  // 300 passes and 301 warns, so taking exactly what is on hand is allowed. The warning does not
  // undo the fill: the price is the one from the break at 100.
  fill("SOY-220", "301");
  EXPECT_THAT(shown(), ElementsAre(build_message(0x1000004, "Insufficient quantity on hand")));
  EXPECT_EQ(text(up), "590000") << "the line stays as filled";
}

TEST_F(pos_fill_test, TheLineEntryRunsAfterTheFillUnlessTheQuantityHandlerRuns) {
  // With the mark cleared the fill goes on into the line entry: 2 at 62.0000 make 12400, and tax
  // of 806 brings the total to 13206.
  wb().in_quantity = 0;
  task.cur_prompt = prompt(in);
  gbl().lookup_result.store(1);
  fill("SOY-220", "2");
  EXPECT_EQ(text(am), "12400");
  EXPECT_EQ(text(gt), "13206");
}

TEST_F(pos_fill_test, ALineWithoutItemLosesOnlyItsPriceAndCost) {
  put_slot(wb(), up, "10000");
  put_slot(wb(), hc, "5000");
  put_slot(wb(), ds, "Typed by hand");
  // A link of 0 means no item. Price and cost are cleared because they would belong to an item,
  // while a typed description has to survive.
  put_slot_link(wb(), in, 0);
  task.cur_line = 1;
  pos_stock_check(task, wb(), db);
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(hc), "");
  EXPECT_EQ(text(ds), "Typed by hand");
}

TEST_F(pos_fill_test, StoredInvoicesLoadWithTheirTransaction) {
  show_invoice("1001");
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(am, 1), "245000");
  EXPECT_EQ(text(am, 2), "124000");
  // 245000 and 124000 add up to 369000; tax at 6.5 percent is 23985, which gives 392985, all of it
  // on account because nothing was paid.
  EXPECT_EQ(text(su), "369000");
  EXPECT_EQ(text(ta), "23985");
  EXPECT_EQ(text(gt), "392985");
  EXPECT_EQ(text(zw), "392985") << "on account";
  EXPECT_EQ(text(ch, 0), "");
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(text(dn, 1), "Miller Family Farms");
  EXPECT_THAT(text(dn, 6), StartsWith("Terms: NET 30"));
  EXPECT_EQ(text(op, 1), "S");
  EXPECT_EQ(text(xr), "65000") << "the stored rate";
  EXPECT_THAT(text(in, 1), StartsWith("CORN-101"));
  EXPECT_NE(link(ac, 1), 0);
  EXPECT_EQ(std::string(task.handover_text), "1001");

  // A cash sale shows what it took as cash, and nothing on account.
  show_invoice("1002");
  EXPECT_EQ(text(zw), "");
  // The same 2768 is both the total and the cash taken, so no amount is left over for the account.
  EXPECT_EQ(text(ch, 0), "2768");
  EXPECT_NE(link(cc), 0);
  EXPECT_EQ(text(gt), "2768");

  // The voided invoice marks its stamp; the next one takes it away.
  show_invoice("1003");
  EXPECT_EQ(wb().void_shown[0], 1);
  show_invoice("1001");
  EXPECT_EQ(wb().void_shown[0], 0);

  // An address that reads nothing leaves the screen as it was.
  wb().document.loaded_address = 12345678;
  load_invoice(task, db);
  // The failed address is reset to 0 while the number on the screen is still that of the last
  // invoice loaded.
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(text(zb), "1001");
  shown();
}

}  // namespace
