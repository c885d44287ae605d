// The drawing a page keeps with its buffer, and how the drawing calls add to it. Private to the
// library.
#pragma once

#include <functional>
#include <utility>

#include "platform/gfx/page_drawing.h"
#include "platform/gfx/paint.h"

namespace gfx {

// Changed and read under the lock of the page's buffer.
struct page_record {
  std::vector<page_item> items;
  // The calls drawn while the pixels were not made, with what each read of its context, to be
  // painted when they are.
  struct pending_paint {
    drawing_state state;
    std::function<void(context&)> paint;
  };
  std::vector<pending_paint> pending;
  // The clip of the last item, shared by the items after it while it stays the same.
  region_value last_area;
  std::shared_ptr<const std::vector<rectangle>> last_clip;
};

// The record of the context's buffer: null unless the context is a page. The caller holds the
// buffer's lock.
page_record* record_of(const context& dc);

// Makes the buffer's pixels when it is a page whose pixels are not made: white, with every call
// kept painted on them in order. The caller holds the buffer's lock.
void make_pixels(surface& pixels);

// Keeps an item that draws within `area` (the page within the clip).
void keep_item(page_record& page, const region_value& area,
               std::variant<page_fill, page_stroke, page_text, page_picture> what);

// A fill of the boxes with the brush's pixels, or with one colour (0xAARRGGBB).
page_fill fill_of(std::vector<rectangle> boxes, const pattern& brush);
page_fill fill_of(std::vector<rectangle> boxes, uint32_t argb);
inline constexpr uint32_t opaque_pixel = 0xFF000000;
// The image (premultiplied when `alpha`) laid on `to`, unscaled when `to` has its size.
page_picture picture_of(const image32& image, bool alpha, const rectangle& to);
image32 image32_of(const page_image& image);

// Runs `paint` on the context (whose lock and buffer lock the caller holds) when it has pixels; on
// a page whose pixels are not made, keeps it with a copy of the context's state instead. `paint`
// must own what it captures.
template <typename Paint>
void paint_or_keep(context& dc, Paint&& paint) {
  surface& pixels = dc.pixels();
  if (pixels.record && !pixels.memory) {
    pixels.record->pending.push_back({static_cast<const drawing_state&>(dc),
                                      std::function<void(context&)>(std::forward<Paint>(paint))});
    return;
  }
  paint(dc);
}

// Fills the box (within the clip) with the brush's pixels, or with one colour (0x00RRGGBB): kept on
// a page, painted when there are pixels. The caller holds the context's and the buffer's locks.
void lay_pattern(context& dc, const rectangle& box, const pattern& brush);
void lay_colour(context& dc, const rectangle& box, uint32_t pixel);

// For a call that only the page's pixels can tell the outcome of (a raster operation that reads
// the page): on a page, makes the pixels, paints, and keeps what `area` then holds as a picture;
// elsewhere only paints.
template <typename Paint>
void paint_from_pixels(context& dc, const region_value& area, Paint&& paint) {
  surface& pixels = dc.pixels();
  make_pixels(pixels);
  paint(dc);
  if (!pixels.record || area.empty()) return;
  const rectangle box = bounds(area);
  keep_item(*pixels.record, area, picture_of(read_pixels(pixels, box), false, box));
}

}  // namespace gfx
