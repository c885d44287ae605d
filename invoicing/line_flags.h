// The work-space bits and codes that the line handlers test or set.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/task_flags.h"

namespace invoicing {

inline constexpr task_flag multi_currency{&PWS::flag_word_6, 0x400000};
inline constexpr task_flag quiet_messages{&PWS::flag_word_6, 0x800000};
inline constexpr task_flag cost_only{&PWS::flag_word_1, 0x8};         // around cost-only `invmod`
inline constexpr task_flag line_costing{&PWS::flag_word_7, 0x40000};  // around line filling's
inline constexpr task_flag special_price_box{&PWS::flag_word_4, 0x2000000};

// `lookup_result`: the next item entry fills the line again.
inline constexpr uint64_t refill_line = 0x1;

inline constexpr int max_lines = 500;
inline constexpr uint16_t exit_emptied = 11;
inline constexpr uint16_t exit_entered = 13;

// "STOP NEGATIVE INVENTORY" and the option bit of the same rule.
inline constexpr std::string_view stop_negative_setting = "STOP NEGATIVE INVENTORY";

// Line codes ("KT") are sets of code letters; "3" only marks a typed cost and is passed over where
// the kit codes are compared: "13" is a kit line.
inline constexpr uint32_t typed_cost_code = 1u << 3;
int kit_code(std::string_view line_code);  // the highest code but "3"; 0 for none
inline constexpr int kit_line = 1;
inline constexpr int priced_component = 2;
inline constexpr int unpriced_component = 4;

// A kit's own cost is not used: its parts carry the cost.
inline constexpr std::string_view kit_cost_notice =
    "Kit has a cost which will NOT be used.\xFE"
    "Cost of individual items will be used.";

// Terms paid at the sale: flags 0x1 (cash) and 0x8 (card) of the terms block.
inline constexpr uint32_t paid_at_sale_terms = 0x1 | 0x8;

}  // namespace invoicing
