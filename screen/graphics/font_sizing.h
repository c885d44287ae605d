// How big a font is made: the screen rule, which follows the zoom and the scale, and the device
// rule, which follows a printer's resolution and pitch settings.
#pragma once

#include <cstdint>

#include "common/pws.h"

namespace screen {

// `print_pitch_settings::mode`
namespace pitch_mode {
inline constexpr uint32_t style_bits = 0x7;  // bold, underline, italic
inline constexpr uint32_t pitch_sized = 0x10;
inline constexpr uint32_t cpi_12 = 0x20, cpi_15 = 0x40, cpi_17 = 0x80;
inline constexpr uint32_t lpi_8 = 0x200, lpi_10 = 0x400;
inline constexpr uint32_t sixth_inch = 0x1000;
}  // namespace pitch_mode

struct font_size {
  int32_t height = 0, width = 0;
  uint32_t style = 0;         // bits the rule adds
  uint16_t weight_class = 0;  // 0 to 9
};

struct screen_scale {
  uint16_t zoom, size_offset, h_percent, v_percent;
};

// The screen rule.
font_size screen_font_size(uint16_t size, const screen_scale& scale);

struct device_resolution {
  int32_t x, y;  // LOGPIXELSX and LOGPIXELSY
};
struct print_classes {
  uint16_t width, weight;  // 1 to 9, 5 normal
};

// The device rule. `classes` are the printer library's, used for sizes in points.
font_size device_font_size(uint16_t size, const print_pitch_settings& pitch,
                           device_resolution resolution, print_classes classes);

}  // namespace screen
