// Gradients laid row by row (or column by column): row y of h takes, in each 16-bit channel,
// (top x (h - y) + bottom x y) / h, and then its high byte. pixman's gradients sample pixel
// centres, so that row 0 would not have the top colour: the rule is kept here.
#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

uint32_t blend_channel(uint16_t first, uint16_t last, int64_t step, int64_t steps) {
  return static_cast<uint32_t>((first * (steps - step) + last * step) / steps) >> 8;
}

uint32_t blend(const TRIVERTEX& first, const TRIVERTEX& last, int64_t step, int64_t steps) {
  return blend_channel(first.Red, last.Red, step, steps) << 16 |
         blend_channel(first.Green, last.Green, step, steps) << 8 |
         blend_channel(first.Blue, last.Blue, step, steps);
}

rectangle box_of(const TRIVERTEX& a, const TRIVERTEX& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void fill_rect_gradient(context& dc, const TRIVERTEX& a, const TRIVERTEX& b, bool vertical) {
  const rectangle box = box_of(a, b);
  const int32_t steps = vertical ? box.bottom - box.top : box.right - box.left;
  if (steps <= 0 || box.left == box.right || box.top == box.bottom) return;
  // The colour of the upper (left) vertex is at the top (left).
  const bool a_first = vertical ? a.y <= b.y : a.x <= b.x;
  const TRIVERTEX& first = a_first ? a : b;
  const TRIVERTEX& last = a_first ? b : a;
  const region_value area = dc.drawable(box);
  for (int32_t step = 0; step < steps; ++step) {
    region_value band = area;
    band.intersect(vertical ? rectangle{box.left, box.top + step, box.right, box.top + step + 1}
                            : rectangle{box.left + step, box.top, box.left + step + 1, box.bottom});
    fill_region(dc, band, blend(first, last, step, steps));
  }
}

// On a page: a gradient whose end colours lie on the middles of the first and the last row (or
// column) that the pixels give them, and beyond.
void keep_rect_gradient(page_record& page, const context& dc, const TRIVERTEX& a,
                        const TRIVERTEX& b, bool vertical) {
  const rectangle box = box_of(a, b);
  if (box.left == box.right || box.top == box.bottom) return;
  const bool a_first = vertical ? a.y <= b.y : a.x <= b.x;
  const TRIVERTEX& first = a_first ? a : b;
  const TRIVERTEX& last = a_first ? b : a;
  page_fill fill{{box}, {}};
  page_paint& paint = fill.paint;
  paint.type = page_paint::kind::gradient;
  constexpr double middle = 0.5;
  paint.x0 = box.left + middle;
  paint.y0 = box.top + middle;
  paint.x1 = vertical ? paint.x0 : box.right + middle;
  paint.y1 = vertical ? box.bottom + middle : paint.y0;
  for (const auto& [to, from] : {std::pair{paint.from, &first}, std::pair{paint.to, &last}}) {
    to[0] = from->Red;
    to[1] = from->Green;
    to[2] = from->Blue;
  }
  keep_item(page, dc.drawable(), fill);
}

}  // namespace

BOOL GradientFill(dc_handle dc, const TRIVERTEX* vertices, uint32_t vertex_count, const void* mesh,
                  uint32_t mesh_count, uint32_t mode) {
  if (!vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) {
    return 0;
  }
  const auto target = find_context(dc);
  if (!target || fault_here("GradientFill", dc)) return 0;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (uint32_t i = 0; i < mesh_count; ++i) {
    if (rects[i].UpperLeft >= vertex_count || rects[i].LowerRight >= vertex_count) return 0;
  }
  const std::scoped_lock guard(target->lock);
  const std::scoped_lock pixels_guard(target->pixels().pixels);
  const bool vertical = mode == GRADIENT_FILL_RECT_V;
  for (uint32_t i = 0; i < mesh_count; ++i) {
    const TRIVERTEX a = vertices[rects[i].UpperLeft], b = vertices[rects[i].LowerRight];
    if (page_record* page = record_of(*target)) keep_rect_gradient(*page, *target, a, b, vertical);
    paint_or_keep(*target,
                  [a, b, vertical](context& on) { fill_rect_gradient(on, a, b, vertical); });
  }
  return 1;
}

}  // namespace gfx
