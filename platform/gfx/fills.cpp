// Fills, frames and lines.
#include <cstdlib>

#include "platform/gfx/paint.h"

namespace gfx {
namespace {

rectangle ordered_box(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
          std::max(y, y + height)};
}

// Runs `draw` with the context and its buffer locked; false when there is no such context or the
// call was made to fail.
template <typename Draw>
BOOL drawing(std::string_view call, dc_handle dc, Draw draw) {
  const auto target = find_context(dc);
  if (!target || fault_here(call, dc)) return 0;
  const std::scoped_lock guard(target->lock);
  const std::scoped_lock pixels_guard(target->pixels().pixels);
  draw(*target);
  return 1;
}

// How far the minor axis has moved after `step` of `steps`, halves rounded towards the start.
int32_t line_offset(int32_t step, int32_t distance, int32_t steps) {
  const int64_t moved = (2 * int64_t{step} * std::abs(distance) + steps - 1) / (2 * int64_t{steps});
  return static_cast<int32_t>(distance < 0 ? -moved : moved);
}

}  // namespace

int FillRect(dc_handle dc, const rectangle* area, gdi_handle brush) {
  const auto object = find_object(brush);
  const auto* value = object ? std::get_if<brush_object>(&object->value) : nullptr;
  if (!area || !value) return 0;
  return drawing("FillRect", dc, [&](context& target) {
    if (const auto paint = brush_pattern(target, *value)) {
      paint_pattern(target, target.drawable(*area), *paint);
    }
  });
}

BOOL PatBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
  if (uses_source(rop)) return 0;
  return drawing("PatBlt", dc, [&](context& target) {
    const auto paint = selected_pattern(target);
    if (!paint && uses_pattern(rop)) return;
    raster_op(target, target.drawable(ordered_box(x, y, width, height)), rop,
              paint ? &*paint : nullptr, nullptr, {0, 0});
  });
}

// The pen outline is drawn inside the rectangle, as wide as the pen; the brush fills what it
// encloses. With the null pen the fill takes the outline's place but one pixel less to the right
// and bottom.
BOOL Rectangle(dc_handle dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return drawing("Rectangle", dc, [&](context& target) {
    const rectangle box{std::min(left, right), std::min(top, bottom), std::max(left, right),
                        std::max(top, bottom)};
    const pen_object& pen = target.pen_value();
    const auto paint = selected_pattern(target);
    if (pen.style == PS_NULL) {
      if (paint) {
        paint_pattern(target, target.drawable({box.left, box.top, box.right - 1, box.bottom - 1}),
                      *paint);
      }
      return;
    }
    const int32_t w = pen.width;
    const rectangle inside{box.left + w, box.top + w, box.right - w, box.bottom - w};
    region_value outline(box);
    if (inside.left < inside.right && inside.top < inside.bottom) {
      outline.subtract(inside);
      if (paint) paint_pattern(target, target.drawable(inside), *paint);
    }
    outline.intersect(target.drawable());
    fill_region(target, outline, to_pixel(pen.colour));
  });
}

// A line from the current position to (x, y), without its last point. Each point is a square as
// wide as the pen, centred on the line.
BOOL LineTo(dc_handle dc, int32_t x, int32_t y) {
  return drawing("LineTo", dc, [&](context& target) {
    const POINT from = target.position;
    target.position = {x, y};
    const pen_object& pen = target.pen_value();
    if (pen.style == PS_NULL) return;
    const int32_t steps = std::max(std::abs(x - from.x), std::abs(y - from.y));
    const int32_t before = (pen.width - 1) / 2, after = pen.width - before;
    std::vector<pixman_box32_t> points;
    for (int32_t step = 0; step < steps; ++step) {
      const int32_t at_x = from.x + line_offset(step, x - from.x, steps);
      const int32_t at_y = from.y + line_offset(step, y - from.y, steps);
      points.push_back({at_x - before, at_y - before, at_x + after, at_y + after});
    }
    if (points.empty()) return;
    region_value line;
    line.set_boxes(points.data(), static_cast<int>(points.size()));
    line.intersect(target.drawable());
    fill_region(target, line, to_pixel(pen.colour));
  });
}

}  // namespace gfx
