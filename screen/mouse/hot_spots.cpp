/*
 * Paints frames and row separators as filled rectangles one pixel thick. `hot_spot_onoff` checks
 * the prompt and area, then has `draw_once` paint into the current device context and, if that is
 * the window, again into the back buffer. Within one pass the old frame is cleared first,
 * separators follow, and the new frame goes on top, so the order must stay. A live
 * `area_copy_scope` on the same thread suppresses the second pass.
 */
#include "screen/mouse/hot_spots.h"

#include <algorithm>

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t hot_spot_onoff_id = 332;
constexpr int32_t least_side = 3;
constexpr uint32_t no_frame_bits = 0x100200;  // of `flag_word_2`
constexpr uint32_t frameless_area = 0x8000000;
constexpr uint32_t single_separator = 0xA00000, double_separator = 0x3000000;

// A counter, so that scopes can nest, and one for each thread, so that painting on one does not
// affect another.
thread_local int copies_painting = 0;

// Right and bottom ends are exclusive: `h(10, 20, 5, c)` fills x 10 to 19 at y 5. Empty or
// reversed boxes draw nothing.
struct pen {
  PWS& pws;
  void h(int32_t x1, int32_t x2, int32_t y, COLORREF colour) const { box(x1, y, x2, y + 1, colour); }
  void v(int32_t x, int32_t y1, int32_t y2, COLORREF colour) const { box(x, y1, x + 1, y2, colour); }
  void box(int32_t l, int32_t t, int32_t r, int32_t b, COLORREF colour) const {
    if (r <= l || b <= t) return;
    const rectangle area{l, t, r, b};
    gfx::FillRect(pws.draw_dc, &area, want_brush(static_cast<int32_t>(colour)));
  }
};

