// Prices from costs: the standard invoice line's rule beside the invoice line's, on the same items.
#include <gtest/gtest.h>

#include <vector>

#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "sales/price_line.h"

namespace {

using namespace sales;

// The item exists only in memory; this number is what a customer's item row has to repeat to name
// it.
constexpr dma item_address = 0x5000;
// Fixed, so no result changes with the day the tests run.
const uint16_t document_date = text::text_to_date("03/15/2026");

// One row of the item's price table as field text, which lets a test store a factor that is no
// number. Breaks are units times 100 ("500" is 5 units), prices and factors count ten-thousandths
// ("2500" is 0.25), and "" gives the row no value in that column.
struct row {
  const char *code, *brk, *price, *factor;
};

// Amounts count ten-thousandths, so 75000 is 7.5000. In the cases below a `cost_b` above 0 takes
// the place of `cost`, while `cost_c` serves flag 0x10, a factor of 0, and flag 0x100 with a
// factor of 10,000 or less.
struct costs {
  uint32_t price_flags;
  int64_t cost, cost_b, cost_c;
};

// `rows` may be empty: the item then has costs but no price table of its own, as the category test
// needs.
unique_buf item_of(const char* number, costs c, std::vector<row> rows) {
  unique_buf item(record::rctmp());
  record::rcclr(item.get());
  field::fld_put(item.get(), 1, 1, number);
  field::fld_put_num(item.get(), price_field::price_flags, price_field::word, c.price_flags);
  field::fld_put_num(item.get(), price_field::cost, price_field::wide, c.cost);
  field::fld_put_num(item.get(), price_field::cost_b, price_field::wide, c.cost_b);
  field::fld_put_num(item.get(), price_field::cost_c, price_field::wide, c.cost_c);
  // The four columns are separate fields that belong together only by position, so each row writes
  // all of them at the same entry. Entries count from 1, which makes the first row given the "row
  // 1" that a line without a matching code falls back to.
  int at = 1;
  for (const row& each : rows) {
    field::fld_put(item.get(), price_field::codes, at, each.code);
    field::fld_put(item.get(), price_field::breaks, at, each.brk);
    field::fld_put(item.get(), price_field::prices, at, each.price);
    field::fld_put(item.get(), price_field::factor, at, each.factor);
    ++at;
  }
  return item;
}

// Prices one line with no customer and a discount of 0, so that only the table and the costs
// decide. `item` supplies the costs, `source` the rows and the price flags; the two may be the
// same record.
price_answer priced(const pricing_rule& rule, buf_block* item, buf_block* source,
                    std::string_view code, int64_t quantity) {
  return price_line_from_item(
      {&rule, item, item_address, source, nullptr, code, "", quantity, document_date, 0});
}

// Each column is a document's rule: the customer build's invoice (nothing derived), the
// standard build's invoice, the order and the quote.
TEST(CostPricing, RowsWithoutPricesArePricedFromCostsByEachRule) {
  // One unit is 10,000, so the 49900 below is 4.99 units and stays under a stored break of 500.
  const int64_t one = quantity_one;
  // The margin form divides by what the factor leaves: 75000 x 10,000 / (10,000 - 2,500) = 100000,
  // and with 2,000 it gives 93750. From 10,000 up nothing is left to divide by and the row gives
  // 0, which loses to a price from another row. Two such rows followed by one of 2,000 still give
  // 0 on the standard invoice and the quote, because their search ends at the second row.
  const struct price_case {
    const char* name;
    costs c;
    std::vector<row> rows;
    const char* code;
    int64_t quantity;
    // The customer column is 0 where no row stores a price. With no code typed it also takes the
    // lowest price over all codes (90000), where the others stay with row 1's code (100000). The
    // order differs in rounding: 12345 x 0.8 = 9876 becomes 9800 there and 9900 elsewhere.
    int64_t customer_price, standard_price, order_price, quote_price;
  } cases[] = {
      {"margin form: flags 0, factor 2500, cost 7.5000", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}}, "A", one, 0, 100000, 100000, 100000},
      {"margin form on cost b when it is above 0", {0, 75000, 60000, 0},
       {{"A", "0", "", "2500"}}, "A", one, 0, 80000, 80000, 80000},
      // The order rounds down to whole hundredths: 3.99.
      {"0x100 above 10,000: 3.99996 cut to 3.9999, rounded to 4.0000", {0x100, 33333, 0, 0},
       {{"A", "0", "", "12000"}}, "A", one, 0, 40000, 39900, 40000},
      {"0x100 at 10,000 or less takes cost c: 0.98760 to 0.9900", {0x100, 90000, 0, 12345},
       {{"A", "0", "", "8000"}}, "A", one, 0, 9900, 9800, 9900},
      {"0x100 on cost b: 6.0000 x 1.5 is 9.0000 whatever the rounding", {0x100, 90000, 60000, 0},
       {{"A", "0", "", "15000"}}, "A", one, 0, 90000, 90000, 90000},
      {"0x10: cost c times the factor", {0x10, 90000, 0, 20000},
       {{"A", "0", "", "15000"}}, "A", one, 0, 30000, 30000, 30000},
      {"factor 0 counts as 10,000 on cost c", {0, 90000, 0, 61234},
       {{"A", "0", "", "0"}}, "A", one, 0, 61234, 61234, 61234},
      {"margin form at 10,000 derives 0", {0, 75000, 0, 0},
       {{"A", "0", "", "10000"}}, "A", one, 0, 0, 0, 0},
      {"margin form above 10,000 derives 0", {0, 75000, 0, 0},
       {{"A", "0", "", "12500"}}, "A", one, 0, 0, 0, 0},
      {"two rows of one code: the lower", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}, {"A", "0", "", "2000"}}, "A", one, 0, 93750, 93750, 93750},
      {"two rows of one code: a first 0 gives the second's", {0, 75000, 0, 0},
       {{"A", "0", "", "10000"}, {"A", "0", "", "2000"}}, "A", one, 0, 93750, 93750, 93750},
      {"two rows of one code: a second 0 keeps the first's", {0, 75000, 0, 0},
       {{"A", "0", "", "2000"}, {"A", "0", "", "10000"}}, "A", one, 0, 93750, 93750, 93750},
      // 7.5000 x 10,000 / 9,000 = 8.3333: only the order looks past the second row.
      {"three rows of one code: the third is the lowest", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}, {"A", "0", "", "2000"}, {"A", "0", "", "1000"}}, "A", one, 0,
       93750, 83333, 93750},
      {"three rows: two that derive 0, then one that does not", {0, 75000, 0, 0},
       {{"A", "0", "", "10000"}, {"A", "0", "", "10000"}, {"A", "0", "", "2000"}}, "A", one, 0,
       0, 93750, 0},
      {"a row of another code between is not priced", {0, 75000, 0, 0},
       {{"A", "0", "", "2000"}, {"B", "0", "", "1000"}, {"A", "0", "", "2500"}}, "A", one, 0,
       93750, 93750, 93750},
      {"no row derives a price: 0", {0, 75000, 0, 0},
       {{"A", "0", "", "10000"}, {"A", "0", "", "10000"}}, "A", one, 0, 0, 0, 0},
      {"a row price stays: nothing derived", {0, 75000, 0, 0},
       {{"A", "0", "125000", "2500"}}, "A", one, 125000, 125000, 125000, 125000},
      {"code row without price takes row 1's", {0, 75000, 0, 0},
       {{"A", "0", "125000", "2500"}, {"B", "0", "", "2500"}}, "B", one, 125000, 125000, 125000,
       125000},
      {"a code without a row: row 1 is priced from costs", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}}, "C", one, 0, 100000, 100000, 100000},
      {"break of 5 at 5 units", {0, 0, 0, 0},
       {{"A", "0", "200000", ""}, {"A", "500", "180000", ""}}, "A", 5 * one, 180000, 180000,
       180000, 180000},
      {"break of 5 at 4.99 units", {0, 0, 0, 0},
       {{"A", "0", "200000", ""}, {"A", "500", "180000", ""}}, "A", 49900, 200000, 200000,
       200000, 200000},
      {"a break row without price gives no 0", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}, {"A", "500", "", "2000"}}, "A", 5 * one, 0, 93750, 93750, 93750},
      {"a break row's price below the derived one is taken", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}, {"A", "500", "90000", ""}}, "A", 5 * one, 0, 90000, 90000, 90000},
      {"no code: row 1's code, its rows only", {0, 0, 0, 0},
       {{"A", "0", "120000", ""}, {"A", "500", "100000", ""}, {"B", "500", "90000", ""}}, "",
       5 * one, 90000, 100000, 100000, 100000},
      {"no code: row 1's code, priced from costs", {0, 75000, 0, 0},
       {{"A", "0", "", "2500"}, {"B", "0", "", "2000"}}, "", one, 0, 100000, 100000, 100000},
      {"code typed: its row", {0, 0, 0, 0},
       {{"A", "0", "120000", ""}, {"A", "500", "100000", ""}, {"B", "500", "90000", ""}}, "B",
       5 * one, 90000, 90000, 90000, 90000},
  };
  for (const price_case& each : cases) {
    const unique_buf item = item_of("COST", each.c, each.rows);
    // This rule is held to its fault and price only; the notice, the text and the code are checked
    // for the three rules below.
    const price_answer customer = priced(invoice_line, item.get(), item.get(), each.code,
                                         each.quantity);
    // A fault ends the whole test here, while a wrong price is reported and the next case still
    // runs.
    ASSERT_EQ(customer.fault, "") << each.name;
    EXPECT_EQ(customer.price, each.customer_price) << each.name;
    const struct {
      const pricing_rule& rule;
      int64_t price;
    } derived[] = {{standard_invoice_line, each.standard_price},
                   {order_line, each.order_price},
                   {quote_line, each.quote_price}};
    // One item record serves all the rules in turn, so these prices also rely on pricing leaving
    // the record as it was.
    for (const auto& [rule, price] : derived) {
      const price_answer answer = priced(rule, item.get(), item.get(), each.code, each.quantity);
      ASSERT_EQ(answer.fault, "") << each.name << " (" << rule.name << ")";
      EXPECT_EQ(answer.notice, "") << each.name << " (" << rule.name << ")";
      EXPECT_EQ(answer.price, price) << each.name << " (" << rule.name << ")";
      // The text is the bare count of ten-thousandths: 10.0000 reads "100000", without a decimal
      // point.
      EXPECT_EQ(answer.price_text, std::to_string(price)) << each.name << " (" << rule.name << ")";
      // This covers the blank code as well: row 1's code picks the rows, yet the answer still
      // carries "".
      EXPECT_EQ(answer.line_code, each.code)
          << each.name << " (" << rule.name << "): the line's code is not written";
    }
  }
}

