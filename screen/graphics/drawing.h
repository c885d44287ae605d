// Small drawing services of the painters: solid lines as filled rectangles, raised and sunken
// 3-D lines, translucent lines and rectangles, and the reset of the hovered picture.
//
// Each draws into `draw_dc` and, when that is the window's context, into the back buffer as well,
// under the task's device-context lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

namespace screen {

// Where `style_label` holds the shades of 3-D edges: fields 6 (light) and 7 (dark), counted from
// 1, at these indexes.
inline constexpr size_t light_shade_index = 5;
inline constexpr size_t dark_shade_index = 6;

inline constexpr uint16_t raised_line = 0x1;  // `v_3d_line`, `h_3d_line`

// A rectangle filled with the selected brush: from the smaller x and y, |x1 - x2| wide (or
// `thickness` when that is 0) and |y1 - y2| high (or `thickness`). Select the colour with
// `want_brush` first.
OMBRIX_EXPORT void draw_line(int16_t thickness, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Two one-pixel lines: the light shade then the dark one when raised, the reverse when sunken;
// the second one pixel to the right (vertical) or lower (horizontal).
OMBRIX_EXPORT void v_3d_line(uint16_t raised, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
OMBRIX_EXPORT void h_3d_line(uint16_t raised, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// A translucent stroke of the colour at `opacity` (0 to 255). A horizontal line is moved down and
// a vertical one right by width / 2, so that the stroke lies beside the given coordinates.
OMBRIX_EXPORT void draw_line_transparent(int16_t width, int16_t x1, int16_t y1, int16_t x2,
                                         int16_t y2, uint8_t opacity, COLORREF colour);
OMBRIX_EXPORT void draw_rect_transparent(int32_t x, int32_t y, int32_t width, int32_t height,
                                         uint8_t opacity, COLORREF colour);

// Forgets the hovered picture: frees its area block when that holds a graphics object.
OMBRIX_EXPORT void zap_bitmap();

// ARGB of a COLORREF at an opacity.
constexpr uint32_t argb_of(COLORREF colour, uint8_t opacity) {
  return uint32_t{opacity} << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) |
         (colour >> 16 & 0xFF);
}

}  // namespace screen
