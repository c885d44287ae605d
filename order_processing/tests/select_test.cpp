// Selecting the open orders that are due: the cycle rule, the filters, and the rows listed with
// their fields, line blocks, amounts, tax, totals and the grand total.
#include "common/customer_record.h"
#include "common/sales_order_record.h"
#include "get/inventory_fields.h"
#include "order_processing/tests/processing_fixture.h"
#include "platform/basecore/int64.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/defaults_fields.h"

namespace {

using namespace order_processing;
using testing::UnorderedElementsAre;
namespace so = sales_order;

uint16_t day(const char* date) { return text::text_to_date(date); }

// With a ">n" filter a numeric code must be at least n, and as many days as the code says must
// have passed. For ">7", code 14 and last invoice 03/01, 14 days have passed by 03/15 and the
// order is due; from 03/02 it is 13 and it is not. Code 6 fails although 73 days have passed. A
// plain numeric filter needs the same code and then the same wait: February 2026 has 28 days, so
// 02/13 to 03/15 is 30 days.
TEST(ProcessingCycle, AnOrderIsDueByItsCycleCodeAndItsLastInvoice) {
  const struct {
    const char *filter, *code, *last, *invoice;
    bool due;
  } cases[] = {
      {"", "", "02/01/2026", "03/15/2026", true},
      {"", "30", "01/01/2026", "03/15/2026", false},  // a coded order, no cycle asked
      {"", "M", "", "03/15/2026", false},
      {"30", "30", "02/14/2026", "03/15/2026", false},  // 29 days before
      {"30", "30", "02/13/2026", "03/15/2026", true},   // 30 days before
      {"30", "14", "01/01/2026", "03/15/2026", false},  // another code
      {">7", "6", "01/01/2026", "03/15/2026", false},
      {">7", "7", "03/08/2026", "03/15/2026", true},
      {">7", "14", "03/01/2026", "03/15/2026", true},
      {">7", "14", "03/02/2026", "03/15/2026", false},  // not due yet
      {">7", "7", "03/15/2026", "03/15/2026", false},   // invoiced on the invoice date
      {">7", "M", "01/01/2026", "03/15/2026", false},
      {">", "1", "03/14/2026", "03/15/2026", true},  // ">" alone asks 1 or more
      {"M", "M", "03/14/2026", "03/15/2026", true},  // a code that is no number: whenever
      {"M", "M", "", "03/15/2026", true},
      {"M", "M", "03/15/2026", "03/15/2026", false},
      {"M", "Q", "01/01/2026", "03/15/2026", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.filter, " / ", c.code, " / ", c.last));
    // An empty last invoice is passed as day 0, the mark of an order never invoiced. With the "M"
    // filter such an order is due.
    EXPECT_EQ(cycle_passes(c.filter, c.code, *c.last ? day(c.last) : 0, day(c.invoice)), c.due);
  }
}

// The base class has made and opened the company by the time this constructor runs, so `start` can
// build the screen and each test finds its work block ready.
struct ProcessingSelect : processing_test {
  ProcessingSelect() { start(); }
};

// The status cases show that single bits decide: 0x1, 0x2, 0x20 and 0x80 each leave the order out,
// while 0x10 does not. The item filter is met by a match on a later line, as SOY-220 is the second
// line of "its item". The end date is inclusive: with the default 03/15 an order of that day is
// listed and one of 03/16 is not.
TEST_F(ProcessingSelect, TheFiltersLeaveOrdersOut) {
  const struct {
    const char* name;
    fixture_order order;
    std::function<void(work_block&)> filter;
    bool listed;
  } cases[] = {
      {"plain", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}}, nullptr, true},
      {"customer", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}},
       [this](work_block& b) { b.customer_filter = name_of("C100"); }, false},
      {"its customer", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}},
       [this](work_block& b) { b.customer_filter = name_of("C200"); }, true},
      {"item", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}},
       [this](work_block& b) { b.item_filter = item_of("HERB-25"); }, false},
      {"its item", {"T1", "C200", "02/01/2026", {{"HERB-25", "1", ""}, {"SOY-220", "2", ""}}},
       [this](work_block& b) { b.item_filter = item_of("SOY-220"); }, true},
      {"no customer", {"T1", "", "02/01/2026", {{"SOY-220", "2", "620000"}}}, nullptr, false},
      {"closed", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0x2}, nullptr,
       false},
      {"quote", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0x20}, nullptr,
       false},
      {"stays open", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0x80},
       nullptr, false},
      {"void", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0x1}, nullptr,
       false},
      {"backordered", {"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0x10},
       nullptr, true},
      {"after the end date", {"T1", "C200", "03/16/2026", {{"SOY-220", "2", "620000"}}}, nullptr,
       false},
      {"on the end date", {"T1", "C200", "03/15/2026", {{"SOY-220", "2", "620000"}}}, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dma written = add_order(c.order);
    // The start resets the filters and the row count, so it must come before the case sets its
    // filter. Without it the last case's filter would still hold, and a list still on show would
    // keep `select` from doing anything.
    ini_G_proc_zr();
    if (c.filter) c.filter(wb());
    select();
    EXPECT_EQ(row_of("T1") != 0, c.listed);
    shown();
    record::rcclr(task.data_record);
    // Each case writes its order under the number T1, so the old one must be gone before the next
    // is added; otherwise `row_of` could find the wrong order.
    const unique_buf gone(record::rcredl(db, written));
    ASSERT_TRUE(record::rcdel(db, gone.get()));
  }
}