TEST(CostPricing, TheBreakAndTheRowsOfAStandardLine) {
  const unique_buf item =
      item_of("BRK-5", {0, 0, 0, 0}, {{"A", "0", "200000", ""}, {"A", "500", "180000", ""}});
  const price_answer at_five = priced(standard_invoice_line, item.get(), item.get(), "A",
                                      5 * quantity_one);
  // The price comes from the break row, while the factor row stays on the first row of the code.
  EXPECT_EQ(at_five.price_row, 2);
  EXPECT_EQ(at_five.factor_row, 1);
  EXPECT_EQ(at_five.row_break, 5) << "whole units, as the scan compares them";
  EXPECT_EQ(at_five.table_price, 180000);
  // One hundredth of a unit short of the break, so the line stays on row 1.
  const price_answer under = priced(standard_invoice_line, item.get(), item.get(), "A", 49900);
  EXPECT_EQ(under.row_break, 0);
  EXPECT_EQ(under.price_row, 1);
  // The order and the quote keep the break in its stored form times 100.
  EXPECT_EQ(priced(order_line, item.get(), item.get(), "A", 5 * quantity_one).row_break,
            500 * 100);
  EXPECT_EQ(priced(quote_line, item.get(), item.get(), "A", 5 * quantity_one).row_break,
            500 * 100);

  // Of two rows of one code the second becomes the code row: its factor row.
  const unique_buf pair =
      item_of("PAIR", {0, 75000, 0, 0}, {{"A", "0", "", "2500"}, {"A", "0", "", "2000"}});
  EXPECT_EQ(priced(standard_invoice_line, pair.get(), pair.get(), "A", quantity_one).factor_row,
            2);
  EXPECT_EQ(priced(quote_line, pair.get(), pair.get(), "A", quantity_one).factor_row, 2);
  // The order keeps the first row of the code as its factor row.
  EXPECT_EQ(priced(order_line, pair.get(), pair.get(), "A", quantity_one).factor_row, 1);
}

