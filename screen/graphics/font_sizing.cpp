/*
 * Works out a font's height and width from a size number by two separate rules, one for the screen
 * and one for a device. The device rule chooses between a fixed pitch grid and the point size; the
 * point path then applies line pitch, character pitch, percentages and width class in that order.
 * Integer divisions truncate at each step, so reordering them changes the results. No state is
 * kept between calls.
 */
#include "screen/graphics/font_sizing.h"

#include <algorithm>

namespace screen {
namespace {

constexpr int32_t full = 100;
constexpr int32_t width_percent = 40;  // of the height: a font's usual width
constexpr int32_t points_per_inch = 72;
constexpr uint16_t pitch_size = 12;  // the size that asks for a pitch font
constexpr uint16_t normal_class = 5;
constexpr int32_t standard_lpi = 6, standard_cpi = 10;

// Characters per inch that the mode names; 0 for none.
int32_t mode_cpi(uint32_t mode) {
  // With several bits set the first match wins, so 12 goes before 15 and 17.
  if (mode & pitch_mode::cpi_12) return 12;
  if (mode & pitch_mode::cpi_15) return 15;
  if (mode & pitch_mode::cpi_17) return 17;
  return 0;
}

// Classes 1 to 4 give 40, 55, 70 and 85 percent of the width, 6 to 9 give 125, 150, 175 and 200; 5
// and values outside 1 to 9 leave it as it is.
int32_t class_width(int32_t width, uint16_t width_class) {
  if (width_class >= 1 && width_class <= 4) return width * (15 * width_class + 25) / full;
  if (width_class >= 6 && width_class <= 9) return width * (25 * width_class - 25) / full;
  return width;
}

font_size pitch_font(const print_pitch_settings& pitch, device_resolution dpi) {
  font_size made;
  if (pitch.mode & pitch_mode::lpi_8) {
    made.height = dpi.y / 8;
  } else if (pitch.mode & pitch_mode::lpi_10) {
    made.height = dpi.y / 10;
  } else {
    // Anything below 6 lines per inch, 0 included, counts as 6, which also keeps the divisor from
    // being zero.
    made.height =
        dpi.y / (pitch.lines_per_inch > standard_lpi ? pitch.lines_per_inch : standard_lpi);
  }
  if (const int32_t cpi = mode_cpi(pitch.mode)) {
    made.width = dpi.x / cpi;
  } else {
    const bool other = pitch.chars_per_inch != 0 && pitch.chars_per_inch != standard_cpi;
    made.width = dpi.x / (other ? pitch.chars_per_inch : standard_cpi);
  }
  return made;
}

font_size points_font(uint16_t size, const print_pitch_settings& pitch, device_resolution dpi,
                      print_classes classes) {
  font_size made;
  // Multiplying by 100 first keeps two decimals of the units per point: at 600 dpi, size 10 gives
  // 833 * 10 / 100 = 83, where 600 / 72 * 10 would give 80.
  made.height = (dpi.y * full / points_per_inch) * size / full;
  int32_t width = (dpi.x * full / points_per_inch) * size / (4 * full);
  if (pitch.mode & pitch_mode::lpi_8) {
    made.height = made.height * standard_lpi / 8;
  } else if (pitch.mode & pitch_mode::lpi_10) {
    made.height = made.height * standard_lpi / 10;
  } else if (pitch.lines_per_inch > standard_lpi) {
    made.height = made.height * standard_lpi / pitch.lines_per_inch;
  }
  if (const int32_t cpi = mode_cpi(pitch.mode)) {
    width = dpi.x / cpi;
  } else if (pitch.chars_per_inch != 0 && pitch.chars_per_inch != standard_cpi) {
    width = dpi.x * 8 / pitch.chars_per_inch / 10;
  } else {
    // The quarter-height width is raised to at least a 10 cpi cell: at 600 dpi, size 10, from 20
    // to 60.
    width = std::max(width, dpi.x / standard_cpi);
  }

  if (pitch.h_percent != 0 && pitch.h_percent != full) {
    // The percentage divides, so 200 halves the width.
    width = width * full / pitch.h_percent;
    if (width == 0) width = 2;
  } else if (pitch.h_percent == 0 && width > made.height * width_percent / full) {
    // Only an unset percentage caps the width; an explicit 100 leaves it uncapped. With height 83,
    // a width of 60 becomes 33.
    width = made.height * width_percent / full;
  }
  if (pitch.v_percent != 0 && pitch.v_percent != full) {
    made.height = made.height * full / pitch.v_percent;
    if (made.height == 0) made.height = 1;
  }

  const uint16_t width_class = classes.width == 0 ? normal_class : classes.width;
  made.width = class_width(width, width_class);
  made.weight_class = classes.width == 0 ? normal_class : classes.weight;
  return made;
}

}  // namespace

font_size screen_font_size(uint16_t size, const screen_scale& scale) {
  int32_t base = 0;
  if (size != 0) base = scale.zoom == 0 ? size - scale.size_offset : size * scale.zoom / full;
  base = std::max(base, 0);  // an offset larger than the size
  font_size made;
  made.width = base * width_percent / full;
  // A zero percentage selects a fixed height of 4, or width of 2, whatever the size.
  made.height = scale.v_percent != 0 ? base * scale.v_percent / full : 4;
  made.width = scale.h_percent != 0 ? made.width * scale.h_percent / full : 2;
  // The vertical scale is applied twice, as the rule has always been; it is 100 wherever it is set.
  if (scale.v_percent != 0) made.height = made.height * scale.v_percent / full;
  return made;
}

font_size device_font_size(uint16_t size, const print_pitch_settings& pitch,
                           device_resolution resolution, print_classes classes) {
  // Only the height is set here; the style bits of the mode are not passed on.
  if (pitch.mode & pitch_mode::sixth_inch) return {resolution.y / standard_lpi, 0, 0, 0};
  font_size made = (pitch.mode & pitch_mode::pitch_sized) && size == pitch_size
                       ? pitch_font(pitch, resolution)
                       : points_font(size, pitch, resolution, classes);
  made.style = pitch.mode & pitch_mode::style_bits;
  return made;
}

}  // namespace screen