// The stored "WEEKL" differs from the typed "WEEKLY" only after the fifth character, so a
// comparison of the full texts would list nothing.
TEST_F(ProcessingSelect, TheIntervalFilterComparesTheFirstFiveCharacters) {
  add_order({"T1", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0, "WEEKL"});
  add_order({"T2", "C200", "02/01/2026", {{"SOY-220", "2", "620000"}}, "", "", 0, "MONTH"});
  put(iv, "WEEKLY");
  select();
  EXPECT_THAT(listed(), ElementsAre("T1"));
  shown();
}

TEST_F(ProcessingSelect, TheDemosOpenOrdersAreListedWithTheirTotalsAndTheGrandTotal) {
  select();
  EXPECT_THAT(listed(), ElementsAre("SO1001", "5004", "SO1010", "SO1004"));
  // SO1001: 30 x 245.0000 and 10 x 62.0000, 7,970.00 and C100's 6.5 %: 518.05.
  const int r = row_of("SO1001");
  // The amounts are in cents, with the byte FE between the lines. The literal is split in two
  // because a hex escape takes in all the hex digits that follow it, so "\xFE62000" would be read
  // as one character too large to hold.
  EXPECT_EQ(field::fld_text(0, row::amounts, r), "735000\xFE" "62000");
  EXPECT_EQ(field::fld_text(0, row::tax, r), "51805");
  EXPECT_EQ(field::fld_text(0, row::total, r), "848805");
  // The rate is in millionths: 797000 x 65000 / 1,000,000 gives the tax of 51805 cents, and 797000
  // + 51805 the total of 848805.
  EXPECT_EQ(field::fld_text(0, row::tax_rate, r), "65000");
  int64_t sum = 0;
  for (int each = 1; each <= 4; ++each) sum += std::stoll(field::fld_text(0, row::total, each));
  EXPECT_EQ(wb().grand_total, sum);
  EXPECT_EQ(text(gt), std::to_string(sum));
  EXPECT_EQ(wb().row_count, 4);
  EXPECT_EQ(wb().current_row, 1);
  EXPECT_EQ(wb().list_line, 1);
  // A selection that lists rows also moves the task on to the list's prompt.
  EXPECT_EQ(task.cur_prompt, prompt(ld));
  // The list shows the rows, the line area the first.
  EXPECT_EQ(text(na, 1), "Miller Family Farms");
  EXPECT_EQ(text(de, 1), "Hybrid Seed Corn 101");
  EXPECT_EQ(text(it, 1), "848805");
  EXPECT_EQ(text(ld, 2), "03152026");
  EXPECT_EQ(text(qo, 2), "10");
  EXPECT_EQ(text(zr), "SO1001");
  EXPECT_EQ(text(in, 1), "CORN-101.L2401");
  EXPECT_EQ(text(message_line),
            "Order No.: SO1001   03/15/2026   Miller Family Farms   Hybrid Seed Corn 101");
  shown();
}

