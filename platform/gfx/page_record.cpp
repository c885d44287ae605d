// Printer pages: what is drawn on them kept in order, and their pixels made only when read.
#include "platform/gfx/page_record.h"

#include <cstring>

namespace gfx {
namespace {

// Keeps a printer page in two forms: a list of items for writing it as a document, and pixels that
// exist only once something needs them. A drawing call adds its item to the record at once, then
// either paints or, while the buffer has no memory, queues a closure with a copy of the drawing
// state. `make_pixels` allocates the buffer and replays that queue in order, after which calls
// paint directly. Both forms are guarded by the buffer's lock, taken after the context's.
constexpr uint32_t opaque = 0xFF000000;
constexpr uint32_t colour_bits = 0xFFFFFF;
constexpr uint8_t white_byte = 0xFF;

std::shared_ptr<const page_image> image_of(const image32& image, bool alpha) {
  auto made = std::make_shared<page_image>();
  made->width = image.width;
  made->height = image.height;
  made->alpha = alpha;
  made->pixels = image.data;
  if (!alpha) {
    for (uint32_t& pixel : made->pixels) pixel &= colour_bits;
  }
  return made;
}

// Runs `use` on the page behind `dc` with its buffer locked; `otherwise` for any other context.
template <typename Result, typename Use>
Result with_page(dc_handle dc, Result otherwise, Use use) {
  // Declared before the guards, so the context outlives the unlocking of its own mutex.
  const auto target = find_context(dc);
  if (!target || target->kind != context_kind::page) return otherwise;
  const std::scoped_lock guard(target->lock);
  surface& pixels = target->pixels();
  const std::scoped_lock drawing(pixels.pixels);
  if (!pixels.record) return otherwise;
  return use(pixels, *pixels.record);
}

}  // namespace

page_record* record_of(const context& dc) { return dc.pixels().record.get(); }

void make_pixels(surface& pixels) {
  if (!pixels.record || pixels.memory) return;
  pixels.memory = std::make_unique_for_overwrite<uint8_t[]>(pixels.byte_size());
  pixels.start = pixels.top = pixels.memory.get();
  std::memset(pixels.start, white_byte, pixels.byte_size());
  // Taken out before the replay, so each queued call is painted once.
  const std::vector<page_record::pending_paint> pending = std::move(pixels.record->pending);
  pixels.record->pending.clear();
  // A selection of this buffer that owns nothing of it: the scratch contexts below live only
  // while the buffer does.
  const auto buffer =
      std::make_shared<gdi_object>(gdi_object{bitmap_object(std::shared_ptr<surface>(), &pixels)});
  for (const page_record::pending_paint& call : pending) {
    context scratch;
    // Only the `drawing_state` part is restored; the scratch context keeps its defaults for the
    // rest, so a queued closure may rely on nothing beyond that state and the buffer.
    static_cast<drawing_state&>(scratch) = call.state;
    scratch.bitmap.object = buffer;
    call.paint(scratch);
  }
}

void keep_item(page_record& page, const region_value& area,
               std::variant<page_fill, page_stroke, page_text, page_picture> what) {
  if (area.empty()) return;
  // Items drawn under an unchanged clip share one box list: ten fills in a row under the same clip
  // hold ten pointers to one vector.
  if (!page.last_clip || !pixman_region32_equal(page.last_area.get(), area.get())) {
    auto boxes = std::make_shared<std::vector<rectangle>>();
    int count = 0;
    const pixman_box32_t* parts = pixman_region32_rectangles(area.get(), &count);
    for (int i = 0; i < count; ++i) {
      boxes->push_back({parts[i].x1, parts[i].y1, parts[i].x2, parts[i].y2});
    }
    page.last_area = area;
    page.last_clip = std::move(boxes);
  }
  page.items.push_back({page.last_clip, std::move(what)});
}

page_fill fill_of(std::vector<rectangle> boxes, const pattern& brush) {
  if (brush.solid) return fill_of(std::move(boxes), brush.pixel | opaque);
  page_fill fill{std::move(boxes), {}};
  fill.paint.type = page_paint::kind::tile;
  // Without holes the top byte is cleared, so 0xFF123456 is kept as 0x00123456.
  fill.paint.tile = image_of(brush.tile, brush.holes);
  return fill;
}

page_fill fill_of(std::vector<rectangle> boxes, uint32_t argb) {
  page_fill fill{std::move(boxes), {}};
  fill.paint.argb = argb;
  return fill;
}

page_picture picture_of(const image32& image, bool alpha, const rectangle& to) {
  page_picture picture;
  picture.image = image_of(image, alpha);
  picture.to = to;
  return picture;
}

void lay_pattern(context& dc, const rectangle& box, const pattern& brush) {
  if (box.left >= box.right || box.top >= box.bottom) return;
  // The item's clip is the whole drawable area, not cut to `box`, so that successive fills can
  // share it.
  if (page_record* page = record_of(dc)) keep_item(*page, dc.drawable(), fill_of({box}, brush));
  // Captured by value because the closure may run long after this call returns; `on` is then a
  // scratch context, not `dc`.
  paint_or_keep(dc, [box, brush](context& on) { paint_pattern(on, on.drawable(box), brush); });
}

void lay_colour(context& dc, const rectangle& box, uint32_t pixel) {
  if (box.left >= box.right || box.top >= box.bottom) return;
  if (page_record* page = record_of(dc)) {
    keep_item(*page, dc.drawable(), fill_of({box}, pixel | opaque));
  }
  paint_or_keep(dc, [box, pixel](context& on) { fill_region(on, on.drawable(box), pixel); });
}

image32 image32_of(const page_image& image) {
  image32 out;
  out.width = image.width;
  out.height = image.height;
  // The `alpha` flag is not carried over, so the caller must remember how to read the top byte.
  out.data = image.pixels;
  return out;
}

std::optional<page_drawing> drawing_of_page(dc_handle dc) {
  return with_page(dc, std::optional<page_drawing>(), [](surface& pixels, page_record& page) {
    return std::optional(page_drawing{pixels.width, pixels.height, page.items});
  });
}

bool clear_page(dc_handle dc) {
  return with_page(dc, false, [](surface& pixels, page_record& page) {
    // Also drops calls still queued, so they cannot reappear when the pixels are next made.
    page = page_record{};
    pixels.memory.reset();
    pixels.start = pixels.top = nullptr;
    return true;
  });
}

bool page_pixels_made(dc_handle dc) {
  return with_page(dc, false,
                   [](surface& pixels, page_record&) { return pixels.memory != nullptr; });
}

}  // namespace gfx
