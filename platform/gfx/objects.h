// The objects behind the handles, and the table that hands them out. Private to the library.
#pragma once

#include <pixman.h>

#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx {

struct font_object;  // platform/gfx/font_face.h

// A pixman region as a value.
class region_value {
 public:
  region_value() { pixman_region32_init(&region_); }
  explicit region_value(const rectangle& box);
  region_value(const region_value& other);
  region_value& operator=(const region_value& other);
  ~region_value() { pixman_region32_fini(&region_); }

  pixman_region32_t* get() { return &region_; }
  const pixman_region32_t* get() const { return &region_; }
  bool empty() const { return !pixman_region32_not_empty(&region_); }
  void intersect(const region_value& other);
  void intersect(const rectangle& box);
  void subtract(const rectangle& box);
  void set_boxes(const pixman_box32_t* boxes, int count);  // the union of the boxes
  bool contains(int32_t x, int32_t y) const;
  int type() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION

 private:
  pixman_region32_t region_;
};

struct page_record;  // platform/gfx/page_record.h

// A pixel buffer: 32-bit 0x00RRGGBB, or a DIB section's 24 or 32 bits.
struct surface {
  int32_t width = 0, height = 0;
  int bits = 32;
  int32_t stride = 0;        // bytes from a row to the one below it; negative when bottom-up
  uint8_t* top = nullptr;    // the top row
  uint8_t* start = nullptr;  // the first byte, as a DIB's caller sees it
  std::unique_ptr<uint8_t[]> memory;
  bool dib = false;
  std::mutex pixels;  // taken by every call that reads or writes the pixels
  // A printer page's: what is drawn on it, in order. Its pixels (`memory`) are made only when
  // something reads them (`make_pixels`), and then kept up to date.
  std::shared_ptr<page_record> record;

  pixman_format_code_t format(bool with_alpha = false) const;
  size_t byte_size() const { return static_cast<size_t>(std::abs(stride)) * height; }
};

struct pixman_unref {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using image_ptr = std::unique_ptr<pixman_image_t, pixman_unref>;

// A pixman image over the surface's pixels, made for one call.
image_ptr wrap(surface& pixels, bool with_alpha = false);

// A 32-bit image of the library's own, top-down.
struct image32 {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> data;

  image32() = default;
  image32(int32_t w, int32_t h, uint32_t fill = 0)
      : width(w), height(h), data(static_cast<size_t>(w) * h, fill) {}
  uint32_t& at(int32_t x, int32_t y) { return data[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int32_t x, int32_t y) const { return data[static_cast<size_t>(y) * width + x]; }
  image_ptr wrap(bool with_alpha = false);
};

struct pen_object {
  int style;
  int width;
  COLORREF colour;
};

enum class brush_style { solid, hollow, hatch, pattern };

struct brush_object {
  brush_style style;
  COLORREF colour = 0;
  int hatch = 0;
  image32 pattern;  // 0x00RRGGBB
};

// A region object may be changed by one thread while another selects it: its value is read and
// written only through these two, under a lock of all regions.
struct region_object {
  region_value region;
};
region_value read_region(const region_object& object);
void write_region(region_object& object, const region_value& value);

using bitmap_object = std::shared_ptr<surface>;

// An enhanced metafile: its records as given, checked whole when it was made.
struct metafile_object {
  std::vector<uint8_t> bits;
};

struct gdi_object {
  std::variant<pen_object, brush_object, std::shared_ptr<font_object>, bitmap_object, region_object,
               metafile_object>
      value;
  int selections = 0;  // contexts that hold it; changes under the table's lock
  bool stock = false;
};

enum class context_kind { memory, surface, page };

// What a drawing call reads of its context besides its pixels. A call drawn on a page whose
// pixels are not made keeps a copy, to paint it later as it was drawn.
struct drawing_state {
  struct selection {
    gdi_handle handle{};
    std::shared_ptr<gdi_object> object;
  };
  selection pen, brush, font;
  std::optional<region_value> clip;
  int bk_mode = OPAQUE;
  COLORREF bk_colour = 0xFFFFFF;
  COLORREF text_colour = 0;
  int char_extra = 0;
  int stretch_mode = BLACKONWHITE;
  POINT position{0, 0};
};

// A device context. Its fields change under `lock`.
struct context : drawing_state {
  std::mutex lock;
  context_kind kind = context_kind::memory;
  selection bitmap;
  int dots_per_inch_x = screen_resolution, dots_per_inch_y = screen_resolution;
  gdi_handle owned_bitmap{};  // a page's buffer, deleted with the context

  surface& pixels() const { return *std::get<bitmap_object>(bitmap.object->value); }
  const pen_object& pen_value() const { return std::get<pen_object>(pen.object->value); }
  const brush_object& brush_value() const { return std::get<brush_object>(brush.object->value); }
  const font_object& font_value() const;
  // Where drawing may go: the buffer, within the clip.
  region_value drawable() const;
  region_value drawable(const rectangle& area) const;
};

// The handle table.
gdi_handle add_object(gdi_object object);
std::shared_ptr<gdi_object> find_object(gdi_handle handle);
std::shared_ptr<context> find_context(dc_handle dc);
dc_handle add_context(std::shared_ptr<context> dc);

// Replaces one selection of a context (whose lock the caller holds); false when `object` is gone
// or, `exclusive`, already selected elsewhere.
bool select_into(context::selection& slot, gdi_handle object, bool exclusive = false);

// A new buffer, zeroed; none when the size is out of range. Without `with_memory` its pixels are
// left to be made (a page's).
std::shared_ptr<surface> make_surface(int32_t width, int32_t height, int bits, bool bottom_up,
                                      bool with_memory = true);

// Colours.
uint32_t to_pixel(COLORREF colour);  // 0x00RRGGBB
COLORREF to_colorref(uint32_t pixel);
pixman_color_t to_pixman(uint32_t pixel, uint8_t alpha = 0xFF);

// Failure injection.
bool fault_here(std::string_view call, dc_handle dc);
bool caps_zeroed(dc_handle dc, int index);

// Fills the boxes of `area` on the context's buffer (whose lock the caller holds) with a colour.
void fill_region(context& dc, const region_value& area, uint32_t pixel);

}  // namespace gfx
