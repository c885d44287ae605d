// A screen button: made at run time by code, drawn like a prompt area with a centred caption, and
// found by the mouse as target 1000 + its slot. Records live on the work space's private heap.
#pragma once

#include <cstdint>

#include "common/prompt_item.h"

struct buf_block;

inline constexpr uint16_t max_buttons = 40;
inline constexpr uint16_t first_button_handle = 1000;
inline constexpr uint16_t last_button_handle = first_button_handle + max_buttons - 1;

// `button_record::flags`
namespace button_flag {
inline constexpr uint32_t list_button = 0x10;
inline constexpr uint32_t keep_rectangle = 0x100;
inline constexpr uint32_t rows_by_select = 0x200;  // hovered rows are painted by the choice list
inline constexpr uint32_t no_repaint = 0x400;      // `display_button` leaves it alone
inline constexpr uint32_t display_flag_4 = 0x1000;
inline constexpr uint32_t absolute_geometry = 0x8000;  // in a request only
}  // namespace button_flag

struct button_record {
  display_area area;
  uint16_t value;            // the caller's
  uint8_t level;             // `cur_level` when it was made; framed only on that level
  uint8_t hot_key_or_rows;   // a list button's row count (0 taken as 1)
  uint8_t shown_row;         // 1 at creation; a list button's row at its last repaint
  uint8_t state;             // of the last paint: 1 normal, 2 pressed, 3 the third state
  uint32_t flags;            // see `button_flag`
  buf_block* rect_entry;     // with `button_flag::keep_rectangle`
  buf_block* captions;       // text fields 1 to 3 at occurrence slot + 1: the states' captions
};
