// What fills and blits share: the brush as a source of pixels, and raster operations.
#pragma once

#include <optional>

#include "platform/gfx/objects.h"

namespace gfx {

// The pixels a brush lays down: one colour, or a tile repeated from the context's origin. A hatch
// in transparent mode has holes (alpha 0) where the background shows through.
struct pattern {
  bool solid = true;
  uint32_t pixel = 0;
  image32 tile;
  bool holes = false;

  uint32_t at(int32_t x, int32_t y) const;  // for raster operations, holes as the background
};

// None for the hollow brush.
std::optional<pattern> brush_pattern(const context& dc, const brush_object& brush);
std::optional<pattern> selected_pattern(const context& dc);

// Both draw on the context's buffer, whose lock the caller holds.
void paint_pattern(context& dc, const region_value& area, const pattern& brush);
// `source`, when given, lies with its pixel (0, 0) at `origin` of the destination.
void raster_op(context& dc, const region_value& area, uint32_t rop, const pattern* brush,
               image32* source, POINT origin);

inline bool uses_source(uint32_t rop) { return ((rop >> 2) ^ rop) & 0x330000; }
inline bool uses_pattern(uint32_t rop) { return ((rop >> 4) ^ rop) & 0x0F0000; }

// Lays `image` (premultiplied alpha) over the area, its pixel (0, 0) at `origin`, its alpha
// scaled by `constant_alpha` / 255.
void blend_image(context& dc, const region_value& area, image32& image, POINT origin,
                 uint8_t constant_alpha);

// The part `from` of `source` (black outside it) at width x height: the nearest pixel, or with
// HALFTONE the average of those it covers.
image32 stretch(const image32& source, const rectangle& from, int32_t width, int32_t height,
                int mode);

// Copies the pixels of `area` out of the buffer into a new image of the area's bounds.
image32 read_pixels(surface& pixels, const rectangle& area, bool with_alpha = false);

rectangle bounds(const region_value& area);

// A bitmap's pixels as rows of R, G, B bytes, top row first, for the picture files; none for an
// object that is not a bitmap.
struct rgb_picture {
  int32_t width, height;
  std::vector<uint8_t> rows;
};
std::optional<rgb_picture> rgb_rows(gdi_handle bitmap);

// Takes one lock, or two (the same one given twice counts once) in an order that cannot deadlock:
// the locks of two contexts, or of their buffers.
class lock_pair {
 public:
  lock_pair(std::mutex& first, std::mutex* second);
  ~lock_pair();
  lock_pair(const lock_pair&) = delete;
  lock_pair& operator=(const lock_pair&) = delete;

 private:
  std::mutex* first_;
  std::mutex* second_;
};

}  // namespace gfx
