// Painting resolved pictures: the pictures of a prompt, scaled once to their display size.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "screen/graphics/picture_record.h"

namespace screen {

// Bits of the slot argument of `display_bitmap`.
namespace picture_slot {
inline constexpr uint16_t mask = 0xFFF;       // 1 to 3
inline constexpr uint16_t one_more = 0x1000;  // one pixel right and down
}  // namespace picture_slot

// Paints picture `slot` of the prompt (the next lower filled slot when that one is empty) at the
// label area inside its insets, moved by the picture's and the item's offsets. Drawing to the
// window is repeated into the back buffer.
OMBRIX_EXPORT void display_bitmap(uint16_t prompt, uint16_t slot);

// Makes the picture's scaled image at width x height from its source image.
OMBRIX_EXPORT void scale_bitmap(picture_record* picture, uint32_t width, uint32_t height);

// The area-averaging scaler of `scale_bitmap` on raw rows of 3 or 4 bytes a pixel; the target is
// zeroed by the caller.
OMBRIX_EXPORT void shrink_pixels(const uint8_t* source, int32_t source_width, int32_t source_height,
                                 int32_t source_pitch, uint8_t* target, int32_t width,
                                 int32_t height, int32_t target_pitch, int bytes_per_pixel);

}  // namespace screen
