// Pens and brushes by value, cached per task and selected into the context painting goes to.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

struct PWS;

namespace screen {

inline constexpr COLORREF hollow_colour = 0x010101;  // RGB(1, 1, 1): no fill

// Selects a solid pen of the colour and width into `draw_dc` (and, when that is the window's
// context, into the back buffer and the overlay); width 0 selects a vertical hatch brush instead.
// Answers the object selected.
OMBRIX_EXPORT gdi_handle want_pen(COLORREF colour, uint16_t width);

// Selects a brush as `want_pen` selects pens: RGB(1, 1, 1) is the hollow brush, -C an 8 x 8
// checker of C and White, anything else a solid brush.
OMBRIX_EXPORT gdi_handle want_brush(int32_t colour);

// Selects `object` into `draw_dc`, and when that is the window's context into its companions too.
// Answers what it replaced in `draw_dc`.
gdi_handle select_with_companions(PWS& pws, gdi_handle object);

}  // namespace screen
