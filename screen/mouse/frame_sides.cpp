/*
 * Picks the colour of a frame side from a table of bit tests and draws the side as a one-pixel
 * rectangle. draw_side fills it in draw_dc and leaves an object-table entry with the caller;
 * take_side copies the same pixels back from back_dc and releases the entry. The fill goes to
 * draw_dc alone, so a separate back buffer still holds the picture without the side.
 */
#include "screen/mouse/frame_sides.h"

#include <utility>

#include "platform/basecore/object_table.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/paint/area_painter.h"

namespace screen {
namespace {

struct side_test {
  uint32_t bits;
  size_t field;  // a colour of the style; `base` for the base colour
};
// Marks the base colour, so it must lie outside the colour indexes of a style.
constexpr size_t base = 99;

// Per side, tests 1 to 5 in order; tests 4 and 5 read the other style value.
constexpr std::array<std::array<side_test, 5>, side_count> side_tests = {{
    {{{0x20000, base},
      {0x220, style_field::line_1},
      {0x2000, style_field::line_2},
      {0x20000, style_field::patch},
      {0x22220, style_field::patch}}},
    {{{0x80000, base},
      {0x880, style_field::line_1},
      {0x8000, style_field::line_2},
      {0x80000, style_field::patch},
      {0x88880, style_field::patch}}},
    {{{0x40000, base},
      {0x440, style_field::line_2},
      {0x4000, style_field::line_1},
      {0x40000, style_field::patch},
      {0x44440, style_field::patch}}},
    {{{0x100000, base},
      {0x1100, style_field::line_2},
      {0x10000, style_field::line_1},
      {0x100000, style_field::patch},
      {0x111100, style_field::patch}}},
}};
constexpr int other_word_tests = 3;

}  // namespace

// The first test that hits decides. For the top side, 0x2000 in selected misses the first two
// tests, so tests = 2 gives false and tests = 3 gives line_2. On false, colour is left unchanged.
bool side_colour(frame_side side, uint32_t selected, uint32_t other, int tests,
                 const display_style& style, COLORREF base_colour, COLORREF& colour) {
  for (int t = 0; t < tests && t < 5; ++t) {
    const side_test& test = side_tests[side][t];
    const uint32_t word = t < other_word_tests ? selected : other;
    if ((word & test.bits) == 0) continue;
    colour = test.field == base ? base_colour : style[test.field];
    return true;
  }
  return false;
}

std::array<int16_t, 4> side_rectangle(const display_area& area, frame_side side) {
  const auto x = static_cast<int16_t>(area.x), y = static_cast<int16_t>(area.y);
  const auto w = static_cast<int16_t>(area.width), h = static_cast<int16_t>(area.height);
  switch (side) {
    case side_top: return {x, y, w, 1};
    case side_left: return {x, y, 1, h};
    // The last row inside the area: y 20 and height 30 give 49.
    case side_bottom: return {x, static_cast<int16_t>(y + h - 1), w, 1};
    default: return {static_cast<int16_t>(x + w - 1), y, 1, h};
  }
}

void paint_side(PWS& pws, const display_area& area, frame_side side, COLORREF colour) {
  if (pws.draw_dc == dc_handle::none || area.width == 0 || area.height == 0) return;
  const auto [x, y, w, h] = side_rectangle(area, side);
  // FillRect leaves out the right and bottom edges, so x + w fills exactly w pixels.
  const rectangle r{x, y, x + w, y + h};
  gfx::FillRect(pws.draw_dc, &r, want_brush(static_cast<int32_t>(colour)));
}

void draw_side(PWS& pws, const display_area& area, frame_side side, COLORREF colour,
               buf_block*& entry) {
  // The old side goes first, even when the new one is not drawn; entry is then null.
  take_side(pws, entry);
  if (pws.draw_dc == dc_handle::none || area.width == 0 || area.height == 0) return;
  paint_side(pws, area, side, colour);
  const auto [x, y, w, h] = side_rectangle(area, side);
  entry = basecore::object_op(basecore::make_area, nullptr, x, y, w, h);
}

void take_side(PWS& pws, buf_block*& entry) {
  if (!entry) return;
  const basecore::screen_area r = *reinterpret_cast<const basecore::screen_area*>(entry->data);
  // With a single context the copy would just bring back the drawn line, so the entry is released
  // without it.
  if (pws.draw_dc != dc_handle::none && pws.back_dc != dc_handle::none &&
      pws.draw_dc != pws.back_dc) {
    gfx::BitBlt(pws.draw_dc, r.x, r.y, r.width, r.height, pws.back_dc, r.x, r.y, gfx::SRCCOPY);
  }
  basecore::object_op(basecore::release_gdi_entry, std::exchange(entry, nullptr));
}

}  // namespace screen
