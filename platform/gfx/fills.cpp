// Fills, frames and lines.
#include <cstdlib>

#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

constexpr uint32_t black = 0, white = 0xFFFFFF;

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
    if (const auto paint = brush_pattern(target, *value)) lay_pattern(target, *area, *paint);
  });
}

BOOL PatBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
  if (uses_source(rop)) return 0;
  return drawing("PatBlt", dc, [&](context& target) {
    const auto paint = selected_pattern(target);
    if (!paint && uses_pattern(rop)) return;
    const rectangle box = ordered_box(x, y, width, height);
    if (rop == PATCOPY) return lay_pattern(target, box, *paint);
    if (rop == BLACKNESS || rop == WHITENESS) {
      return lay_colour(target, box, rop == BLACKNESS ? black : white);
    }
    const region_value area = target.drawable(box);
    paint_from_pixels(target, area, [&](context& on) {
      raster_op(on, area, rop, paint ? &*paint : nullptr, nullptr, {0, 0});
    });
  });
}

// The pen outline is drawn inside the rectangle, as wide as the pen; the brush fills what it
// encloses. With the null pen the fill takes the outline's place but one pixel less to the right
// and bottom. On a page the outline is a frame drawn along the middle of its width.
BOOL Rectangle(dc_handle dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return drawing("Rectangle", dc, [&](context& target) {
    const rectangle box{std::min(left, right), std::min(top, bottom), std::max(left, right),
                        std::max(top, bottom)};
    const pen_object pen = target.pen_value();
    const auto paint = selected_pattern(target);
    if (pen.style == PS_NULL) {
      if (paint) lay_pattern(target, {box.left, box.top, box.right - 1, box.bottom - 1}, *paint);
      return;
    }
    const int32_t w = pen.width;
    const rectangle inside{box.left + w, box.top + w, box.right - w, box.bottom - w};
    const bool framed = inside.left < inside.right && inside.top < inside.bottom;
    if (framed && paint) lay_pattern(target, inside, *paint);
    if (box.left >= box.right || box.top >= box.bottom) return;
    const uint32_t colour = to_pixel(pen.colour);
    if (page_record* page = record_of(target)) {
      if (framed) {
        const double half = w / 2.0;
        const double l = box.left + half, t = box.top + half;
        const double r = box.right - half, b = box.bottom - half;
        keep_item(*page, target.drawable(),
                  page_stroke{{{l, t}, {r, t}, {r, b}, {l, b}}, true, double(w), colour});
      } else {
        keep_item(*page, target.drawable(), fill_of({box}, colour | opaque_pixel));
      }
    }
    paint_or_keep(target, [box, inside, framed, colour](context& on) {
      region_value outline(box);
      if (framed) outline.subtract(inside);
      outline.intersect(on.drawable());
      fill_region(on, outline, colour);
    });
  });
}

// A line from the current position to (x, y), without its last point. Each point is a square as
// wide as the pen, centred on the line; on a page, a line with square ends through the middles of
// the first and the last square.
BOOL LineTo(dc_handle dc, int32_t x, int32_t y) {
  return drawing("LineTo", dc, [&](context& target) {
    const POINT from = target.position;
    target.position = {x, y};
    const pen_object pen = target.pen_value();
    if (pen.style == PS_NULL) return;
    const int32_t steps = std::max(std::abs(x - from.x), std::abs(y - from.y));
    if (steps == 0) return;
    const int32_t before = (pen.width - 1) / 2, after = pen.width - before;
    const uint32_t colour = to_pixel(pen.colour);
    if (page_record* page = record_of(target)) {
      const POINT last{from.x + line_offset(steps - 1, x - from.x, steps),
                       from.y + line_offset(steps - 1, y - from.y, steps)};
      if (last.x == from.x && last.y == from.y) {
        keep_item(*page, target.drawable(),
                  fill_of({{from.x - before, from.y - before, from.x + after, from.y + after}},
                          colour | opaque_pixel));
      } else {
        const double middle = pen.width / 2.0 - before;
        keep_item(
            *page, target.drawable(),
            page_stroke{{{from.x + middle, from.y + middle}, {last.x + middle, last.y + middle}},
                        false,
                        double(pen.width),
                        colour});
      }
    }
    paint_or_keep(target, [from, x, y, steps, before, after, colour](context& on) {
      std::vector<pixman_box32_t> points;
      for (int32_t step = 0; step < steps; ++step) {
        const int32_t at_x = from.x + line_offset(step, x - from.x, steps);
        const int32_t at_y = from.y + line_offset(step, y - from.y, steps);
        points.push_back({at_x - before, at_y - before, at_x + after, at_y + after});
      }
      region_value line;
      line.set_boxes(points.data(), static_cast<int>(points.size()));
      line.intersect(on.drawable());
      fill_region(on, line, colour);
    });
  });
}

}  // namespace gfx