// Under category pricing the price record's table and flags, the line's own item's costs.
TEST(CostPricing, TheCategoryItemsFlagsAndTheItemsOwnCosts) {
  // The two records are filled so that only the right mix gives a price. The category item has no
  // costs, and the item's own flags of 0 would turn a factor of 12,000 into 0.
  const unique_buf category = item_of("SEED", {0x100, 0, 0, 0}, {{"A", "0", "", "12000"}});
  const unique_buf item = item_of("SEED-1", {0, 33333, 0, 0}, {});
  // 33333 x 1.2 = 39999.6, cut to 39999 and rounded to whole hundredths: 40000.
  EXPECT_EQ(priced(standard_invoice_line, item.get(), category.get(), "A", quantity_one).price,
            40000);
  EXPECT_EQ(priced(invoice_line, item.get(), category.get(), "A", quantity_one).price, 0);
}

TEST(CostPricing, AFactorThatIsNoNumberDerivesZeroWithOneNoticeNamingTheItem) {
  // Both rows carry a bad factor, so a notice for each row would show up in the comparison below.
  const unique_buf item = item_of("COST-X", {0, 75000, 0, 0},
                                  {{"A", "0", "", "2x00"}, {"A", "0", "", "abc"}});
  const price_answer answer = priced(standard_invoice_line, item.get(), item.get(), "A",
                                     quantity_one);
  EXPECT_EQ(answer.fault, "");
  EXPECT_EQ(answer.price, 0);
  // The whole text is compared: it names the first bad row and nothing about row 2.
  EXPECT_EQ(answer.notice,
            "Item COST-X row 1: price factor \"2x00\" is not a number; the row is priced 0");
}

