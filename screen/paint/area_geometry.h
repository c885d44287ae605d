// The rectangle of one row of a display area, and the lighter shade of a colour that frames and
// separators are drawn with.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"
#include "common/prompt_item.h"

namespace screen {

// `rows` of `get_display_xywd`: the current prompt's rows, each row a whole cell.
inline constexpr uint16_t whole_cells = 0xFFFF;

// Fills `out` with the rectangle of row `row` of `area` divided into `rows` equal rows: x, y,
// width and height, the separator width in e1, 0 in e2, the side margins in e3 and e4, the centre
// in the offsets, and the area's font bytes. Rows 0 counts as 1; row 0 counts as 1 unless
// `row_zero_kept` is set. `flags` and `spare` are not used.
OMBRIX_EXPORT void get_display_xywd(uint32_t flags, uint32_t spare, const display_area* area,
                                    uint16_t rows, uint16_t row, display_area* out);

// Each of red, green and blue times 1.15, 255 from 223 upward.
constexpr COLORREF lighter_colour(COLORREF colour) {
  COLORREF out = colour & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = colour >> shift & 0xFF;
    out |= (channel >= 223 ? 255 : channel * 115 / 100) << shift;
  }
  return out;
}

// The separator width of an area: 2, 1 or 0 by its style bits.
uint16_t separator_width(const display_area& area);

}  // namespace screen