// Follows one order into its row. Most values are read from fields of the row, while the items,
// accounts and costs of its lines are read from the row's line block, where the position is the
// line number.
TEST_F(ProcessingSelect, ARowHoldsTheOrdersFieldsAndLinesInItsLineBlock) {
  const dma order = add_order({"T1",
                               "C200",
                               "02/01/2026",
                               {{"SOY-220", "4", "620000", "Beans", "Y"},
                                {"HERB-25", "", "100000", "Spray", "N"}},
                               "",
                               "",
                               0,
                               "",
                               "BY RAIL",
                               "NET 10"});
  change(order, [](buf_block* r) {
    field::fld_put(r, so::ordered_by, 1, "Bob");
    field::fld_put(r, so::customer_po, 1, "PO-7");
    field::fld_put_num(r, so::account, 1, 111);
    field::fld_put_num(r, so::account, 2, 222);
    field::fld_put_num(r, so::line_accounts, 1, 333);
    field::fld_put_num(r, so::line_accounts, 3, 444);
  });
  wb().customer_filter = name_of("C200");
  select();
  const int r = row_of("T1");
  ASSERT_NE(r, 0);
  EXPECT_EQ(field::fld_num(0, row::order, r), static_cast<int64_t>(order));
  EXPECT_EQ(field::fld_num(0, row::customer, r), static_cast<int64_t>(name_of("C200")));
  EXPECT_EQ(field::fld_text(0, row::ship_via, r), "BY RAIL");
  EXPECT_EQ(field::fld_text(0, row::terms, r), "NET 10");
  EXPECT_EQ(field::fld_text(0, row::ordered_by, r), "Bob");
  EXPECT_EQ(field::fld_text(0, row::customer_po, r), "PO-7");
  EXPECT_EQ(field::fld_text(0, row::quantities, r), "4");  // the empty last one is not kept
  EXPECT_EQ(field::fld_text(0, row::descriptions, r), "Beans\xFESpray");
  EXPECT_EQ(field::fld_text(0, row::tax_marks, r), "Y\xFEN");
  EXPECT_EQ(field::fld_text(0, row::invoice_date, r), "03152026");
  EXPECT_EQ(field::fld_text(0, row::number, r), "T1");
  EXPECT_EQ(field::fld_text(0, row::last_invoiced, r), "");
  // An empty quantity counts as one: 4 x 62.00 and 1 x 10.00; only the first is taxed.
  EXPECT_EQ(field::fld_text(0, row::amounts, r), "24800\xFE" "1000");
  // The customer's rate is read from the row, so the test doesn't depend on its value. Only the
  // 24800 of the line marked "Y" is multiplied; the 1000 of the line marked "N" goes into the
  // total untaxed. `int64_div` divides `tax` in place.
  const int64_t rate = std::stoll(field::fld_text(0, row::tax_rate, r));
  int64_t tax = 24800 * rate;
  basecore::int64_div(tax, 1'000'000);
  EXPECT_EQ(field::fld_text(0, row::tax, r), std::to_string(tax));
  EXPECT_EQ(field::fld_text(0, row::total, r), std::to_string(24800 + 1000 + tax));
  EXPECT_EQ(field::fld_num(0, row::receivable, r), 111);
  EXPECT_EQ(field::fld_num(0, row::receivable + 1, r), 222);
  // The line block: items, accounts of the lines and of the items.
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::item), 1),
            static_cast<int64_t>(item_of("SOY-220")));
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::item), 2),
            static_cast<int64_t>(item_of("HERB-25")));
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::account), 1), 333);
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::account), 2), 444);
  // Inventory account and cost are compared with the item's own record, so a change to the demo's
  // figures doesn't break the test.
  const unique_buf soy(record::rcred(db, item_of("SOY-220")));
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::inventory), 1),
            field::fld_num(soy.get(), 1, 1));
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::cost), 1),
            field::fld_num(soy.get(), 1, 3));
  EXPECT_EQ(field::fld_num(0, line_block_field(r, block_field::cost + 2), 1), 0);
  // Nothing of the order was written.
  const unique_buf stored(record::rcred(db, order));
  // The order was written without a price code, so a code found here would mean that the selection
  // had stored its own pricing in the order.
  EXPECT_EQ(field::fld_text(stored.get(), so::price_code, 1), "");
  shown();
}

