// Line pricing from an item's price table, the customer's special rows and the discounts.
#include <gtest/gtest.h>

#include <functional>

#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "sales/price_line.h"

namespace {

using namespace sales;

// An "I" special row applies when its item link equals this number, so a row linked to any other
// number stands for another item.
constexpr dma item_t_address = 0x4000;
// The date windows in the tests are set around this day: 03/01 to 03/31 holds it, and one ending
// 03/14 closed the day before.
const uint16_t document_date = text::text_to_date("03/15/2026");

// Item T: rows A 0 12.5000; A 10 11.0000; B 0 11.8000; B 5 10.5000 (breaks stored x 100).
unique_buf item_t() {
  unique_buf item(record::rctmp());
  record::rcclr(item.get());
  field::fld_put(item.get(), 1, 1, "T");
  field::fld_put(item.get(), price_field::category, 1, "SEED");
  // The arrays run in parallel, one position for each row. Prices are ten-thousandths, so "125000"
  // is 12.5000.
  const char* codes[] = {"A", "A", "B", "B"};
  const char* breaks[] = {"0", "1000", "0", "500"};
  const char* prices[] = {"125000", "110000", "118000", "105000"};
  for (int row = 1; row <= 4; ++row) {
    field::fld_put(item.get(), price_field::codes, row, codes[row - 1]);
    field::fld_put(item.get(), price_field::breaks, row, breaks[row - 1]);
    field::fld_put(item.get(), price_field::prices, row, prices[row - 1]);
  }
  return item;
}

// One special row of a customer. `kind` "I" matches by item link, "C" by category and "P" by group
// code. An empty date leaves that side of the window open; an empty price or discount means the
// row gives none.
struct special_row {
  const char *kind, *code;
  dma item;
  const char *first, *last, *price, *discount, *price_code;
};

// Rows go in from occurrence 1 in list order, which matters where a row that does not apply stands
// before one that does.
unique_buf customer_with(std::initializer_list<special_row> rows) {
  unique_buf customer(record::rctmp());
  record::rcclr(customer.get());
  int row = 1;
  for (const special_row& each : rows) {
    field::fld_put(customer.get(), special_field::kind, row, each.kind);
    field::fld_put(customer.get(), special_field::code, row, each.code);
    field::fld_put_num(customer.get(), special_field::item, row, each.item);
    field::fld_put(customer.get(), special_field::first_date, row, each.first);
    field::fld_put(customer.get(), special_field::last_date, row, each.last);
    field::fld_put(customer.get(), special_field::price, row, each.price);
    field::fld_put(customer.get(), special_field::discount, row, each.discount);
    field::fld_put(customer.get(), special_field::price_code, row, each.price_code);
    ++row;
  }
  return customer;
}

// Prices a line under the invoice rule. `quantity` is whole units, scaled here; `discount` is the
// customer's, in ten-thousandths of a percent, so 50000 is 5 %.
price_answer price(buf_block* item, std::string_view code, int64_t quantity,
                   buf_block* customer = nullptr, int64_t discount = 0) {
  return price_line_from_item({&invoice_line, item, item_t_address, item, customer, code, "",
                               quantity * quantity_one, document_date, discount});
}

// Gives hundredths from a price in ten-thousandths: 110000 for 12 units is 11.0000 x 12 = 132.00,
// so 13200.
int64_t amount(const price_answer& answer, int64_t quantity) {
  return line_amount(answer.price, quantity * quantity_one, 4).value();
}

struct table_case {
  const char* name;
  const char* code;
  int64_t quantity, unit_price, line_amount;
};

// For code C no row carries the code, so the four rows, whose breaks are all within 12, compete on
// price: 10.5000 wins and 12 units make 126.00. A break counts as reached when the quantity equals
// it.
TEST(LinePricing, PriceCodesAndBreaksChooseTheRow) {
  const table_case cases[] = {
      {"code A at 12 takes the break of 10", "A", 12, 110000, 13200},
      {"code A at 5 is under the break", "A", 5, 125000, 6250},
      {"code C has no row: any break up to 12, lowest price", "C", 12, 105000, 12600},
      {"code B at 3 is under its break of 5", "B", 3, 118000, 3540},
      {"code B at 5 reaches its break exactly", "B", 5, 105000, 5250},
      {"code A at 10 reaches its break exactly", "A", 10, 110000, 11000},
  };
  const unique_buf item = item_t();
  for (const table_case& each : cases) {
    const price_answer answer = price(item.get(), each.code, each.quantity);
    ASSERT_EQ(answer.fault, "") << each.name;
    EXPECT_EQ(answer.price, each.unit_price) << each.name;
    EXPECT_EQ(amount(answer, each.quantity), each.line_amount) << each.name;
  }
}

// A break under 100 units applies: the stored break is read in hundredths of a unit.
TEST(LinePricing, SmallBreaksApply) {
  const unique_buf item = item_t();
  const price_answer answer = price(item.get(), "B", 7);
  EXPECT_EQ(answer.price, 105000);
  // Row 4 gives the price, while `factor_row` is 3, the first row of code B.
  EXPECT_EQ(answer.price_row, 4);
  EXPECT_EQ(answer.factor_row, 3);
  // The stored 500 hundredths come back as 50000 ten-thousandths of a unit, which is 5 units.
  EXPECT_EQ(answer.row_break, 500 * 100);
}

TEST(LinePricing, SpecialPricesAndDiscounts) {
  const unique_buf item = item_t();
  // The row's 9.9000 stands in for the table's 11.0000, and the customer's 5 % then comes off it:
  // 99000 x 0.95 = 94050, so 12 units make 112.86.
  const unique_buf special_price =
      customer_with({{"I", "", item_t_address, "", "", "99000", "", ""}});
  // The row's 10 % and the customer's 5 % are taken one after the other, not added: 125000 x 0.90
  // = 112500, then x 0.95 = 106875. Five units make 53.4375, which rounds to 5344.
  const unique_buf special_discount =
      customer_with({{"I", "", item_t_address, "", "", "", "100000", ""}});
  struct discount_case {
    const char* name;
    buf_block* customer;
    int64_t quantity, customer_discount, unit_price, line_amount;
  } const cases[] = {
      {"special price", special_price.get(), 12, 0, 99000, 11880},
      {"special price with the customer's discount", special_price.get(), 12, 50000, 94050, 11286},
      {"special discount", special_discount.get(), 5, 0, 112500, 5625},
      {"special discount, then the customer's", special_discount.get(), 5, 50000, 106875, 5344},
  };
  for (const discount_case& each : cases) {
    const price_answer answer =
        price(item.get(), "A", each.quantity, each.customer, each.customer_discount);
    EXPECT_EQ(answer.price, each.unit_price) << each.name;
    EXPECT_EQ(amount(answer, each.quantity), each.line_amount) << each.name;
  }
  EXPECT_EQ(price(item.get(), "A", 12, special_price.get()).special_price, "99000");
  EXPECT_EQ(price(item.get(), "A", 5, special_discount.get()).special_discount, 100000);
}

TEST(LinePricing, NoDiscountsFlagKeepsTheTablePrice) {
  const unique_buf item = item_t();
  // The flag sits on the item and overrides both the row's 10 % and the customer's 5 %. The answer
  // then reports a special discount of 0, not the one passed over.
  field::fld_put_num(item.get(), price_field::price_flags, price_field::word,
                     price_bit::no_discounts);
  const unique_buf customer = customer_with({{"I", "", item_t_address, "", "", "", "100000", ""}});
  const price_answer answer = price(item.get(), "A", 5, customer.get(), 50000);
  EXPECT_EQ(answer.price, 125000);
  EXPECT_EQ(amount(answer, 5), 6250);
  EXPECT_EQ(answer.special_discount, 0);
}

TEST(LinePricing, SalePriceInItsWindowWhenLower) {
  const unique_buf item = item_t();
  field::fld_put(item.get(), price_field::sale_from, 1, "03/01/2026");
  field::fld_put(item.get(), price_field::sale_to, 1, "03/31/2026");
  field::fld_put(item.get(), price_field::sale_price, 1, "100000");
  EXPECT_EQ(price(item.get(), "A", 5).price, 100000);
  EXPECT_EQ(amount(price(item.get(), "A", 5), 5), 5000);

  // A sale price above the discounted price is passed over.
  field::fld_put(item.get(), price_field::sale_price, 1, "115000");
  // 12.5000 less the row's 10 % is 11.2500. The sale price of 11.5000 is under the table price but
  // over this one, so the case shows that the comparison is made after the discount.
  const unique_buf customer = customer_with({{"I", "", item_t_address, "", "", "", "100000", ""}});
  const price_answer discounted = price(item.get(), "A", 5, customer.get());
  EXPECT_EQ(discounted.price, 112500);
  EXPECT_EQ(amount(discounted, 5), 5625);

  // Outside the window, no sale.
  field::fld_put(item.get(), price_field::sale_price, 1, "100000");
  field::fld_put(item.get(), price_field::sale_to, 1, "03/14/2026");
  EXPECT_EQ(price(item.get(), "A", 5).price, 125000);
}

// The ended row would take 10 % off and give 112500. It is passed over and the next row's 5 %
// gives 118750; five units make 59.3750, rounded up to 5938.
TEST(LinePricing, CategoryRowsByDateWindow) {
  const unique_buf item = item_t();
  const unique_buf customer = customer_with({
      {"C", "seed", 0, "", "12/31/2025", "", "100000", ""},
      {"C", "SEED", 0, "", "", "", "50000", ""},
  });
  const price_answer answer = price(item.get(), "A", 5, customer.get());
  EXPECT_EQ(answer.price, 118750);
  EXPECT_EQ(amount(answer, 5), 5938);
}

// The two rows ahead of the item's own are cheaper, at 1.0000 and 2.0000, so taking either would
// show in the price. The third row matches by link, sets 9.0000 and swaps the line's code A for
// its own B, which `code_from_row` records.
TEST(LinePricing, RowsOfOtherItemsEndAtTheFirstUnlinkedRow) {
  const unique_buf item = item_t();
  const unique_buf customer = customer_with({
      {"I", "", item_t_address + 64, "", "", "10000", "", ""},
      {"P", "NOPE", 0, "", "", "20000", "", ""},
      {"I", "", item_t_address, "", "", "90000", "", "B"},
  });
  const price_answer answer = price(item.get(), "A", 12, customer.get());
  EXPECT_EQ(answer.special_price, "90000");
  EXPECT_EQ(answer.line_code, "B");
  EXPECT_TRUE(answer.code_from_row);
  EXPECT_EQ(answer.price, 90000);
}

// A special row with an impossible date is passed over and the table's 12.5000 stands, whereas a
// bad sale date on the item is a fault.
TEST(LinePricing, UnreadableRowDatesKeepTheRowFromApplying) {
  const unique_buf item = item_t();
  const unique_buf customer = customer_with({
      {"I", "", item_t_address, "02/30/2026", "", "10000", "", ""},
  });
  EXPECT_EQ(price(item.get(), "A", 5, customer.get()).price, 125000);
}

// The factor is the margin as a share of the price, in hundredths of a percent: 75000 / (1 - 0.25)
// = 100000, and 75000 / (1 - 0.30) rounds to 107143. The first case carries a customer's discount
// of 5 % and still gives 100000, so that discount does not come off a cost-based price.
TEST(LinePricing, CostBasedPrices) {
  struct cost_case {
    const char* factor;
    int64_t customer_discount, unit_price, line_amount;
  } const cases[] = {
      {"2500", 50000, 100000, 5000},
      {"3000", 0, 107143, 5357},
      {"10000", 0, 125000, 6250},  // would divide by 0: the price stays
      {"12000", 0, 125000, 6250},  // would be negative: the price stays
  };
  for (const cost_case& each : cases) {
    const unique_buf item = item_t();
    field::fld_put_num(item.get(), price_field::cost_b, price_field::wide, cost_based_mark);
    field::fld_put_num(item.get(), price_field::cost, price_field::wide, 75000);
    field::fld_put(item.get(), price_field::factor, 1, each.factor);
    const price_answer answer = price(item.get(), "A", 5, nullptr, each.customer_discount);
    EXPECT_EQ(answer.price, each.unit_price) << each.factor;
    EXPECT_EQ(amount(answer, 5), each.line_amount) << each.factor;
  }
}

// 99990 less 5 % is 94990.5, a half that goes up to 94991; dropping the fraction would give 94990.
TEST(LinePricing, DiscountRoundsOnce) {
  const unique_buf item = item_t();
  field::fld_put(item.get(), price_field::prices, 1, "99990");
  const price_answer answer = price(item.get(), "A", 1, nullptr, 50000);
  EXPECT_EQ(answer.price, 94991);
  EXPECT_EQ(amount(answer, 1), 950);
}

TEST(LinePricing, BadTextsAreRefusedNamingItemAndRow) {
  {
    const unique_buf item = item_t();
    // Row 2 is the row that code A at 12 units chooses. The message quotes the text as stored.
    field::fld_put(item.get(), price_field::prices, 2, "12.5x");
    EXPECT_EQ(price(item.get(), "A", 12).fault, "Item T row 2: \"12.5x\" is not a price");
  }
  {
    const unique_buf item = item_t();
    // The other two sale fields are good, so the fault can come only from the first date. Its
    // message names no row, since the sale fields belong to the item as a whole.
    field::fld_put(item.get(), price_field::sale_from, 1, "02/30/2026");
    field::fld_put(item.get(), price_field::sale_to, 1, "03/31/2026");
    field::fld_put(item.get(), price_field::sale_price, 1, "100000");
    EXPECT_EQ(price(item.get(), "A", 5).fault, "Item T: \"02/30/2026\" is not a sale date");
  }
}

// A discount of -1,000,000 is minus 100 %, which doubles the price. Row 1 already holds the
// largest int64_t, so the result cannot fit and the answer must flag it.
TEST(LinePricing, OverflowIsReported) {
  const unique_buf item = item_t();
  field::fld_put(item.get(), price_field::prices, 1, "9223372036854775807");
  const price_answer answer = price(item.get(), "A", 5, nullptr, -1'000'000);
  EXPECT_TRUE(answer.out_of_range);
}

TEST(LinePricing, QuantityOnHandSumsTheStockRows) {
  const unique_buf item = item_t();
  field::fld_put(item.get(), 8, 1, "30000");
  field::fld_put(item.get(), 8, 2, "-10000");
  field::fld_put(item.get(), 8, 3, "5000");
  EXPECT_EQ(quantity_on_hand(item.get()), 25000);
}

// One table of line prices through the one core, a column for each document's rule. Equal cells
// show the rules share the core; a cell that differs is the rule's own difference.
struct rule_case {
  const char* name;
  std::function<void(buf_block* item)> item_change;  // may be empty
  // An initializer_list only points at its rows. Brace-initialising `cases` in place keeps them
  // alive for the test, but a copied rule_case would not own them.
  std::initializer_list<special_row> rows;           // none: no customer
  const char* code;
  int64_t quantity;  // whole units
  int64_t customer_discount;
  // Ten-thousandths, by the rule: the invoice's, the order's, the order processing's, the quote's.
  int64_t invoice_price, order_price, processing_price, quote_price;
};

void put_price(buf_block* item, int row, const char* price) {
  field::fld_put(item, price_field::prices, row, price);
}

// The rules differ in rounding. 123456 less 5 % is 117283.2: the invoice and the order keep
// 117283, the other two give 117300. 125000 less 5 % is 118750, and there the order gives 118800
// too, because its price started in whole hundredths.
TEST(LinePricing, OneCoreForEveryDocument) {
  const auto sale = [](buf_block* item) {
    field::fld_put(item, price_field::sale_from, 1, "03/01/2026");
    field::fld_put(item, price_field::sale_to, 1, "03/31/2026");
    field::fld_put(item, price_field::sale_price, 1, "100000");
  };
  // The returned function keeps the pointer, not a copy of the text, so `factor` must outlive the
  // cases, as a literal does.
  const auto cost_based = [](const char* factor) {
    return [factor](buf_block* item) {
      field::fld_put_num(item, price_field::cost_b, price_field::wide, cost_based_mark);
      field::fld_put_num(item, price_field::cost, price_field::wide, 75000);
      field::fld_put(item, price_field::factor, 1, factor);
    };
  };
  // Where the processing column stays at 125000 beside a lower price, that rule does not take the
  // special: category rows, group rows and a row's discount leave it alone, while an item row's
  // price of 97000 applies.
  const rule_case cases[] = {
      {"item T, code A, below the break", nullptr, {}, "A", 9, 0, 125000, 125000, 125000, 125000},
      {"item T, code A, at the break of 10", nullptr, {}, "A", 10, 0, 110000, 110000, 110000,
       110000},
      {"item T, code A, above the break", nullptr, {}, "A", 11, 0, 110000, 110000, 110000, 110000},
      {"item T, code B, at its break of 5", nullptr, {}, "B", 5, 0, 105000, 105000, 105000, 105000},
      // Order processing scans only the rows of no code or the line's code: none here, so row 1.
      {"item T, no code row: the lowest break reached", nullptr, {}, "C", 12, 0, 105000, 105000,
       125000, 105000},
      {"a 'C' row by category, open", nullptr,
       {{"C", "seed", 0, "", "", "99000", "", ""}}, "A", 5, 0, 99000, 99000, 125000, 99000},
      {"a 'C' row that has ended, then an open 'P' row", nullptr,
       {{"C", "SEED", 0, "", "12/31/2025", "10000", "", ""},
        {"P", "herb", 0, "", "", "98000", "", ""}},
       "A", 5, 0, 98000, 98000, 125000, 98000},
      {"an item row, open", nullptr,
       {{"I", "", item_t_address, "03/01/2026", "", "97000", "", ""}}, "A", 5, 0, 97000, 97000,
       97000, 97000},
      {"an item row that has ended", nullptr,
       {{"I", "", item_t_address, "", "03/14/2026", "97000", "", ""}}, "A", 5, 0, 125000, 125000,
       125000, 125000},
      // 12.5000 less 5 %: 11.8750, which the order keeps in whole hundredths.
      {"the customer's discount of 50,000 on whole hundredths", nullptr, {}, "A", 5, 50000, 118750,
       118800, 118800, 118800},
      {"a special row's discount of 50,000", nullptr,
       {{"I", "", item_t_address, "", "", "", "50000", ""}}, "A", 5, 0, 118750, 118800, 125000,
       118800},
      {"a discount on a price of four decimals",
       [](buf_block* item) { put_price(item, 1, "123456"); }, {}, "A", 5, 50000, 117283, 117283,
       117300, 117300},
      {"a discount of 12.3400: 11.7230", [](buf_block* item) { put_price(item, 1, "123400"); },
       {}, "A", 5, 50000, 117230, 117200, 117200, 117200},
      {"a sale price in its window", sale, {}, "A", 5, 0, 100000, 100000, 100000, 100000},
      {"cost_b all ones, factor 2,500", cost_based("2500"), {}, "A", 5, 0, 100000, 100000, 100000,
       100000},
      {"cost_b all ones, factor 10,000 keeps the price", cost_based("10000"), {}, "A", 5, 0,
       125000, 125000, 125000, 125000},
  };
  // The order must match that of `expected` below, since the two are paired by position.
  const pricing_rule* const rules[] = {&invoice_line, &order_line, &processing_line, &quote_line};
  for (const rule_case& each : cases) {
    // Built anew for each case because `item_change` writes into it; the four rules then price the
    // same record.
    const unique_buf item = item_t();
    // Gives the 'P' row something to match: its code "herb" finds "HERB", so letter case does not
    // count.
    field::fld_put(item.get(), price_field::group_code, 1, "HERB");
    if (each.item_change) each.item_change(item.get());
    // A case without rows passes a null customer, which is not the same input as a customer record
    // with no rows.
    const unique_buf customer = each.rows.size() ? customer_with(each.rows) : nullptr;
    const int64_t expected[] = {each.invoice_price, each.order_price, each.processing_price,
                                each.quote_price};
    for (size_t r = 0; r < std::size(rules); ++r) {
      const price_answer answer = price_line_from_item(
          {rules[r], item.get(), item_t_address, item.get(), customer.get(), each.code, "",
           each.quantity * quantity_one, document_date, each.customer_discount});
      ASSERT_TRUE(answer.fault.empty()) << each.name << ": " << answer.fault;
      EXPECT_EQ(answer.price, expected[r]) << each.name << " (" << rules[r]->name << ")";
    }
  }
}

// 125000 less 5 % is 118750, halfway between 118700 and 118800, and goes up; 117230 lies nearer to
// 117200 and goes down.
TEST(LinePricing, DiscountToHundredthsRoundsOnce) {
  EXPECT_EQ(discounted_to_hundredths(125000, 50000), 118800);   // 11.8750 -> 11.88
  EXPECT_EQ(discounted_to_hundredths(123400, 50000), 117200);   // 11.7230 -> 11.72
  EXPECT_EQ(discounted_to_hundredths(-125000, 50000), -118800);  // halves away from zero
  // Minus 100 % would double the largest int64_t, so the result is empty, not a wrapped number.
  EXPECT_FALSE(discounted_to_hundredths(INT64_MAX, -1'000'000).has_value());
}

}  // namespace
