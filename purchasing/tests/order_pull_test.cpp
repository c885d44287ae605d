// The purchase order received against: the vendor's open orders listed, a typed number looked up,
// and the order's header and open lines taken into the invoice.
#include <gtest/gtest.h>

#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace purchasing;

namespace {

namespace po = purchasing_records::purchase_order;

// Drives the vendor and order prompts as a user would. A test that needs a vendor calls vendor()
// before pull(), since the order is checked against the vendor already on the screen; without one,
// the order brings its own.
struct Order : lines_test {
  void vendor(std::string_view id) {
    enter(nm, id, purchasing::name);
    // Drops messages from the vendor prompt, so that later checks see those of the order alone.
    shown();
  }
  void pull(std::string_view typed, uint16_t key = 13, uint16_t exit_code = 0) {
    // The prompt is written as purchasing::po because plain po in this file stands for the fields
    // of the order record. Key 13 is Enter.
    enter(purchasing::po, typed, order, 1, key, exit_code);
  }
  dma order_address(std::string_view number) const { return find("PO", number); }
};

// V100 gets a second order marked complete, so the single row expected proves the filter on
// status. The chosen row then goes the same way as a typed number: the order's text, link and
// lines are all filled.
TEST_F(Order, TheStarListsTheVendorsOpenOrders) {
  vendor("V100");
  // A second order of V100 that is complete is not listed.
  buf_block* const made = record::rcalc(db, record::dadfil(db, "PO"));
  field::fld_put(made, po::number, 1, "PO2009");
  field::fld_put_num(made, po::name_link, 1, name("V100"));
  field::fld_put_num(made, po::status.field, po::status.width, po::status_bit::complete);
  record::rcwrt(db, made);
  basecore::buf_free(made);

  // The choice has to be scripted before the pull, because the list is opened and answered inside
  // it.
  dbselect::script_pick({dbselect::pick_kind::row, 1});
  pull("*");
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (std::vector<std::string>{"Invoice", "Date", "Description"}));
  ASSERT_EQ(lists[0].rows.size(), 1u);
  EXPECT_EQ(text(purchasing::po), "PO2001");
  EXPECT_EQ(link(purchasing::po), order_address("PO2001"));
  EXPECT_EQ(text(qo), "100");
}

// With nothing to list, the user is told and sent back to the prompt through the goto_prompt flag,
// and the prompt is left empty.
TEST_F(Order, AVendorWithoutOpenOrdersIsTold) {
  vendor("V300");
  pull("*");
  EXPECT_EQ(shown(), std::vector<std::string>{"800 Vendor has no open orders"});
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(purchasing::po), "");
  // The look-up key turns any text into the list.
  pull("PO2", lookup_key, exit_enter);
  // The same message, and not "Order not found", shows that "PO2" was not looked up as a number.
  EXPECT_EQ(shown(), std::vector<std::string>{"800 Vendor has no open orders"});
}

// A full take-over of one open line. The received quantity starts at what is open, 100, and the
// amount follows from it: 100 at 40.0000 is 4000.00. Price and amount thus both read 400000,
// though one has four implied decimals and the other two.
TEST_F(Order, AnOrderFillsTheHeaderAndTheLines) {
  vendor("V100");
  pull("PO2001");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(text(purchasing::po), "PO2001");
  EXPECT_EQ(link(purchasing::po), order_address("PO2001"));
  EXPECT_EQ(text(oo), "SPRING 2026");
  EXPECT_EQ(text(ob), "LARSEN");
  EXPECT_EQ(text(sv), "FREIGHT LINE");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(tn), "2010");
  EXPECT_EQ(link(tn), find("GL", "2010"));
  EXPECT_EQ(text(st), "PSG-ORDERS");  // the vendor's first linked name
  EXPECT_EQ(text(qo), "100");
  EXPECT_EQ(text(qr), "100");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  EXPECT_EQ(text(up), "400000");
  EXPECT_EQ(text(am), "400000");
  EXPECT_EQ(text(in), "SOY-220");
  EXPECT_EQ(link(in), find("INVENTORY", "SOY-220"));
  // The text joins the main account and its level, while the links keep them apart, as the checks
  // below show.
  EXPECT_EQ(text(ac), "1300.10");
  const account_value account = purchasing::account_links(block(), ac, 1);
  EXPECT_EQ(account.main, find("GL", "1300"));
  EXPECT_EQ(account.levels[0], find("GL", ".10"));
  EXPECT_EQ(text(zw), "400000");
  EXPECT_EQ(lines_on_screen(block()), 1);
}

