// Image objects of pictures: DIB sections of 24 or 32 bits, bottom-up, whose pixel rows the
// scaler reads and writes.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"
#include "platform/gfx/gfx.h"

namespace screen {

// A zeroed image; none when it cannot be made.
OMBRIX_EXPORT gdi_handle make_image(int32_t width, int32_t height, uint16_t bits);

// The image's size, depth, row pitch and pixels (null for an image without its own rows).
OMBRIX_EXPORT gfx::BITMAP image_shape(gdi_handle image);

// A copy of any bitmap as a 32-bit image.
gdi_handle image_copy(gdi_handle bitmap);

// Stretches the whole image into the rectangle of `dc`: alpha-blended when `blend`, else copied.
bool draw_image(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, gdi_handle image,
                bool blend, int stretch_mode = gfx::COLORONCOLOR);

}  // namespace screen