TEST(CostPricing, AtThePriceCodeTheTypedCodeStays) {
  const unique_buf item = item_of("T", {0, 0, 0, 0}, {{"A", "0", "120000", ""},
                                                      {"B", "0", "110000", ""}});
  unique_buf customer(record::rctmp());
  record::rcclr(customer.get());
  // The customer's row names the item and a price code but no price, so it can act only by
  // switching the line to code B.
  field::fld_put(customer.get(), special_field::kind, 1, "I");
  field::fld_put_num(customer.get(), special_field::item, 1, item_address);
  field::fld_put(customer.get(), special_field::price_code, 1, "B");
  price_request request{&standard_invoice_line, item.get(), item_address, item.get(),
                        customer.get(), "A", "", quantity_one, document_date, 0};
  // Away from the price code the customer's B replaces the typed A, and the line takes B's
  // 11.0000.
  const price_answer away = price_line_from_item(request);
  EXPECT_EQ(away.line_code, "B");
  EXPECT_TRUE(away.code_from_row);
  EXPECT_EQ(away.price, 110000);
  // Nothing else in the request changes, so the return to A and its 12.0000 comes from this flag
  // alone.
  request.keep_typed_code = true;
  const price_answer at_code = price_line_from_item(request);
  EXPECT_EQ(at_code.line_code, "A");
  EXPECT_FALSE(at_code.code_from_row);
  EXPECT_EQ(at_code.price, 120000);
}

}  // namespace