// No vendor is entered first, so the order's own one must fill the name, its address line and the
// link without raising the name error.
TEST_F(Order, TheOrderBringsItsVendorToAnInvoiceWithoutOne) {
  pull("PO2002");
  EXPECT_EQ(link(nm), name("V200"));
  EXPECT_EQ(text(nm), "V200");
  EXPECT_EQ(text(name_line), "Valley Crop Supply, 900 Depot Road, Riverton IA 50202");
  EXPECT_FALSE(block().name_error);
  // Two lines into SHED-A, each with its own account.
  EXPECT_EQ(text(in, 1), "HERB-25.SHED-A");
  EXPECT_EQ(text(in, 2), "HERB-25.SHED-A");
  EXPECT_EQ(field::fld_num(0, prompt(in) + 3, 2),
            get::find_aux(db, "SHED-A", 0, get::aux_kind::location));
  EXPECT_EQ(text(qr, 1), "10");
  EXPECT_EQ(text(qr, 2), "5");
  EXPECT_EQ(text(am, 1), "61000");
  EXPECT_EQ(text(am, 2), "30500");
  EXPECT_EQ(text(ac, 2), "1300.20");
  // 61000 + 30500, that is 10 and 5 at 61.00.
  EXPECT_EQ(text(zw), "91500");
  EXPECT_EQ(text(tr), "2% 10 NET 30");
  shown();
}

TEST_F(Order, RefusedOrders) {
  pull("PO9999");
  EXPECT_EQ(shown(), std::vector<std::string>{"2000000 Order not found"});
  vendor("V200");
  // A made-up link left from an earlier order. The refusal must reset it to 0, or the invoice
  // would stay tied to an order it did not take.
  put_link(block(), purchasing::po, 77);
  pull("PO2001");
  EXPECT_EQ(shown(), std::vector<std::string>{"2000000 Order does not belong to vendor"});
  EXPECT_EQ(link(purchasing::po), 0);
  EXPECT_EQ(text(qo), "");
  // Backing out of the prompt and an empty text do nothing but forget the order.
  pull("PO2002", 13, 3);
  EXPECT_EQ(text(qo), "");
  // Set again, so that the 0 expected below comes from the empty text and not from the pulls
  // before.
  put_link(block(), purchasing::po, 77);
  pull("");
  EXPECT_EQ(link(purchasing::po), 0);
}

// Lines typed by hand must not be overwritten or added to: the order gives its header fields and
// its number, and the line count stays at 1.
TEST_F(Order, AnInvoiceWithLinesTakesOnlyTheHeader) {
  vendor("V100");
  put(qo, "3");
  put(ds, "typed first");
  pull("PO2001");
  EXPECT_EQ(text(oo), "SPRING 2026");
  EXPECT_EQ(text(purchasing::po), "PO2001");
  EXPECT_EQ(text(ds), "typed first");
  EXPECT_EQ(text(qo), "3");
  EXPECT_EQ(lines_on_screen(block()), 1);
}

TEST_F(Order, ZeroLinesAreTakenOnlyWithADescriptionAndUnlessTheSettingSaysNo) {
  change(order_address("PO2002"), [](buf_block* r) {
    field::fld_put(r, po::qty_open, 1, "0");
    field::fld_put(r, po::qty_open, 2, "0");
    field::fld_put(r, po::description, 2, "");
    // The price is there to show that it does not save a line that has no description.
    field::fld_put(r, po::unit_price, 2, "10000");
  });
  pull("PO2002");
  EXPECT_EQ(lines_on_screen(block()), 1);
  EXPECT_EQ(text(qo, 1), "0");
  EXPECT_EQ(text(am, 1), "");
  shown();

  // Empties the screen record. Without this the line taken by the first pull would still stand,
  // and the second would take the header alone whatever the setting.
  record::rcclr(0);
  block().zero_lines = 0;  // "ZK ZERO LINES" N
  pull("PO2002");
  EXPECT_EQ(lines_on_screen(block()), 0);
  shown();
}

// The order gets three lines more than an invoice can hold. The surplus is dropped with one
// message, and the first 500 are kept.
TEST_F(Order, AnOrderOfMoreThanFiveHundredLinesGivesTheFirstFiveHundred) {
  change(order_address("PO2002"), [](buf_block* r) {
    for (int n = 1; n <= 503; ++n) {
      field::fld_put(r, po::qty_open, n, "1");
      field::fld_put(r, po::description, n, "Line");
      field::fld_put(r, po::unit_price, n, "10000");
    }
  });
  pull("PO2002");
  EXPECT_EQ(shown(), std::vector<std::string>{"800 Invoice can't have more than 500 lines"});
  EXPECT_EQ(lines_on_screen(block()), 500);
  // Each line is 1 at 1.0000, so 100 in amount; 500 of them make 50000, and a single line too many
  // or too few would show here.
  EXPECT_EQ(text(zw), "50000");
}

}  // namespace
