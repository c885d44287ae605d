// Copying a picture's pixel block onto a context.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

namespace basecore {

// Paints `width` x `height` 24-bit pixels at (x, y) of `dc`. `pixels` holds them as a DIB section
// of that size makes them: B, G, R, rows padded to 4 bytes, the bottom row first. Pixels of the
// colour `transparent` leave the context as it was. Answers whether it painted.
OMBRIX_EXPORT bool bitmap_blit(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                               const uint8_t* pixels, COLORREF transparent);

}  // namespace basecore
