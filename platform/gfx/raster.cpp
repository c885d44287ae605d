// Laying brushes and sources onto a buffer: pixman does the copies and the repeated tiles, and a
// raster operation that pixman has no rule for is worked out pixel by pixel.
#include "platform/gfx/paint.h"

namespace gfx {
namespace {

// The table of results sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
constexpr uint32_t rop_index(uint32_t rop) { return rop >> 16 & 0xFF; }

// The three-operand raster operation: bit n of `index` is the result for the pattern, source and
// destination bits (P, S, D) that spell n.
uint32_t apply_rop3(uint32_t index, uint32_t p, uint32_t s, uint32_t d) {
  // Each set bit of the index adds one AND term. For SRCAND the index is 0x88, bits 3 and 7: (~P &
  // S & D) | (P & S & D), which is S & D.
  uint32_t result = 0;
  for (uint32_t term = 0; term < 8; ++term) {
    if (!(index >> term & 1)) continue;
    result |= (term & 4 ? p : ~p) & (term & 2 ? s : ~s) & (term & 1 ? d : ~d);
  }
  // The complements above also set bits in the top byte, which is no colour, so it is cleared.
  return result & 0xFFFFFF;
}

// Draws the source through the boxes of the area. `origin` is where the source's pixel (0, 0)
// lands on the target: with origin.x 3, a box starting at x 5 reads from source column 2. The
// boxes of a pixman region do not overlap, so blending touches no pixel twice.
void composite_boxes(pixman_op_t op, pixman_image_t* source, surface& target,
                     const region_value& area, POINT origin) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
  const image_ptr destination = wrap(target);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& box = boxes[i];
    pixman_image_composite32(op, source, nullptr, destination.get(), box.x1 - origin.x,
                             box.y1 - origin.y, 0, 0, box.x1, box.y1, box.x2 - box.x1,
                             box.y2 - box.y1);
  }
}

}  // namespace

rectangle bounds(const region_value& area) {
  const pixman_box32_t* box = pixman_region32_extents(area.get());
  return {box->x1, box->y1, box->x2, box->y2};
}

image32 read_pixels(surface& pixels, const rectangle& area, bool with_alpha) {
  image32 out(area.right - area.left, area.bottom - area.top);
  if (out.width <= 0 || out.height <= 0) return out;
  const image_ptr source = wrap(pixels, with_alpha);
  const image_ptr copy = out.wrap(with_alpha);
  pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, copy.get(), area.left, area.top, 0,
                           0, 0, 0, out.width, out.height);
  return out;
}

void paint_pattern(context& dc, const region_value& area, const pattern& brush) {
  if (brush.solid) {
    fill_region(dc, area, brush.pixel);
    return;
  }
  // The wrapped image refers to this copy's pixels, so the copy is declared first and outlives it.
  image32 tile = brush.tile;
  const image_ptr source = tile.wrap(brush.holes);
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_NORMAL);
  // The tile's pixel (0, 0) lies at the origin: a source position equal to the destination's.
  composite_boxes(brush.holes ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, source.get(), dc.pixels(), area,
                  {0, 0});
}

// Combines pattern, source and destination within the area. The four cases in the switch need no
// read of the destination; other operations go through apply_rop3 for each pixel.
void raster_op(context& dc, const region_value& area, uint32_t rop, const pattern* brush,
               image32* source, POINT origin) {
  if (area.empty()) return;
  switch (rop) {
    case BLACKNESS: fill_region(dc, area, 0); return;
    case WHITENESS: fill_region(dc, area, 0xFFFFFF); return;
    case PATCOPY:
      if (brush) paint_pattern(dc, area, *brush);
      return;
    case SRCCOPY:
      if (source) {
        const image_ptr image = source->wrap();
        composite_boxes(PIXMAN_OP_SRC, image.get(), dc.pixels(), area, origin);
      }
      return;
    default: break;
  }
  // An operation that needs an absent operand draws nothing. An absent operand that it does not
  // need is passed as 0 below, which cannot change the result.
  if ((uses_pattern(rop) && !brush) || (uses_source(rop) && !source)) return;
  const rectangle box = bounds(area);
  // The copy serves as the destination operand and is then overwritten in place with the result.
  image32 result = read_pixels(dc.pixels(), box);
  for (int32_t y = 0; y < result.height; ++y) {
    for (int32_t x = 0; x < result.width; ++x) {
      const int32_t at_x = box.left + x, at_y = box.top + y;
      // The brush is looked up by target position, which keeps its tiles aligned with those of
      // paint_pattern; the source is shifted by its origin.
      const uint32_t p = brush ? brush->at(at_x, at_y) : 0;
      const uint32_t s = source ? source->at(at_x - origin.x, at_y - origin.y) : 0;
      result.at(x, y) = apply_rop3(rop_index(rop), p, s, result.at(x, y));
    }
  }
  const image_ptr image = result.wrap();
  // The copy spans the whole bounding box, but just the area's own boxes are written back, so
  // pixels in its gaps stay as they were.
  composite_boxes(PIXMAN_OP_SRC, image.get(), dc.pixels(), area, {box.left, box.top});
}

void blend_image(context& dc, const region_value& area, image32& image, POINT origin,
                 uint8_t constant_alpha) {
  const image_ptr source = image.wrap(true);
  // Multiplying by 0x101 widens 8 bits to 16 without loss at the ends: 0 stays 0, 128 becomes
  // 0x8080 and 255 becomes 0xFFFF.
  const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(constant_alpha * 0x101)};
  const image_ptr mask(pixman_image_create_solid_fill(&alpha));
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
  const image_ptr destination = wrap(dc.pixels());
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& box = boxes[i];
    // The mask scales the source's colour and alpha alike before OVER, so the source's colours
    // must already be multiplied by their alpha.
    pixman_image_composite32(PIXMAN_OP_OVER, source.get(), mask.get(), destination.get(),
                             box.x1 - origin.x, box.y1 - origin.y, 0, 0, box.x1, box.y1,
                             box.x2 - box.x1, box.y2 - box.y1);
  }
}

// When both names refer to one mutex, as when a buffer is drawn onto itself, the second is
// dropped, because a thread must not lock a std::mutex twice.
lock_pair::lock_pair(std::mutex& first, std::mutex* second)
    : first_(&first), second_(second != &first ? second : nullptr) {
  if (second_) {
    // std::lock avoids a deadlock when two threads take the same pair in opposite orders.
    std::lock(*first_, *second_);
  } else {
    first_->lock();
  }
}

lock_pair::~lock_pair() {
  first_->unlock();
  if (second_) second_->unlock();
}

}  // namespace gfx
