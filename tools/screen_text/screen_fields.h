// The fields of a screen record that the text format has words for. A screen is a record of the
// dictionary file under the screen kind; occurrence n of a prompt field belongs to prompt n.
#pragma once

#include <cstdint>

#include "record/file_format.h"

namespace screen_text::fields {

// 16-bit header values.
inline constexpr int kind = record::definition::kind_value;
inline constexpr int variant = record::definition::variant_value;
inline constexpr int number = record::definition::number_value;
inline constexpr int flags = -8;
inline constexpr int start_prompt = -10;
inline constexpr int header_width = 2;
inline constexpr int64_t max_header_value = UINT16_MAX;

// Text fields of the screen as a whole.
inline constexpr int name = record::definition::name_field;
inline constexpr int first_list = 3;  // the screen's function list, one entry per occurrence
inline constexpr int last_list = 7;

// Text fields of a prompt. Every field from `first_prompt_field` on belongs to the prompts.
inline constexpr int first_prompt_field = 8;
inline constexpr int label = 8;
inline constexpr int label_y = 9;
inline constexpr int label_x = 10;
inline constexpr int mask = 13;
inline constexpr int value_y = 14;
inline constexpr int value_x = 15;
inline constexpr int code = 22;
inline constexpr int first_prompt_list = 24;  // the prompt's function list, items joined by 0xFE
inline constexpr int last_prompt_list = 28;
inline constexpr int default_value = 32;
inline constexpr int group_leader = 33;
inline constexpr int attributes = 34;
inline constexpr int rows = 36;
inline constexpr int page = 39;
inline constexpr int label_width = 48;
inline constexpr int label_height = 49;
inline constexpr int value_width = 60;
inline constexpr int value_height = 61;

// The numbers that the words `label`, `value` and `rows` take.
inline constexpr int64_t max_area_number = UINT16_MAX;
inline constexpr int64_t max_rows = UINT16_MAX;

// The five items of a function-list entry lie in five fields, in this order.
inline constexpr int list_fields = last_list - first_list + 1;
static_assert(last_prompt_list - first_prompt_list + 1 == list_fields);

inline constexpr char list_item_separator = '\xFE';  // within one occurrence

}  // namespace screen_text::fields