// The cases walk down the order of precedence: the order's own text wins, then the customer's,
// then that of the defaults record. A nullptr stands for the defaults, whose texts are known only
// once the record has been read.
TEST_F(ProcessingSelect, ShipViaAndTermsComeFromTheOrderTheCustomerOrTheDefaults) {
  const unique_buf defaults(record::rcone(db, 10));
  const std::string default_via = field::fld_text(defaults.get(), 2, sales::defaults_field::ship_via);
  const std::string default_terms =
      field::fld_text(defaults.get(), 2, sales::defaults_field::sales_terms);
  const dma c300 = name_of("C300");
  const unique_buf name(record::rcred(db, c300));
  // The name record holds the address of its customer record in field 1, position 1, the same link
  // that `add_customer` writes.
  const dma customer = static_cast<dma>(field::fld_num(name.get(), 1, 1));
  const struct {
    const char *order_via, *order_terms, *customer_via, *customer_terms, *via, *terms;
  } cases[] = {
      {"TRUCK", "NET 5", "RAIL", "NET 60", "TRUCK", "NET 5"},
      {"", "", "RAIL", "NET 60", "RAIL", "NET 60"},
      {"", "", "", "", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.customer_via);
    // The customer's texts are rewritten for each case, empty ones included; otherwise "RAIL" from
    // the second case would still be there in the third and hide the defaults.
    change(customer, [&](buf_block* r) {
      field::fld_put(r, customer::ship_via, 1, c.customer_via);
      field::fld_put(r, customer::terms, 1, c.customer_terms);
    });
    const dma written = add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}, "",
                                   "", 0, "", c.order_via, c.order_terms});
    ini_G_proc_zr();
    wb().customer_filter = c300;
    select();
    const int r = row_of("T1");
    ASSERT_NE(r, 0);
    EXPECT_EQ(field::fld_text(0, row::ship_via, r), c.via ? c.via : default_via);
    EXPECT_EQ(field::fld_text(0, row::terms, r), c.terms ? c.terms : default_terms);
    shown();
    record::rcclr(task.data_record);
    const unique_buf gone(record::rcredl(db, written));
    ASSERT_TRUE(record::rcdel(db, gone.get()));
  }
}

// The order is written once and selected twice, first with accounts at the customer and then
// without. Both accounts of the pair are checked, since each has its own default, at positions 51
// and 52 of field 1 in the defaults record.
TEST_F(ProcessingSelect, TheTaxAccountIsTheCustomersOrTheDefaults) {
  const dma c300 = name_of("C300");
  const unique_buf name(record::rcred(db, c300));
  const dma customer = static_cast<dma>(field::fld_num(name.get(), 1, 1));
  const unique_buf defaults(record::rcone(db, 10));
  const int64_t default_a = field::fld_num(defaults.get(), 1, 51);
  const int64_t default_b = field::fld_num(defaults.get(), 1, 52);
  add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}});
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    change(customer, [&](buf_block* r) {
      // Deleting comes first in both passes, so the second finds neither 7001 nor 7002 left from
      // the first.
      field::fld_del_num(r, customer::account_b, 0);
      if (present) {
        field::fld_put_num(r, customer::account_b, 1, 7001);
        field::fld_put_num(r, customer::account_b, 2, 7002);
      }
    });
    ini_G_proc_zr();
    record::rcclr(task.data_record);
    wb().customer_filter = c300;
    select();
    const int r = row_of("T1");
    ASSERT_NE(r, 0);
    EXPECT_EQ(field::fld_num(0, row::tax_account, r), present ? 7001 : default_a);
    EXPECT_EQ(field::fld_num(0, row::tax_account + 1, r), present ? 7002 : default_b);
    shown();
  }
}

// T1 has quantities but prices of 0, so each line amounts to 0. Its tax and total must then be
// empty text, not "0", and no receivable account is set. T2, 1 x 10.0000, is the only one to add
// to the grand total.
TEST_F(ProcessingSelect, AnOrderWithoutAmountHasNoTaxNorTotalAndAddsNothing) {
  add_order({"T1", "C300", "02/01/2026", {{"", "3", "0"}, {"", "2", "0"}}});
  add_order({"T2", "C300", "02/01/2026", {{"", "1", "100000"}}});
  set_aside_demo_order();
  wb().customer_filter = name_of("C300");
  select();
  // Of one customer and date, the two come in the order of their places in the file.
  ASSERT_THAT(listed(), UnorderedElementsAre("T1", "T2"));
  const int r = row_of("T1");
  EXPECT_EQ(field::fld_text(0, row::amounts, r), "0\xFE" "0");
  EXPECT_EQ(field::fld_text(0, row::tax, r), "");
  EXPECT_EQ(field::fld_text(0, row::total, r), "");
  EXPECT_EQ(field::fld_num(0, row::receivable, r), 0);
  // Only T2's total is converted; `std::stoll` throws on empty text, which is what T1 has there.
  EXPECT_EQ(wb().grand_total, std::stoll(field::fld_text(0, row::total, row_of("T2"))));
  shown();
}

