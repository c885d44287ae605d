// The lines of the quote: filling a line from its item through the sales library's pricing at
// the quote's rule, its unit cost as the inventory would give it, kits, the line's extension and
// margin, and the quote's totals with its own margin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "quotes/work_block.h"
#include "sales/price_line.h"

namespace quotes {

inline constexpr int max_lines = 500;
inline constexpr uint16_t exit_emptied = 11;  // the line was removed or its prompt emptied
inline constexpr uint16_t exit_entered = 13;
inline constexpr std::string_view line_limit_message = "Quote can't have more than 500 lines";
inline constexpr std::string_view out_of_range_message = "Line amount is out of range";
inline constexpr int64_t margin_whole = 10'000;  // 100.00 % in hundredths of a percent

inline constexpr task_flag cost_only{&PWS::flag_word_1, 0x8};  // around a cost-only `invmod`
inline constexpr task_flag special_price_box{&PWS::flag_word_4, 0x2000000};

// Line codes (KT).
inline constexpr char kit_line = '1';
inline constexpr char priced_component = '2';    // the kit line has the price
inline constexpr char zero_component = '3';      // the kit line's price is zero
inline constexpr char unpriced_component = '4';  // the kit's price is the sum of its parts'
inline constexpr char kept_line = '5';           // not priced again from its item
char line_code(std::string_view kt);             // the first character; 0 for none

// The pricing rule of the quote's lines.
const sales::pricing_rule& quote_pricing_rule();

// A line's quantity in ten-thousandths: an empty, zero or negative quantity counts 1. None for a
// text that is no quantity, after a message naming the line.
std::optional<int64_t> line_quantity(const work_block& block, int line);

// Fills the current line (`cur_line`) from `item` (taken over and freed), or from the line's IN
// link when null: price, price code, description, kit price, unit cost, account and tax. False
// when nothing could be priced (a message was shown; the line stays as typed).
bool fill_line_from_item(PWS& task, int db, buf_block* item);

// The unit cost the line's quantity would leave its item at, asked of the inventory as a preview:
// nothing of the item or its serials, lots and locations changes, and `flag_word_1` is as before
// on every way out.
int64_t preview_unit_cost(PWS& task, const work_block& block, int line, int64_t price);

// The customer of the quote's name, or null.
unique_buf quote_customer(const work_block& block, int db);

// The extension LP and the margin PP of a line from its UP, UC and QO.
void extend_line(const work_block& block, int line);
// The margin PP alone.
void line_margin(const work_block& block, int line);

// The lines' totals into TP, ZW and GT. False when a sum does not fit or a line holds a text that
// is no number (the message is shown, the totals are left).
bool quote_totals(PWS& task, work_block& block);

// The grand total of a stored quote's lines at `rate`, as the screen's totals reckon it (a kit
// priced by its parts taxed by its own mark); none for a quote whose lines hold a text that is no
// number or whose sums do not fit.
std::optional<int64_t> stored_quote_total(buf_block* quote, int64_t rate);

// Every line prompt of the screen, in prompt order: what a line opened or removed must move.
std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block);

}  // namespace quotes
