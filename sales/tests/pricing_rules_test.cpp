// One table of line prices through the one pricing core, a column for each document's rule. Equal
// cells show the rules share the core; a cell that differs is the rule's own difference.
#include <gtest/gtest.h>

#include <functional>

#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "sales/price_line.h"

namespace {

using namespace sales;

// The customer's 'I' rows below carry this same number; that is how they find the item.
constexpr dma item_t_address = 0x4000;
// The special rows and the sale window are judged against this day. A row whose last day is
// 03/14/2026 has therefore just ended.
const uint16_t document_date = text::text_to_date("03/15/2026");

// Item T: rows A 0 12.5000; A 10 11.0000; B 0 11.8000; B 5 10.5000 (breaks stored x 100).
unique_buf item_t() {
  unique_buf item(record::rctmp());
  record::rcclr(item.get());
  field::fld_put(item.get(), 1, 1, "T");
  // Stored in capitals, while some special rows below write "seed" and "herb": the match ignores
  // case.
  field::fld_put(item.get(), price_field::category, 1, "SEED");
  field::fld_put(item.get(), price_field::group_code, 1, "HERB");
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

struct special_row {
  const char *kind, *code;
  dma item;
  const char *first, *last, *price, *discount;
};

// Writes every column of a row at the same entry, counted from 1. The order of `rows` is the order
// of the entries, which the case with an ended row before an open one depends on.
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
    ++row;
  }
  return customer;
}

struct rule_case {
  const char* name;
  // Runs on the fresh item before pricing; a null function leaves item T as built.
  std::function<void(buf_block* item)> item_change;  // may be empty
  // An initializer_list only points at its rows. They last here because the cases are built in
  // place in one local array.
  std::initializer_list<special_row> rows;           // none: no customer
  const char* code;
  int64_t quantity;  // whole units
  int64_t customer_discount;
  int64_t invoice_price, order_price;  // ten-thousandths
};

void put_price(buf_block* item, int row, const char* price) {
  field::fld_put(item, price_field::prices, row, price);
}

