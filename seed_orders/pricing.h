// The prices of a seed order's lines and its totals, as every line handler runs them after a
// change to a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "platform/_glnzb/line_price.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// Whether a set of class codes (an item's text 36, a lot's text 18 or 113: codes of letters and
// digits separated by blanks, commas or other marks) holds the code, as a whole code.
bool class_has(std::string_view set, std::string_view code);
// The set with the code appended, separated by a comma, where it is missing.
std::string class_add(std::string_view set, std::string_view code);

// The lines of the current line's item (one price group) priced together for their summed
// quantity, where a line's price is still empty (every line at KEV).
void recompute_line(PWS& task, int db);

// The below-cost notice of the current line: once for a line, while its unit price is below its
// unit cost, until another line was warned.
void warn_below_cost(PWS& task, work_block& block);

// A lot's price data with the parent's fallback; a lot without any takes the item's when
// `item` has some. Empty when none reads.
glnzb::price_data price_data_of(int db, buf_block* lot, buf_block* item);

// The whole-order totals of the screen: "ZW", "GT", "TP" and "P1" from the lines.
struct order_totals {
  int64_t lines = 0;        // hundredths
  int64_t taxable = 0;      // hundredths
  int64_t value_added = 0;  // hundredths
  int64_t non_seed = 0;     // hundredths, of the mix components left out of its price
  int64_t pounds = 0;       // ten-thousandths
};

}  // namespace seed_orders
