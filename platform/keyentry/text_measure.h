// How wide a text is drawn with the task's fonts.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

namespace keyentry {

// Measuring flag: the width is taken for a second sample; it changes nothing else.
inline constexpr uint32_t measure_second = 0x10000;

// The width of `text` in the font selected into `draw_dc`; 0 without a context.
OMBRIX_EXPORT int32_t text_width(std::string_view text);

// The width of `text` in `face` at `size` with `style`, selected through the screen runtime's
// fonts (so it follows the font zoom). `mode` 1 measures in `draw_dc`.
OMBRIX_EXPORT int32_t text_width_font(int mode, std::string_view text, std::string_view face,
                                      uint32_t style, uint16_t size, uint32_t flags);

}  // namespace keyentry
