/*
 * Maps each numbered element of a colour scheme to the style fields that hold its colour, and
 * works out the shades that go with it. The `rules` table drives both steps: store_element writes
 * the colour to the places in the element's rule, then derive_element reads it back from the first
 * place and fills shade fields of that same style. Elements 1 to 11 and 26 live in the PWS passed
 * in, while 12 to 25 live in styles reached through gbl(), so storing one of those changes state
 * outside `pws`.
 */
#include "screen/graphics/screen_elements.h"

#include <algorithm>
#include <initializer_list>

#include "common/find_pws.h"
#include "screen/graphics/colour_text.h"

namespace screen {

// The position in this list is the element number less one, and `rules` is read with the same
// index, so a name can only move together with its row there. "Scrollbar track" stands fourteenth,
// so it is element 14 and uses rules[13].
const std::array<std::string_view, element_count> screen_elements{"Display patch top",
                                                                  "Display patch bottom",
                                                                  "Prompt patch top",
                                                                  "Prompt patch bottom",
                                                                  "Display mask",
                                                                  "Prompt mask",
                                                                  "Display patch text",
                                                                  "Prompt patch text",
                                                                  "Display mask text",
                                                                  "Prompt mask text",
                                                                  "Mouse touchline",
                                                                  "Scrollbar button top",
                                                                  "Scrollbar button bottom",
                                                                  "Scrollbar track",
                                                                  "Button top",
                                                                  "Button bottom",
                                                                  "Button text",
                                                                  "Background border top",
                                                                  "Background border bottom",
                                                                  "Background center",
                                                                  "Background border text",
                                                                  "Background center text",
                                                                  "Veneer top",
                                                                  "Veneer bottom",
                                                                  "Veneer text",
                                                                  "Multiline separator"};

namespace {

enum class style_id : uint8_t {
  label,
  label_hot,
  value,
  value_hot,
  bang_label,
  bang_value,
  flag_label,
  scroll_label,
  caret_label,
  aux,
};

// Which shades an element derives, on the style of its first place.
enum class shades : uint8_t {
  none,
  lighter,   // 6 = +40, 8 = +30, 11 = +20
  darker,    // 7 = -40, 9 = -30, 12 = -20
  both,      // lighter and darker
  text,      // 5 = +25
  averaged,  // both, from the average of fields 3 and 2
};

struct place {
  style_id style;
  uint8_t field;  // 1 to 16
};

// Unused entries of `places` are zero-filled, and field 0 would make field_at index below the
// array, so a loop over them must stop at `place_count`.
struct element_rule {
  std::array<place, 3> places;  // where the colour is stored; the first is the element's own
  uint8_t place_count;
  shades derived;
};

using enum style_id;
// Elements sharing a style mostly fill different shade fields: in style label, element 1 fills 6,
// 8 and 11, element 2 fills 7, 9 and 12, and element 7 fills 5. The averaged pairs, 12 with 13 and
// 15 with 16, fill the same six fields, but from the same mean.
constexpr std::array<element_rule, element_count> rules{{
    {{{{label, 3}}}, 1, shades::lighter},
    {{{{label, 1}, {label, 2}, {value, 1}}}, 3, shades::darker},
    {{{{label_hot, 3}}}, 1, shades::lighter},
    {{{{label_hot, 1}, {label_hot, 2}, {value_hot, 1}}}, 3, shades::darker},
    {{{{value, 2}, {value, 13}}}, 2, shades::both},
    {{{{value_hot, 2}}}, 1, shades::both},
    {{{{label, 4}}}, 1, shades::text},
    {{{{label_hot, 4}}}, 1, shades::text},
    {{{{value, 4}}}, 1, shades::text},
    {{{{value_hot, 4}}}, 1, shades::text},
    {{{{value_hot, 3}}}, 1, shades::none},
    {{{{scroll_label, 3}}}, 1, shades::averaged},
    {{{{scroll_label, 2}}}, 1, shades::averaged},
    {{{{scroll_label, 1}}}, 1, shades::none},
    {{{{flag_label, 3}}}, 1, shades::averaged},
    {{{{flag_label, 1}, {flag_label, 2}}}, 2, shades::averaged},
    {{{{flag_label, 4}}}, 1, shades::text},
    {{{{bang_label, 3}, {aux, 1}}}, 2, shades::lighter},
    {{{{bang_label, 1}, {bang_label, 2}}}, 2, shades::darker},
    {{{{bang_value, 1}, {bang_value, 2}, {bang_value, 3}}}, 3, shades::both},
    {{{{bang_value, 4}}}, 1, shades::text},
    {{{{bang_label, 4}}}, 1, shades::text},
    {{{{caret_label, 3}}}, 1, shades::lighter},
    {{{{caret_label, 1}, {caret_label, 2}}}, 2, shades::darker},
    {{{{caret_label, 4}}}, 1, shades::text},
    {{{{value_hot, 10}, {value, 10}}}, 2, shades::none},
}};

constexpr int display_mask = 5;
constexpr uint8_t display_mask_second_frame = 14;

display_style& style_of(PWS& pws, style_id id) {
  GBL& global = gbl();
  switch (id) {
    case label: return pws.style_label;
    case label_hot: return pws.style_label_hot;
    case value: return pws.style_value;
    case value_hot: return pws.style_value_hot;
    case bang_label: return global.style_bang_label;
    case bang_value: return global.style_bang_value;
    case flag_label: return global.style_flag_label;
    case scroll_label: return global.style_scroll_label;
    case caret_label: return global.style_caret_label;
    case aux: return global.style_aux;
  }
  return global.style_aux;
}

// Field numbers count from 1 and the style array from 0, so field 3 is style[2]. The result is a
// live reference, used both to read and to overwrite.
uint32_t& field_at(PWS& pws, place where) { return style_of(pws, where.style)[where.field - 1]; }

struct shade {
  uint8_t field;
  int16_t percent;
};
constexpr shade lighter_shades[]{{6, 40}, {8, 30}, {11, 20}};
constexpr shade darker_shades[]{{7, -40}, {9, -30}, {12, -20}};

void apply(display_style& style, COLORREF colour, std::initializer_list<shade> list) {
  for (const shade s : list) style[s.field - 1] = rgb_adjust(colour, s.percent);
}
void apply_lighter(display_style& style, COLORREF colour) {
  for (const shade s : lighter_shades) style[s.field - 1] = rgb_adjust(colour, s.percent);
}
void apply_darker(display_style& style, COLORREF colour) {
  for (const shade s : darker_shades) style[s.field - 1] = rgb_adjust(colour, s.percent);
}

// Averages each 8-bit channel on its own, so that no carry runs into the next one, and rounds
// halves down: 0x102030 and 0x203041 give 0x182838. The top byte of the result is 0.
COLORREF average(COLORREF a, COLORREF b) {
  COLORREF mean = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    mean |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << shift;
  }
  return mean;
}

}  // namespace

