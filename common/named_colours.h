// The colours that colour keywords name, entries 1 to 32 of `GBL::named_colours`.
#pragma once

#include <array>
#include <cstddef>

#include "common/display_types.h"

enum colour_entry : size_t {
  black = 1,
  dk_gray,
  gray,
  lt_gray,
  white,
  dk_blue,
  blue,
  i_blue,
  purple,
  violet,
  green,
  i_green,
  dk_red,
  red,
  i_red,
  ruby,
  brown,
  orange,
  yellow,
  lt_yellow,
  yellow_green,
  cyan,
  i_cyan,
  magenta,
  i_magenta,
  crystal,
  gold,
  dk_gold,
  copper,
  dk_copper,
  olive_entry,  // 31 and 32 have no name
  slate_entry,
};
inline constexpr size_t named_entries = 30;  // the entries that have a name

// The names of entries 1 to 30, in the order of the reverse look-up.
inline constexpr std::array<const char*, named_entries> colour_names{
    "Black",    "DkGray",  "Gray",   "LtGray",   "White",       "DkBlue",  "Blue",  "IBlue",
    "Purple",   "Violet",  "Green",  "IGreen",   "DkRed",       "Red",     "IRed",  "Ruby",
    "Brown",    "Orange",  "Yellow", "LtYellow", "YellowGreen", "Cyan",    "Icyan", "Magenta",
    "IMagenta", "Crystal", "Gold",   "DkGold",   "Copper",      "DkCopper"};

namespace detail {
constexpr COLORREF from_rgb(uint32_t rgb) {
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}
}  // namespace detail

// What the host puts into `named_colours` (written 0xRRGGBB, kept as COLORREF).
inline constexpr std::array<COLORREF, 32> standard_named_colours = [] {
  constexpr std::array<uint32_t, 32> rgb{
      0x000000, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x0000C0, 0x0000FF,
      0x800080, 0x8000FF, 0x008000, 0x00FF00, 0x800000, 0xC00000, 0xFF0000, 0xC00040,
      0x804000, 0xFF8000, 0xFFFF00, 0xFFFFC0, 0x9ACD32, 0x00C0C0, 0x00FFFF, 0xC000C0,
      0xFF00FF, 0xE0F0FF, 0xFFD700, 0xB8860B, 0xB87333, 0x8B4513, 0x808000, 0x6080A0};
  std::array<COLORREF, 32> colours{};
  for (size_t i = 0; i < rgb.size(); ++i) colours[i] = detail::from_rgb(rgb[i]);
  return colours;
}();