TEST_F(ProcessingSelect, MissingLineDataIsFilledFromTheItemAndNothingElse) {
  const dma order = add_order({"T1",
                               "C300",
                               "02/01/2026",
                               {{"SOY-220", "10", "", "", ""},
                                {"SOY-220", "10", "550000", "Own text", "N"}}});
  // This copy is taken before the selection, so that the comparison at the end catches a change to
  // any field of the stored order.
  const unique_buf before(record::rcred(db, order));
  wb().customer_filter = name_of("C300");
  select();
  const int r = row_of("T1");
  ASSERT_NE(r, 0);
  EXPECT_EQ(row_item(field::fld_text(0, row::descriptions, r), 1), "Soybean Seed 220");
  EXPECT_EQ(row_item(field::fld_text(0, row::descriptions, r), 2), "Own text");
  EXPECT_EQ(row_item(field::fld_text(0, row::unit_prices, r), 1), "620000");
  EXPECT_EQ(row_item(field::fld_text(0, row::unit_prices, r), 2), "550000");
  EXPECT_EQ(row_item(field::fld_text(0, row::tax_marks, r), 2), "N");
  EXPECT_FALSE(row_item(field::fld_text(0, row::tax_marks, r), 1).empty());
  // The order was written without line accounts, so a nonzero account here can't have come from
  // it.
  EXPECT_NE(field::fld_num(0, line_block_field(r, block_field::account), 1), 0);
  EXPECT_NE(row_item(field::fld_text(0, row::price_codes, r), 1), "");
  // The order itself is left as it was stored.
  const unique_buf after(record::rcred(db, order));
  EXPECT_EQ(record::rccmp(before.get(), after.get()), 0);
  shown();
}

TEST_F(ProcessingSelect, AQuantityThatIsNoNumberListsTheOrderAtZeroWithOneMessage) {
  const dma order = add_order(
      {"T1", "C300", "02/01/2026", {{"SOY-220", "x1", "620000"}, {"SOY-220", "x2", "620000"}}});
  const unique_buf before(record::rcred(db, order));
  set_aside_demo_order();
  wb().customer_filter = name_of("C300");
  select();
  const int r = row_of("T1");
  ASSERT_NE(r, 0);
  EXPECT_EQ(field::fld_text(0, row::amounts, r), "0\xFE" "0");
  EXPECT_EQ(field::fld_text(0, row::total, r), "");
  EXPECT_THAT(shown(), ElementsAre("4 Order T1 line 1: the quantity or price is no number; its "
                                   "amount is 0"));
  const unique_buf after(record::rcred(db, order));
  EXPECT_EQ(record::rccmp(before.get(), after.get()), 0);
}

// The defaults record gets 02/28/2026 as the end of the period. An invoice date of 03/15 lies past
// it and brings the message, but the rows are listed all the same; 02/20 brings none.
TEST_F(ProcessingSelect, AnInvoiceDateOutsideTheCurrentPeriodIsToldOfAndTheSelectionGoesOn) {
  const unique_buf defaults(record::rconel(db, 10));
  field::fld_put(defaults.get(), 2, 14, "02/28/2026");
  ASSERT_NE(record::rcwrt(db, defaults.get()), 0);
  select("03/15/2026");
  EXPECT_THAT(shown(), Contains("800 Invoice date is outside the current period"));
  EXPECT_THAT(listed(), ElementsAre("SO1001", "5004", "SO1010", "SO1004"));
  EXPECT_EQ(task.cur_prompt, prompt(ld));
  // The first list is emptied by hand, as `select` does nothing while rows are shown. A new start
  // would do it too, but the test goes on with the same screen.
  record::rcclr(task.data_record);
  wb().row_count = 0;
  select("02/20/2026");
  // `shown` has to hand over only what came since its last call, or the first selection's message
  // would turn up here again.
  EXPECT_THAT(shown(), Not(Contains("800 Invoice date is outside the current period")));
}

// T1 is due and passes the filters, so it would appear if the second call built the list anew.
// That the list is unchanged shows that the call stopped early.
TEST_F(ProcessingSelect, ASecondSelectWhileAListIsShownDoesNothing) {
  select();
  const std::vector<std::string> first = listed();
  add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}});
  select();
  EXPECT_EQ(listed(), first);
  shown();
}

}  // namespace
