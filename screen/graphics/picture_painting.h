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

// Bits of the flags of `paint_bitmap`.
namespace paint_flag {
inline constexpr uint16_t device_rule = 0x3;      // both: the size is for the device
inline constexpr uint16_t natural_size = 0x4;     // its own scale, not the screen's
inline constexpr uint16_t scale_percents = 0x10;  // width and height are scale percents
}  // namespace paint_flag

// Paints the picture named by text at (x, y), at `width` x `height` or its display size. Answers
// the width painted, 0 when nothing was.
OMBRIX_EXPORT uint16_t paint_bitmap(const char* name, int16_t x, int16_t y, int32_t width,
                                    int32_t height, uint16_t flags);

// Paints a bitmap picture into the host's frame (the context of `frame_dcs`) at (x, y), at width
// x height. Answers the width when the picture was found, else 0.
OMBRIX_EXPORT uint16_t paint_frame_bitmap(const char* name, int16_t x, int16_t y, int32_t width,
                                          int32_t height);

// Paints a bitmap picture as the background of (x, y, width, height) of `draw_dc`, resolved at one
// pixel more each way. Answers width + 1, 0 when no bitmap could be made.
OMBRIX_EXPORT uint16_t paint_background_bitmap(const char* name, int16_t x, int16_t y,
                                               int32_t width, int32_t height);

// Enumerating a metafile into the window: plays each record, and after it the record of type
// 16414 with flags 1, which changes nothing. Answers 1: go on.
OMBRIX_EXPORT int paint_bitmap_callback(uint32_t type, uint32_t flags, uint32_t size,
                                        const uint8_t* data, void* player);

// Makes the picture's scaled image at width x height from its source image.
OMBRIX_EXPORT void scale_bitmap(picture_record* picture, uint32_t width, uint32_t height);

// The area-averaging scaler of `scale_bitmap` on raw rows of 3 or 4 bytes a pixel; the target is
// zeroed by the caller.
OMBRIX_EXPORT void shrink_pixels(const uint8_t* source, int32_t source_width, int32_t source_height,
                                 int32_t source_pitch, uint8_t* target, int32_t width,
                                 int32_t height, int32_t target_pitch, int bytes_per_pixel);

}  // namespace screen
