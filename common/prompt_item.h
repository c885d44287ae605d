// The prompt items of a screen: what the runtime builds from the screen record before the screen
// runs, so that painting, navigation and the prompt loop never parse the record again.
//
// Items live on the work space's private heap; `PWS::prompt_items[n]` is prompt n's. They are
// in-memory blocks only: their fields are reached by name, and pointers stand where the record
// keeps object-table entries.
#pragma once

#include <array>
#include <cstdint>

struct buf_block;
struct picture_record;

// The label or the value of a prompt. e1 and e2 are the top and bottom margins, e3 and e4 the left
// and right ones: the arrows of scroll bars and drop-down lists live there.
struct display_area {
  uint16_t x, y, width, height;
  uint16_t e1, e2;  // scaled vertically
  uint16_t e3, e4;  // scaled horizontally
  uint16_t offset_x, offset_y;
  uint32_t scroll_state;  // kept across a rebuild for scroll bars
  uint8_t font_size;      // pixels
  uint8_t font_index;     // into `PWS::font_names`
  std::array<uint64_t, 2> style_values;
  std::array<uint32_t, 2> style_words;
};

struct prompt_item {
  uint64_t attribute_word;
  uint16_t top_line;  // first line shown, on the first prompt of a group
  uint16_t area_width2;
  uint16_t rows;       // at least 1
  uint16_t max_lines;  // highest line; `no_line_limit` for none
  uint16_t link_leader;  // first prompt of the linked group; 0 for none
  uint16_t next_prompt;  // the prompt after this one going forward; 0 for the next number
  uint16_t item_word24, item_word26;
  std::array<picture_record*, 3> picture_handles;  // pictures 1 to 3, entries of the caches
  int16_t picture_x, picture_y;                    // where they are painted, scaled
  uint8_t page_state;   // see `page_state_*`
  uint8_t page_number;  // 0 all pages, `page_listed` the pages of field 39, else that page
  uint8_t fill_char;
  uint8_t prompt_style_byte;  // the work space's `cur_level` when the item was built
  uint8_t list_flags;
  std::array<buf_block*, 8> item_objects;  // blocks the painters attach
  display_area label_area, value_area;
};

inline constexpr uint16_t no_line_limit = 0xFFFF;
inline constexpr uint8_t page_state_undecided = 0;
inline constexpr uint8_t page_state_hidden = 1;
inline constexpr uint8_t page_state_shown = 255;
inline constexpr uint8_t page_listed = 255;

// `list_flags`
inline constexpr uint8_t event54_none = 0x1;

// Bits of `attribute_word`. Bits the runtime does not know are carried unchanged.
namespace attribute {
constexpr uint64_t high(uint32_t bits) { return uint64_t{bits} << 32; }

inline constexpr uint64_t display_only = 0x2;
inline constexpr uint64_t scroll_horizontal = 0x20;  // with `scroll_prompt`
inline constexpr uint64_t required = 0x40;
inline constexpr uint64_t date_prompt_bit = 0x80;
inline constexpr uint64_t no_stop = 0x4000;  // with `scroll_prompt`: a block scroll bar
inline constexpr uint64_t mouse_only = 0x8000;
inline constexpr uint64_t passed_over = 0x10000;
inline constexpr uint64_t hidden = 0x20000;
inline constexpr uint64_t multi_line = 0x40000;
inline constexpr uint64_t list_box_bit = 0x80000;
inline constexpr uint64_t two_decimals = 0x200000;
inline constexpr uint64_t three_decimals = 0x400000;
inline constexpr uint64_t four_decimals = 0x800000;
inline constexpr uint64_t no_default = 0x2000000;
inline constexpr uint64_t auto_list_box = list_box_bit | no_default;
inline constexpr uint64_t switched_off = 0x10000000;
inline constexpr uint64_t scroll_low = 0x80000000;
inline constexpr uint64_t scroll_high = high(0x2);
inline constexpr uint64_t scroll_prompt = scroll_low | scroll_high;
inline constexpr uint64_t protected_prompt = high(0x10);
inline constexpr uint64_t feature_keep = high(0x80);
inline constexpr uint64_t feature_first = high(0x100);  // 0x100 to 0x800: one of four
inline constexpr uint64_t feature_count = 4;
inline constexpr uint64_t feature_a = high(0x20000);
inline constexpr uint64_t feature_b = high(0x40000);
inline constexpr uint64_t navigation_skip = high(0x80000);  // while `flag_word_3` has 0x10000
inline constexpr uint64_t rows_follow_window = high(0x200000);

// The two scroll bars that a screen gets unless its header says otherwise.
inline constexpr uint64_t horizontal_bar = 0x80020020 | high(0x2);
inline constexpr uint64_t vertical_bar = 0x80024000 | high(0x2);

constexpr bool is_scroll_prompt(uint64_t word) { return (word & scroll_prompt) == scroll_prompt; }
constexpr bool is_horizontal_bar(uint64_t word) {
  return is_scroll_prompt(word) && (word & scroll_horizontal) != 0;
}
constexpr bool is_block_bar(uint64_t word) {
  return is_scroll_prompt(word) && (word & no_stop) != 0;
}
}  // namespace attribute

// Bit of a value area's style words: the rows follow the window height.
inline constexpr uint32_t style_rows_follow_window = 0x20000;