void draw_once(PWS& pws, uint32_t flags, const display_area& area, const display_style& style,
               const prompt_item& item, int16_t row, uint16_t lines) {
  // `second_style` includes the bit of `current`, so a current frame also takes the second value.
  const uint64_t chosen = area.style_values[(flags & hot_flag::second_style) ? 1 : 0];
  const bool framed = !pws.flag_word_2.has(no_frame_bits) &&
                      !(static_cast<uint32_t>(chosen) & frameless_area) && pws.cur_line != 0;
  const bool rows_mode = (flags & hot_flag::rows_mode) != 0;
  uint16_t rows = lines == 0 ? item.rows : lines == 0xFFFF ? 0 : lines;
  // At least one row is needed: the clamp below requires its upper bound not to be under 1.
  if (rows == 0) rows = 1;
  const bool same_row = row < 0;
  // Row -3 frames row 3 but leaves the lines around the other rows alone.
  int32_t framed_row = same_row ? -row : row;
  framed_row = std::clamp<int32_t>(framed_row, 1, rows);
  display_area cell{};
  get_display_xywd(flags, 0, &area, rows, rows_mode ? static_cast<uint16_t>(framed_row) : 1, &cell);
  const pen draw{pws};
  const int32_t left = area.x, top = area.y, right = area.x + area.width,
                bottom = area.y + area.height;
  // Compares addresses, so callers must pass the task's own style object; a copy would count as a
  // different style.
  const COLORREF plain = &style == &pws.style_value ? style[style_field::frame_b]
                                                    : style[style_field::plain];
  if (framed && (flags & hot_flag::several_rows)) {
    if (!rows_mode) {
      draw.h(left, right, top, plain);
      draw.v(left, top, bottom, plain);
      const int32_t low = (flags & hot_flag::current) || !area.e4 ? bottom : bottom - area.e2;
      draw.h(left, right, bottom - 1, lighter_colour(plain));
      draw.v(right - 1, top, low, lighter_colour(plain));
    } else if (!same_row) {
      // Clears the lines above and below each row, including the framed one, whose frame is drawn
      // again further down.
      for (uint16_t r = 1; r <= rows; ++r) {
        display_area other{};
        get_display_xywd(flags, 0, &area, rows, r, &other);
        draw.h(other.x, other.x + other.width, other.y - 1, plain);
        draw.h(other.x, other.x + other.width, other.y + other.height, plain);
      }
    }
  }
  if ((flags & hot_flag::several_rows) && !rows_mode && rows > 1) {
    const auto low = static_cast<uint32_t>(area.style_values[0] | area.style_values[1]);
    // Stops before the last row: three rows get separators under rows 1 and 2. They are drawn even
    // when no frame is.
    for (uint16_t r = 1; r < rows; ++r) {
      display_area above{};
      get_display_xywd(flags, 0, &area, rows, r, &above);
      const int32_t y = above.y + above.height;
      // A single separator takes precedence if bits of both kinds are set.
      if (low & single_separator) {
        draw.h(above.x, above.x + above.width, y, pws.style_value[9]);
      } else if (low & double_separator) {
        const bool swap = (low & 0x1000000) != 0;
        draw.h(above.x, above.x + above.width, y, style[swap ? 6 : 5]);
        draw.h(above.x, above.x + above.width, y + 1, style[swap ? 5 : 6]);
      }
    }
  }
  if (!framed) return;
  // A frame in the plain colour would not stand out, so it is skipped, except when that colour is
  // the first named one.
  if (style[style_field::plain] == style[style_field::frame] &&
      style[style_field::plain] != gbl().named_colours[0]) {
    return;
  }
  COLORREF colour = style[style_field::frame];
  if (item.attribute_word & attribute::display_only) {
    colour = style[style_field::frame_b] ? style[style_field::frame_b] : style[style_field::plain];
  } else if (&style == &pws.style_value_hot) {
    colour = style[style_field::plain];
  }
  if (rows_mode) {
    // The row's frame lies just outside the cell: for x 10 and width 50 the sides are at 9 and 60.
    // The extra 1 in the lines below fills the corners.
    const int32_t l = cell.x - 1, t = cell.y - 1, r = cell.x + cell.width,
                  b = cell.y + cell.height;
    draw.h(l, r + 1, t, colour);
    draw.h(l, r + 1, b, colour);
    draw.v(l, t, b + 1, colour);
    draw.v(r, t, b + 1, rows > 1 ? lighter_colour(colour) : colour);
    return;
  }
  const bool light_low = (static_cast<uint32_t>(area.style_values[0]) & 0x2) ||
                         (flags & hot_flag::several_rows);
  const COLORREF low = light_low ? lighter_colour(colour) : colour;
  draw.h(left, right, top, colour);
  draw.v(left, top, bottom, colour);
  draw.h(left, right, bottom - 1, low);
  draw.v(right - 1, top, bottom, low);
  // A frame that is not current gets a second bottom line, kept inside the two sides.
  if (!(flags & hot_flag::current)) draw.h(left + 1, right - 1, bottom - 2, low);
}

}  // namespace

area_copy_scope::area_copy_scope() { ++copies_painting; }
area_copy_scope::~area_copy_scope() { --copies_painting; }

void hot_spot_onoff(uint32_t flags, const display_area* area, const display_style* style,
                    uint16_t prompt, int16_t row, uint16_t lines) {
  const basecore::trace_scope trace(hot_spot_onoff_id);
  PWS* const pws = find_pws();
  if (!pws || !area || !style || prompt == 0 || prompt > pws->prompt_count) return;
  const prompt_item* const item = item_of(*pws, prompt);
  if (!item || has_flag(*pws, button_mode) || has_flag(*pws, no_hot_frames)) return;
  if (area->width <= least_side || area->height <= least_side) return;
  if (pws->draw_dc == dc_handle::none) return;
  draw_once(*pws, flags, *area, *style, *item, row, lines);
  // Painting outside the window, or one copy at a time, needs no repeat here.
  if (copies_painting == 0 && pws->draw_dc == pws->window_dc && pws->back_dc != dc_handle::none) {
    const dc_handle window = pws->draw_dc;
    // `pen` draws through `draw_dc`, so it is switched for the second pass and must be put back
    // afterwards.
    pws->draw_dc = pws->back_dc;
    draw_once(*pws, flags, *area, *style, *item, row, lines);
    pws->draw_dc = window;
  }
}

}  // namespace screen
