/*
 * Draws lines, 3-D edges and translucent shapes for the calling task, and drops its hovered
 * picture. Solid lines go through fill_line, which paints with whatever brush is selected, while
 * the translucent ones carry their own ARGB colour. Both kinds reach their targets through
 * on_draw_contexts, which keeps the back buffer in step with the window. Without a work space the
 * functions return and do nothing.
 */
#include "screen/graphics/drawing.h"

#include <cstdlib>
#include <utility>

#include "common/buf_block.h"
#include "common/find_pws.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

constexpr uint16_t zap_bitmap_id = 336;
constexpr uint16_t v_3d_line_id = 337;
constexpr uint16_t h_3d_line_id = 338;
constexpr uint16_t draw_line_id = 339;

// Runs `draw` on `draw_dc`, and on the back buffer when `draw_dc` is the window's context.
template <typename Draw>
void on_draw_contexts(const PWS& pws, Draw draw) {
  // When draw_dc is the back buffer itself, the test below fails and the drawing is done once, not
  // twice.
  draw(pws.draw_dc);
  if (pws.draw_dc != dc_handle::none && pws.draw_dc == pws.window_dc &&
      pws.back_dc != dc_handle::none) {
    draw(pws.back_dc);
  }
}

void fill_line(const PWS& pws, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int32_t width = std::abs(x1 - x2), height = std::abs(y1 - y2);
  const int32_t left = std::min(x1, x2), top = std::min(y1, y2);
  on_draw_contexts(pws, [&](dc_handle dc) {
    // A zero extent is replaced by the thickness: (10,5) to (50,5) with thickness 2 fills 40 by 2
    // pixels from (10,5), and two equal points fill a square of that thickness. The far end is not
    // included.
    gfx::PatBlt(dc, left, top, width != 0 ? width : t, height != 0 ? height : t, gfx::PATCOPY);
  });
}

// The two lines of a 3-D edge; `dx` and `dy` move the second one.
void edge_3d(uint16_t trace_id, uint16_t raised, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
             int16_t dx, int16_t dy) {
  const basecore::trace_scope trace(trace_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  // Held across both lines, so each brush selection and the fill that depends on it stay under the
  // same lock.
  const dc_lock_scope lock(*pws);
  const bool up = (raised & raised_line) != 0;
  // Only the raised_line bit counts; it swaps the two shades, while the positions of the lines
  // stay the same.
  const uint32_t first = pws->style_label[up ? light_shade_index : dark_shade_index];
  const uint32_t second = pws->style_label[up ? dark_shade_index : light_shade_index];
  // Called for its effect: fill_line takes no colour, so the brush has to be selected before each
  // of the two fills.
  want_brush(static_cast<int32_t>(first));
  fill_line(*pws, 1, x1, y1, x2, y2);
  want_brush(static_cast<int32_t>(second));
  fill_line(*pws, 1, static_cast<int16_t>(x1 + dx), static_cast<int16_t>(y1 + dy),
            static_cast<int16_t>(x2 + dx), static_cast<int16_t>(y2 + dy));
}

}  // namespace

void draw_line(int16_t thickness, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const basecore::trace_scope trace(draw_line_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const dc_lock_scope lock(*pws);
  fill_line(*pws, thickness, x1, y1, x2, y2);
}

void v_3d_line(uint16_t raised, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  edge_3d(v_3d_line_id, raised, x1, y1, x2, y2, 1, 0);
}

void h_3d_line(uint16_t raised, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  edge_3d(h_3d_line_id, raised, x1, y1, x2, y2, 0, 1);
}

void draw_line_transparent(int16_t width, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint8_t opacity, COLORREF colour) {
  const basecore::trace_scope trace(draw_line_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const dc_lock_scope lock(*pws);
  const int32_t half = width / 2;
  int32_t dx = 0, dy = 0;
  // A slanted line is not moved, and two equal points count as horizontal. The half is rounded
  // down, so width 5 shifts the stroke by 2.
  if (y1 == y2) {
    dy = half;
  } else if (x1 == x2) {
    dx = half;
  }
  // Swaps red and blue on the way, since a COLORREF has red in its lowest byte and ARGB has blue
  // there.
  const uint32_t argb = argb_of(colour, opacity);
  on_draw_contexts(*pws, [&](dc_handle dc) {
    gfx::stroke_argb_line(dc, width, x1 + dx, y1 + dy, x2 + dx, y2 + dy, argb);
  });
}

void draw_rect_transparent(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t opacity,
                           COLORREF colour) {
  const basecore::trace_scope trace(draw_line_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const dc_lock_scope lock(*pws);
  const uint32_t argb = argb_of(colour, opacity);
  on_draw_contexts(*pws, [&](dc_handle dc) { gfx::fill_argb_rect(dc, x, y, width, height, argb); });
}

void zap_bitmap() {
  const basecore::trace_scope trace(zap_bitmap_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  // The field is emptied before the block is freed, so the work space does not hold a pointer to
  // freed memory. A block without the gdi_object flag is only forgotten here, not freed.
  if (buf_block* const area = std::exchange(pws->hot_picture_rect, nullptr)) {
    if (area->flags & buf_tags::gdi_object) basecore::buf_free(area);
  }
  // Reset even when there was no area block, so the prompt number does not outlive the picture.
  pws->hot_picture_prompt = 0;
}

}  // namespace screen
