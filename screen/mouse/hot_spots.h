// The hot frame: the one-pixel frame that marks the prompt, row or button under the mouse or
// current, and the separators between the rows of a list area.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"
#include "common/prompt_item.h"

namespace screen {

// Flags of `hot_spot_onoff`.
namespace hot_flag {
inline constexpr uint32_t current = 0x8;       // the current prompt's frame
inline constexpr uint32_t no_big_clip = 0x20;  // not cut against the big prompt
inline constexpr uint32_t rows_mode = 0x40;    // frame one row
inline constexpr uint32_t second_style = 0x818;
inline constexpr uint32_t several_rows = 0x2000;  // separators, and clear the old frame first
}  // namespace hot_flag

// Draws the hot frame of `prompt`'s `area` with `style`: in rows mode around row `row` (negative:
// the same row, without clearing the rows beside it), else around the area. `lines` is the
// area's row count (0: the prompt's rows; 0xFFFF: 0). Nothing for an area 3 pixels wide or high or
// less, a prompt without an item, in button mode, or while hot frames are off.
OMBRIX_EXPORT void hot_spot_onoff(uint32_t flags, const display_area* area,
                                  const display_style* style, uint16_t prompt, int16_t row,
                                  uint16_t lines);

// Set while `DisplayPrompt` paints one copy, so that a frame drawn inside it is not repeated into
// the back buffer a second time.
struct area_copy_scope {
  area_copy_scope();
  ~area_copy_scope();
  area_copy_scope(const area_copy_scope&) = delete;
  area_copy_scope& operator=(const area_copy_scope&) = delete;
};

}  // namespace screen
