// The lines of the sales order: filling a line from its item through the sales library's pricing,
// kits, the line totals with their tax, and the unit-price texts of the UP prompt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "orders/work_block.h"
#include "platform/basecore/object_table.h"
#include "sales/price_line.h"

namespace orders {

inline constexpr int max_lines = 500;
inline constexpr uint16_t exit_emptied = 11;  // the line was removed or its prompt emptied
inline constexpr uint16_t exit_entered = 13;
inline constexpr std::string_view line_limit_message = "Order can't have more than 500 lines";
inline constexpr std::string_view out_of_range_message = "Line amount is out of range";

inline constexpr task_flag quiet_messages{&PWS::flag_word_6, 0x800000};
inline constexpr task_flag cost_only{&PWS::flag_word_1, 0x8};  // around a cost-only `invmod`
inline constexpr task_flag special_price_box{&PWS::flag_word_4, 0x2000000};

// Line codes (KT).
inline constexpr char kit_line = '1';
inline constexpr char priced_component = '2';   // the kit line has the price
inline constexpr char zero_component = '3';     // the kit line's price is zero
inline constexpr char unpriced_component = '4';  // the kit's price is the sum of its parts'
inline constexpr char kept_line = '5';          // not priced again from its item
char line_code(std::string_view kt);             // the first character; 0 for none

// The pricing rule of the order's lines. A build that prices orders by another rule names it here
// and nowhere else.
const sales::pricing_rule& order_pricing_rule();

// The line's quantity ordered in ten-thousandths; an empty or zero quantity counts 1. None for a
// text that is no quantity, after a message naming the line.
std::optional<int64_t> line_quantity(const work_block& block, int line);

// Fills the current line (`cur_line`) from `item` (taken over and freed), or from the line's IN
// link when null: price, price code, description, kit price, account and tax. False when nothing
// could be priced (a message was shown; the line stays as typed).
bool fill_line_from_item(PWS& task, int db, buf_block* item);

// The customer of the order's name, or null.
unique_buf order_customer(const work_block& block, int db);

// A unit-price text between the record's ten-thousandths and the screen's decimals.
std::string price_to_screen(const work_block& block, std::string_view stored);
std::string price_from_screen(const work_block& block, std::string_view shown);

// The extension XP of a line from its UP and QO.
void extend_line(const work_block& block, int line);

// The lines' totals into SU, SX and GT; the credit warning once per order. False when a sum does
// not fit (the message is shown, the totals are left).
bool order_totals(PWS& task, work_block& block);

// Every line prompt of the screen, in prompt order, with the links of the groups: what a line
// opened or removed must move.
std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block);

}  // namespace orders
