// The price of a document line from its item: the customer's special-price rows, the price code,
// the quantity breaks of the price table, the discounts, the sale price and the cost-based price.
//
// Every sales document prices its lines here, each with its named rule: a rule carries only what
// its document does differently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/record_layout.h"

namespace sales {

// How a discount (the special row's, then the customer's) leaves the price it reduces.
enum class discount_rounding : uint8_t {
  four_decimals,           // ten-thousandths, as the product gives them
  hundredths_when_whole,   // whole hundredths when the price was whole hundredths, else four decimals
  hundredths,              // always whole hundredths
};

// Which rows price a line from the item's costs when its price rows have no price.
enum class cost_rows : uint8_t {
  none,        // not priced from costs: a row without price prices the line 0
  first_two,   // the code row and the first later row of its code: the lower
  every_code,  // every row of the line's code: the lowest
};

// How a price from a cost under price flag 0x100 comes to whole hundredths.
enum class cost_cents : uint8_t {
  nearest,  // the cut product rounded to the nearest hundredth
  down,     // rounded down to whole hundredths
};

struct pricing_rule {
  std::string_view name;
  bool dated_special_rows;   // customer rows apply only inside their date windows
  bool sale_at_equal_price;  // a sale price equal to the price replaces it
  discount_rounding discounts = discount_rounding::four_decimals;
  bool rows_by_code = true;          // customer rows of kind 'C' and 'P' match by their code
  bool row_discounts = true;         // a customer row's discount applies
  bool breaks_of_code_only = false;  // only break rows of no code or the line's code are scanned
  // A row without price is priced from the item's costs and the row's factor, over these rows.
  // A break row without price then gives no price of its own, the price text is the price found
  // and a factor that is no number prices its row 0 with a notice.
  cost_rows costs = cost_rows::none;
  cost_cents cost_rounding = cost_cents::nearest;
  // A line without a price code takes row 1 as its code row and row 1's first character as its
  // code for this pricing (the line's own code is not changed).
  bool row_one_code = false;
  // The answer's `row_break` is in whole units, as the break scan compares them.
  bool break_in_units = false;
};

// The sales-invoice line.
inline constexpr pricing_rule invoice_line{"invoice_line", true, false};
// The point-of-sale line: special rows apply whatever the date, a sale price not above the price
// replaces it.
inline constexpr pricing_rule pos_line{"pos_line", false, true};
// The sales-order line: as the invoice line, but a discount keeps a price of whole hundredths in
// whole hundredths; a line without a code takes row 1's; rows without price are priced from
// costs, the lowest of every row of the line's code, rounded down to whole hundredths.
inline constexpr pricing_rule order_line{.name = "order_line",
                                         .dated_special_rows = true,
                                         .sale_at_equal_price = false,
                                         .discounts = discount_rounding::hundredths_when_whole,
                                         .costs = cost_rows::every_code,
                                         .cost_rounding = cost_cents::down,
                                         .row_one_code = true};
// The order-processing line (an open order's line priced in the list): customer rows by the item
// alone and without their discounts, breaks of the line's code only, discounts in hundredths.
inline constexpr pricing_rule processing_line{
    .name = "processing_line",
    .dated_special_rows = true,
    .sale_at_equal_price = false,
    .discounts = discount_rounding::hundredths,
    .rows_by_code = false,
    .row_discounts = false,
    .breaks_of_code_only = true};
// The quote line: as the invoice line, with discounts in whole hundredths; a line without a code
// takes row 1's; rows without price are priced from costs, the lower of two rows of one code.
inline constexpr pricing_rule quote_line{.name = "quote_line",
                                         .dated_special_rows = true,
                                         .sale_at_equal_price = false,
                                         .discounts = discount_rounding::hundredths,
                                         .costs = cost_rows::first_two,
                                         .row_one_code = true};
// The standard build's invoice line: as the invoice line, with prices from costs of the lower of
// two rows, row 1's code for a line without one, and its break in whole units.
inline constexpr pricing_rule standard_invoice_line{.name = "standard_invoice_line",
                                                     .dated_special_rows = true,
                                                     .sale_at_equal_price = false,
                                                     .costs = cost_rows::first_two,
                                                     .row_one_code = true,
                                                     .break_in_units = true};

struct price_request {
  const pricing_rule* rule;
  buf_block* item;                // the line's item
  dma item_address;               // its address, which the customer's item rows name
  buf_block* price_record;        // the category item under category pricing, else the item
  buf_block* customer;            // null: no special prices
  std::string_view line_code;     // the line's price code as typed; may be empty
  std::string_view default_code;  // the document's, for a line without one
  int64_t quantity;               // ordered, ten-thousandths; 0 counts as 1
  uint16_t date;                  // the document's day number
  int64_t customer_discount;      // millionths
  // The clerk is at the price-code prompt: the code typed stays, a special row does not set it.
  bool keep_typed_code = false;
};

struct price_answer {
  // Not empty: the item or its price table holds a text that is no price, break or date; the
  // message names the item and the row, and nothing else of the answer holds.
  std::string fault;
  int64_t price;           // after the adjustments, ten-thousandths
  int64_t table_price;     // the price row's, before them
  bool out_of_range;       // an adjustment did not fit; `price` is the table price
  int price_row;           // occurrences of the price table, from 1
  int factor_row;          // the code row, else the price row: its factor, tax and account
  // The break of a row taken for its break, else 0: stored form x 100 (ten-thousandths of a
  // unit); under prices from costs the whole units the scan compares.
  int64_t row_break;
  bool factor_row_priced;  // the factor row has a price text
  std::string price_text;  // the price row's text as stored (the whole field for an empty row)
  std::string line_code;   // the price code the line now has
  // The special marks: the applying customer row's price text and discount, and whether the row
  // set the line's price code.
  std::string special_price;
  int64_t special_discount;
  bool code_from_row;
  // Not empty: a text that keeps a row from being priced from costs (a factor that is no number);
  // that row derives 0 and the rest of the answer holds.
  std::string notice;
};

price_answer price_line_from_item(const price_request& request);

// The item's number and the quantity on hand: the sum of its stock rows, ten-thousandths. A row
// that is no number counts as 0.
int64_t quantity_on_hand(buf_block* item);

}  // namespace sales
