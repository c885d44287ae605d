/*
 * Turns colour texts into COLORREF values and back, and lightens or darkens colours. trans_color
 * tries the numeric forms first and leaves the rest to keyword_colour, which looks only at letters
 * in fixed positions. Some keywords name fixed colours, while others read the current styles of
 * the global block or the calling task, so their result changes with the scheme. The high byte of
 * a result marks a palette index or an exact RGB value.
 */
#include "screen/graphics/colour_text.h"

#include <cstdio>
#include <string>

#include "common/find_pws.h"
#include "platform/basecore/int64.h"
#include "platform/obxini/obxini.h"
#include "platform/string/text.h"

namespace screen {
namespace {

constexpr uint16_t trans_color_id = 347;
constexpr size_t number_list_length = 59;  // characters read after "PAL(" or "RGB("
constexpr COLORREF pale_gray = 0xDCDCDC;

// Field n (1 to 16) of a style.
COLORREF field_of(const display_style& style, size_t n) { return style[n - 1]; }

// Whether `text` holds `expected` at position `from` (counting from 1).
bool holds(std::string_view text, size_t from, std::string_view expected) {
  return text.size() >= from - 1 + expected.size() &&
         text.substr(from - 1, expected.size()) == expected;
}

std::vector<int16_t> numbers_of(std::string_view list) {
  std::vector<int16_t> numbers;
  for (const std::string_view item : text::split(list.substr(0, number_list_length), ',')) {
    // Narrowing keeps the low 16 bits, so 65537 is stored as 1.
    numbers.push_back(static_cast<int16_t>(basecore::text_to_int64(item)));
  }
  return numbers;
}

// A missing number counts as 0, and a larger one keeps its low 8 bits: 300 gives 44.
uint8_t channel(const std::vector<int16_t>& numbers, size_t n) {
  return n < numbers.size() ? static_cast<uint8_t>(numbers[n]) : 0;
}

// Red goes in the lowest byte: 255, 128 and no third number give 0x0080FF.
COLORREF rgb_of(const std::vector<int16_t>& numbers, size_t first) {
  return channel(numbers, first) | channel(numbers, first + 1) << 8 |
         channel(numbers, first + 2) << 16;
}

COLORREF palette_colour(std::string_view list) {
  const std::vector<int16_t> numbers = numbers_of(list);
  const int16_t index = numbers.empty() ? 0 : numbers[0];
  // The cast to unsigned keeps a negative index out of the high byte: -1 gives 0x0100FFFF, not a
  // changed marker.
  const COLORREF indexed = palette_index_colour + static_cast<uint16_t>(index);
  // Fewer than four numbers name an index only. With all four, a display with palette_display 1
  // has the entry set and answers the index; others get the plain colour, so "PAL(5,10,20,30"
  // gives 0x1E140A.
  if (numbers.size() < 4) return indexed;
  if (gbl().palette_display == 1) {
    obxini::palette_set_entry(index, channel(numbers, 1), channel(numbers, 2), channel(numbers, 3));
    return indexed;
  }
  return rgb_of(numbers, 1);
}

COLORREF keyword_colour(const PWS& pws, std::string_view text) {
  const GBL& global = gbl();
  const std::string_view lead = text.substr(0, 2);
  const auto is = [&](std::string_view two) { return lead == two; };
  const auto at = [&](size_t from, std::string_view expected) {
    return holds(text, from, expected);
  };

  if (is("BA")) {
    if (at(5, "_M")) return field_of(global.style_bang_value, 4);
    if (at(5, "_F")) return field_of(global.style_bang_label, 1);
    if (at(5, "_C")) return field_of(global.style_bang_value, 2);
    return field_of(global.style_bang_label, 4);
  }
  if (is("BG")) {
    return at(3, "C") ? field_of(global.style_bang_label, 4) : field_of(global.style_bang_value, 4);
  }
  if (is("BU")) {
    if (at(7, "_P") || at(7, "_M")) return field_of(global.style_flag_label, 2);
    if (at(7, "_F")) return field_of(global.style_flag_label, 1);
    return field_of(global.style_flag_label, 4);
  }
  if (is("VE")) {
    if (at(7, "_P")) return field_of(global.style_caret_label, 2);
    if (at(7, "_M")) return field_of(global.style_veneer_mask, 2);
    if (at(7, "_F")) return field_of(global.style_caret_label, 1);
    return field_of(global.style_caret_label, 5);
  }
  if (is("MA")) return at(3, "SK") ? field_of(pws.style_value, 4) : named_colour(magenta);
  if (is("PA")) return at(5, "GRAY") ? pale_gray : field_of(pws.style_label, 4);
  if (is("PR")) return field_of(pws.style_label, 5);
  if (is("BL")) {
    if (at(3, "AC")) return named_colour(black);
    return named_colour(at(5, "GR") ? slate_entry : blue);
  }
  if (is("DK")) {
    if (at(3, "BL")) return named_colour(dk_blue);
    if (at(3, "RE")) return named_colour(dk_red);
    if (at(3, "CO")) return named_colour(dk_copper);
    if (at(3, "GO")) return named_colour(dk_gold);
    // Letters 5 and 6 are tested here: DKGRAY has GR in positions 3 and 4, fails the four tests
    // above and matches AY.
    return at(5, "AY") ? named_colour(dk_gray) : 0;
  }
  if (is("GR")) {
    if (at(3, "EE")) return named_colour(green);
    return at(3, "AY") ? named_colour(gray) : 0;
  }
  if (is("LT")) return named_colour(at(3, "YE") ? lt_yellow : lt_gray);
  if (is("YE")) return named_colour(at(7, "GR") ? yellow_green : yellow);

  struct plain_keyword {
    const char* lead;
    colour_entry entry;
  };
  // Two letters are enough here, as no pair occurs twice or is handled above. A new keyword
  // sharing a pair needs a test of its own before this table.
  static constexpr plain_keyword plain[]{
      {"BR", brown},  {"CO", copper},    {"CR", crystal},     {"CY", cyan},      {"GO", gold},
      {"IB", i_blue}, {"IC", i_cyan},    {"IG", i_green},     {"IM", i_magenta}, {"IR", i_red},
      {"IW", white},  {"IY", lt_yellow}, {"OL", olive_entry}, {"OR", orange},    {"PU", purple},
      {"RE", red},    {"RU", ruby},      {"VI", violet},      {"WH", white}};
  for (const plain_keyword& keyword : plain) {
    if (is(keyword.lead)) return named_colour(keyword.entry);
  }
  return named_colour(black);
}

}  // namespace

// Entries count from 1 and the array from 0, so an entry of 0 is not valid.
COLORREF named_colour(colour_entry entry) { return gbl().named_colours[entry - 1]; }

COLORREF trans_color(std::string_view text) {
  const basecore::trace_scope trace(trans_color_id);
  PWS* const pws = find_pws();
  if (text.starts_with('_')) text.remove_prefix(1);
  // Must come before the keywords, where the leading PA would be read as a style colour. The
  // numeric forms also work without a work space.
  if (text.starts_with("PAL(")) return palette_colour(text.substr(4));
  if (text.starts_with("RGB(")) return exact_rgb_colour + rgb_of(numbers_of(text.substr(4)), 0);
  if (!pws) return named_colour(black);
  return keyword_colour(*pws, text);
}

COLORREF rgb_adjust(COLORREF colour, int16_t percent) {
  COLORREF adjusted = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int x = colour >> shift & 0xFF;
    // Channel 100 becomes 100 + 155 * 50 / 100 = 177 at 50 percent and 50 at -50. Percentages from
    // -100 to 100 stay within 0 to 255; beyond that the mask wraps the value but protects the
    // neighbouring channels.
    const int moved = percent > 0 ? x + (255 - x) * percent / 100 : x * (100 + percent) / 100;
    adjusted |= static_cast<COLORREF>(moved & 0xFF) << shift;
  }
  return adjusted;
}

const char* colour_name(COLORREF colour) {
  find_pws();
  const auto& colours = gbl().named_colours;
  for (size_t n = 0; n < named_entries; ++n) {
    // The whole value is compared, high byte included, whereas the rgb text below shows the three
    // channels only.
    if (colours[n] == colour) return colour_names[n];
  }
  thread_local char name[40];
  std::snprintf(name, sizeof name, "rgb(%u,%u,%u)", colour & 0xFF, colour >> 8 & 0xFF,
                colour >> 16 & 0xFF);
  return name;
}

}  // namespace screen