TEST(PricingRules, OneCoreForEveryDocument) {
  // The window of 1 to 31 March holds the document date, and 10.0000 is below the 12.5000 of code
  // A.
  const auto sale = [](buf_block* item) {
    field::fld_put(item, price_field::sale_from, 1, "03/01/2026");
    field::fld_put(item, price_field::sale_to, 1, "03/31/2026");
    field::fld_put(item, price_field::sale_price, 1, "100000");
  };
  // The inner lambda is used after this one has returned, so it copies the pointer to the factor;
  // a reference would dangle.
  const auto cost_based = [](const char* factor) {
    return [factor](buf_block* item) {
      // The mark in `cost_b` makes the line price come from `cost`, although the row has a price:
      // 75000 / (1 - 0.25) = 100000. At a factor of 10,000 nothing can be derived and the row's
      // 125000 stays.
      field::fld_put_num(item, price_field::cost_b, price_field::wide, cost_based_mark);
      field::fld_put_num(item, price_field::cost, price_field::wide, 75000);
      // Only row 1 gets the factor, which is enough because the cases that use it price code A
      // below its break.
      field::fld_put(item, price_field::factor, 1, factor);
    };
  };
  // Code C has no row, so 12 units may take any row whose break is reached, and the lowest of the
  // four prices is 105000. On discounts the two rules part only when the price before discount is
  // in whole hundredths: 12.3400 less 5 % is 117230 on the invoice and 117200 on the order, but
  // 12.3456 less 5 % is 117283 on both.
  const rule_case cases[] = {
      {"item T, code A, below the break", nullptr, {}, "A", 9, 0, 125000, 125000},
      {"item T, code A, at the break of 10", nullptr, {}, "A", 10, 0, 110000, 110000},
      {"item T, code A, above the break", nullptr, {}, "A", 11, 0, 110000, 110000},
      {"item T, code B, at its break of 5", nullptr, {}, "B", 5, 0, 105000, 105000},
      {"item T, no code row: the lowest break reached", nullptr, {}, "C", 12, 0, 105000, 105000},
      {"a 'C' row by category, open", nullptr,
       {{"C", "seed", 0, "", "", "99000", ""}}, "A", 5, 0, 99000, 99000},
      {"a 'C' row that has ended, then an open 'P' row", nullptr,
       {{"C", "SEED", 0, "", "12/31/2025", "10000", ""}, {"P", "herb", 0, "", "", "98000", ""}},
       "A", 5, 0, 98000, 98000},
      {"an item row, open", nullptr,
       {{"I", "", item_t_address, "03/01/2026", "", "97000", ""}}, "A", 5, 0, 97000, 97000},
      {"an item row that has ended", nullptr,
       {{"I", "", item_t_address, "", "03/14/2026", "97000", ""}}, "A", 5, 0, 125000, 125000},
      // 12.5000 less 5 %: 11.8750, which the order keeps in whole hundredths.
      {"the customer's discount of 50,000 on whole hundredths", nullptr, {}, "A", 5, 50000, 118750,
       118800},
      {"a special row's discount of 50,000", nullptr,
       {{"I", "", item_t_address, "", "", "", "50000"}}, "A", 5, 0, 118750, 118800},
      {"a discount on a price of four decimals",
       [](buf_block* item) { put_price(item, 1, "123456"); }, {}, "A", 5, 50000, 117283, 117283},
      {"a discount of 12.3400: 11.7230", [](buf_block* item) { put_price(item, 1, "123400"); },
       {}, "A", 5, 50000, 117230, 117200},
      {"a sale price in its window", sale, {}, "A", 5, 0, 100000, 100000},
      {"cost_b all ones, factor 2,500", cost_based("2500"), {}, "A", 5, 0, 100000, 100000},
      {"cost_b all ones, factor 10,000 keeps the price", cost_based("10000"), {}, "A", 5, 0,
       125000, 125000},
  };
  // The order matters: `expected` below lists its prices in the same sequence, and the loop pairs
  // them by index.
  const pricing_rule* const rules[] = {&invoice_line, &order_line};
  for (const rule_case& each : cases) {
    // A new item for each case, since `item_change` would otherwise carry over into the next.
    const unique_buf item = item_t();
    if (each.item_change) each.item_change(item.get());
    // Without rows the request gets a null customer rather than an empty one.
    const unique_buf customer = each.rows.size() ? customer_with(each.rows) : nullptr;
    const int64_t expected[] = {each.invoice_price, each.order_price};
    for (size_t r = 0; r < std::size(rules); ++r) {
      // The item is its own price table here, and the quantity goes from whole units to
      // ten-thousandths on the way in.
      const price_answer answer = price_line_from_item(
          {rules[r], item.get(), item_t_address, item.get(), customer.get(), each.code, "",
           each.quantity * quantity_one, document_date, each.customer_discount});
      ASSERT_TRUE(answer.fault.empty()) << each.name << ": " << answer.fault;
      EXPECT_EQ(answer.price, expected[r]) << each.name << " (" << rules[r]->name << ")";
    }
  }
}

TEST(PricingRules, DiscountToHundredthsRoundsOnce) {
  EXPECT_EQ(discounted_to_hundredths(125000, 50000), 118800);   // 11.8750 -> 11.88
  EXPECT_EQ(discounted_to_hundredths(123400, 50000), 117200);   // 11.7230 -> 11.72
  EXPECT_EQ(discounted_to_hundredths(-125000, 50000), -118800);  // halves away from zero
  // A discount of -1,000,000 is -100 %, which doubles the price; twice INT64_MAX does not fit, so
  // there is no result.
  EXPECT_FALSE(discounted_to_hundredths(INT64_MAX, -1'000'000).has_value());
}

}  // namespace