int element_number(std::string_view name) {
  // Compares the whole name, case included. A caller has to catch the 0 for an unknown name,
  // because storing and deriving index `rules` with element - 1 unchecked.
  const auto found = std::ranges::find(screen_elements, name);
  return found == screen_elements.end() ? 0 : static_cast<int>(found - screen_elements.begin()) + 1;
}

COLORREF element_colour(const PWS& pws, int element) {
  return field_at(const_cast<PWS&>(pws), rules[element - 1].places[0]);
}

void derive_element(PWS& pws, int element, bool applied) {
  const element_rule& rule = rules[element - 1];
  display_style& style = style_of(pws, rule.places[0].style);
  // The stored value keeps its top byte; only this copy, used for the shades, is cut to the 24
  // colour bits.
  const COLORREF colour = element_colour(pws, element) & 0xFFFFFF;
  switch (rule.derived) {
    case shades::none: break;
    case shades::lighter: apply_lighter(style, colour); break;
    case shades::darker: apply_darker(style, colour); break;
    case shades::both:
      apply_lighter(style, colour);
      apply_darker(style, colour);
      break;
    case shades::text: apply(style, colour, {{5, 25}}); break;
    case shades::averaged: {
      // These are fields 3 and 2, the top and bottom colours, so changing either one moves the
      // shared shades. The other is taken as it stands now: when both are being set, the shades
      // settle with the second store.
      const COLORREF mean = average(style[2], style[1]);
      apply_lighter(style, mean);
      apply_darker(style, mean);
      break;
    }
  }
  // Field 14 is written only for a newly chosen colour, and then gets the same -20 shade that
  // apply_darker has just put in field 12. Otherwise it keeps its earlier value.
  if (element == display_mask && applied) {
    style[display_mask_second_frame - 1] = rgb_adjust(colour, -20);
  }
}

void store_element(PWS& pws, int element, COLORREF colour, bool applied) {
  const element_rule& rule = rules[element - 1];
  // Storing has to come first, since derive_element takes its colour from the style and is not
  // given `colour`.
  for (size_t n = 0; n < rule.place_count; ++n) field_at(pws, rule.places[n]) = colour;
  derive_element(pws, element, applied);
}

std::string_view element_name(int element) {
  return element >= 1 && element <= element_count ? screen_elements[element - 1] : "";
}

COLORREF current_element_colour(int element) {
  const PWS* const pws = find_pws();
  if (!pws || element < 1 || element > element_count) return 0;
  return element_colour(*pws, element);
}

}  // namespace screen
