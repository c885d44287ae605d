// Translucent strokes and fills: an ARGB colour laid over what is there (OVER), without
// anti-aliasing, so that every pixel of the shape gets the same blend.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

constexpr uint32_t channel_mask = 0xFF;
// Repeats the byte in both halves of a 16-bit pixman channel: 255 * 257 = 65535, so full stays
// full and 0 stays 0.
constexpr uint16_t to_sixteen_bits = 0x101;

// The colour premultiplied by its alpha, each channel rounded, as a solid pixman source.
pixman_color_t premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24 & channel_mask;
  const auto scaled = [alpha](uint32_t channel) {
    // Adding 127 before the division rounds to the nearest value: a channel of 200 at alpha 128 is
    // (25600 + 127) / 255 = 100, stored as 25700.
    return static_cast<uint16_t>((channel * alpha + 127) / 255 * to_sixteen_bits);
  };
  return {scaled(argb >> 16 & channel_mask), scaled(argb >> 8 & channel_mask),
          scaled(argb & channel_mask), static_cast<uint16_t>(alpha * to_sixteen_bits)};
}

// Blends the boxes as one region. The handle and fault checks come before the test for an empty
// list, so a shape without pixels gives 1 only where those checks pass.
BOOL lay_over(std::string_view call, dc_handle dc, std::vector<pixman_box32_t>& boxes,
              uint32_t argb) {
  const auto target = find_context(dc);
  if (!target || fault_here(call, dc)) return 0;
  if (boxes.empty()) return 1;
  const std::scoped_lock guard(target->lock);
  const std::scoped_lock pixels_guard(target->pixels().pixels);
  region_value shape;
  shape.set_boxes(boxes.data(), static_cast<int>(boxes.size()));
  // The record takes the boxes before clipping and the colour before premultiplying.
  if (page_record* page = record_of(*target)) {
    std::vector<rectangle> parts;
    for (const pixman_box32_t& box : boxes) parts.push_back({box.x1, box.y1, box.x2, box.y2});
    keep_item(*page, target->drawable(), fill_of(std::move(parts), argb));
  }
  // Shape and colour are captured by value, so the callback refers to no local of this call.
  // Intersecting changes a region, and the captured one is const, hence the copy.
  paint_or_keep(*target, [shape, argb](context& on) {
    region_value area = shape;
    area.intersect(on.drawable());
    const pixman_color_t colour = premultiplied(argb);
    const image_ptr source(pixman_image_create_solid_fill(&colour));
    const image_ptr destination = wrap(on.pixels());
    int count = 0;
    const pixman_box32_t* parts = pixman_region32_rectangles(area.get(), &count);
    for (int i = 0; i < count; ++i) {
      const pixman_box32_t& box = parts[i];
      pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, destination.get(), 0, 0, 0, 0,
                               box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    }
  });
  return 1;
}

}  // namespace

BOOL stroke_argb_line(dc_handle dc, int32_t width, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint32_t argb) {
  if (width < 1) width = 1;
  // For an even width the extra pixel lies before the line: at y 10, width 4 covers rows 8 to 11
  // and width 3 covers 9 to 11.
  const int32_t before = width / 2;
  std::vector<pixman_box32_t> boxes;
  if (y1 == y2) {
    boxes.push_back({std::min(x1, x2), y1 - before, std::max(x1, x2), y1 - before + width});
  } else if (x1 == x2) {
    boxes.push_back({x1 - before, std::min(y1, y2), x1 - before + width, std::max(y1, y2)});
  } else {
    // A slanted line: a span as wide as the pen across the major axis at each of its steps.
    const bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // Not 0 here, since both coordinates differ. Each step has its own column or row, so the spans
    // do not overlap.
    const int32_t steps = flat ? std::abs(x2 - x1) : std::abs(y2 - y1);
    for (int32_t step = 0; step < steps; ++step) {
      // The product is taken in 64 bits and the quotient truncated. From 0, 0 to 4, 2 the y values
      // are 0, 0, 1, 1, and the end point is not drawn.
      const int64_t x = x1 + int64_t{x2 - x1} * step / steps;
      const int64_t y = y1 + int64_t{y2 - y1} * step / steps;
      const auto at_x = static_cast<int32_t>(x), at_y = static_cast<int32_t>(y);
      boxes.push_back(flat ? pixman_box32_t{at_x, at_y - before, at_x + 1, at_y - before + width}
                           : pixman_box32_t{at_x - before, at_y, at_x - before + width, at_y + 1});
    }
  }
  return lay_over("stroke_argb_line", dc, boxes, argb);
}

BOOL fill_argb_rect(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint32_t argb) {
  std::vector<pixman_box32_t> boxes;
  // An empty size adds no box, yet the context is still checked.
  if (width > 0 && height > 0) boxes.push_back({x, y, x + width, y + height});
  return lay_over("fill_argb_rect", dc, boxes, argb);
}

}  // namespace gfx
