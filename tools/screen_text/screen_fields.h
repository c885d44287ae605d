// The fields of a screen record that the text format has words for. A screen is a record of the
// dictionary file under the screen kind; occurrence n of a prompt field belongs to prompt n.
#pragma once

#include <cstdint>

#include "record/file_format.h"
#include "screen/prompt/screen_record.h"

namespace screen_text::fields {

// 16-bit header values.
inline constexpr int kind = record::definition::kind_value;
inline constexpr int variant = record::definition::variant_value;
inline constexpr int number = record::definition::number_value;
inline constexpr int flags = screen::screen_header::flags;
inline constexpr int start_prompt = screen::screen_header::start_prompt;
inline constexpr int header_width = screen::screen_header::width;
inline constexpr int64_t max_header_value = UINT16_MAX;

// Text fields of the screen as a whole.
inline constexpr int name = record::definition::name_field;
inline constexpr int first_list = screen::screen_field::screen_modules;  // the screen's function list, one entry per occurrence
inline constexpr int last_list = screen::screen_field::screen_whens;

// Text fields of a prompt. Every field from `first_prompt_field` on belongs to the prompts.
inline constexpr int first_prompt_field = 8;
inline constexpr int label = screen::screen_field::label_text;
inline constexpr int label_y = screen::screen_field::label_y;
inline constexpr int label_x = screen::screen_field::label_x;
inline constexpr int mask = screen::screen_field::mask;
inline constexpr int value_y = screen::screen_field::value_y;
inline constexpr int value_x = screen::screen_field::value_x;
inline constexpr int code = screen::screen_field::label_code;
inline constexpr int first_prompt_list = 24;  // the prompt's function list, items joined by 0xFE
inline constexpr int last_prompt_list = 28;
inline constexpr int default_value = screen::screen_field::default_value;
inline constexpr int group_leader = screen::screen_field::link_leader;
inline constexpr int attributes = screen::screen_field::attribute_word;
inline constexpr int rows = screen::screen_field::rows;
inline constexpr int page = screen::screen_field::page_number;
inline constexpr int label_width = screen::screen_field::label_width;
inline constexpr int label_height = screen::screen_field::label_width + 1;
inline constexpr int value_width = screen::screen_field::value_width;
inline constexpr int value_height = screen::screen_field::value_width + 1;

// The numbers that the words `label`, `value` and `rows` take.
inline constexpr int64_t max_area_number = UINT16_MAX;
inline constexpr int64_t max_rows = UINT16_MAX;

// The five items of a function-list entry lie in five fields, in this order.
inline constexpr int list_fields = last_list - first_list + 1;
static_assert(last_prompt_list - first_prompt_list + 1 == list_fields);

inline constexpr char list_item_separator = '\xFE';  // within one occurrence

}  // namespace screen_text::fields
