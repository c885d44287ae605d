// Pixel buffers: compatible bitmaps, DIB sections, and single pixels.
#include <cstring>

#include "platform/gfx/page_record.h"
#include "platform/obxini/obxini.h"

namespace gfx {
namespace {

// This also keeps row arithmetic inside 32 bits: the widest row, 32768 pixels of 32 bits, is
// 1048576 bits or 131072 bytes.
constexpr int32_t largest_side = 1 << 15;
constexpr uint32_t colour_mask = 0xFFFFFF;
constexpr uint32_t palette_tag = 0x01000000, rgb_tag = 0x02000000;

// Rows are padded to whole 4-byte units. Three pixels of 24 bits are 72 bits; (72 + 31) / 32 gives
// 3 units, so 12 bytes and not 9.
int32_t padded_row(int32_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// The surface's pixel at (x, y), which must lie inside it.
uint8_t* pixel_at(surface& pixels, int32_t x, int32_t y) {
  // The stride is negative for a bottom-up surface, so a growing y then walks back through memory.
  // The row offset is widened before it is multiplied, since a tall, wide surface can pass the
  // range of 32 bits.
  return pixels.top + static_cast<ptrdiff_t>(y) * pixels.stride + x * (pixels.bits / 8);
}

}  // namespace

// `with_alpha` has no effect at 24 bits, where a pixel has no fourth byte to hold alpha.
pixman_format_code_t surface::format(bool with_alpha) const {
  if (bits == 24) return PIXMAN_r8g8b8;  // B, G, R in memory
  return with_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
}

// The image borrows the surface's memory and does not copy it, so the surface must outlive the
// image.
image_ptr wrap(surface& pixels, bool with_alpha) {
  make_pixels(pixels);  // a page's, should a reader not have asked for them
  return image_ptr(pixman_image_create_bits(pixels.format(with_alpha), pixels.width, pixels.height,
                                            reinterpret_cast<uint32_t*>(pixels.top),
                                            pixels.stride));
}

// Borrows `data` as well: the image must be gone before this object is, or before its pixels are
// reallocated.
image_ptr image32::wrap(bool with_alpha) {
  return image_ptr(pixman_image_create_bits(with_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, width,
                                            height, data.data(), width * 4));
}

// Null for a size or depth outside the limits. Without memory only the shape is set, and
// `make_pixels` must run before the pixels are used.
std::shared_ptr<surface> make_surface(int32_t width, int32_t height, int bits, bool bottom_up,
                                      bool with_memory) {
  if (width <= 0 || height <= 0 || width > largest_side || height > largest_side) return nullptr;
  if (bits != 24 && bits != 32) return nullptr;
  auto made = std::make_shared<surface>();
  made->width = width;
  made->height = height;
  made->bits = bits;
  const int32_t row = padded_row(width, bits);
  made->stride = bottom_up ? -row : row;
  if (!with_memory) return made;
  made->memory = std::make_unique<uint8_t[]>(static_cast<size_t>(row) * height);
  made->start = made->memory.get();
  // `start` is the lowest address and `top` the first visible row. With 3 rows of 12 bytes stored
  // bottom-up, `top` is `start` + 24 and the stride is -12.
  made->top = bottom_up ? made->start + static_cast<size_t>(row) * (height - 1) : made->start;
  return made;
}

// A COLORREF keeps red in its low byte and a pixel keeps it in bits 16 to 23, so 0x563412 becomes
// 0x123456. A palette index is looked up first; the top byte of other colours is dropped.
uint32_t to_pixel(COLORREF colour) {
  if ((colour & ~colour_mask) == palette_tag) colour = obxini::palette_entry(colour & 0xFF);
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

COLORREF to_colorref(uint32_t pixel) {
  return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}

// Multiplying by 0x101 repeats the byte, so 0 stays 0, 0x80 becomes 0x8080 and 0xFF reaches the
// full 0xFFFF.
pixman_color_t to_pixman(uint32_t pixel, uint8_t alpha) {
  const auto wide = [](uint32_t byte) { return static_cast<uint16_t>((byte & 0xFF) * 0x101); };
  return {wide(pixel >> 16), wide(pixel >> 8), wide(pixel), wide(alpha)};
}

void fill_region(context& dc, const region_value& area, uint32_t pixel) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
  // Leaving before `wrap` spares a page from having its pixels made for an empty fill.
  if (count == 0) return;
  const pixman_color_t colour = to_pixman(pixel);
  const image_ptr target = wrap(dc.pixels());
  pixman_image_fill_boxes(PIXMAN_OP_SRC, target.get(), &colour, count, boxes);
}

gdi_handle CreateCompatibleBitmap(dc_handle, int32_t width, int32_t height) {
  if (fault_here("CreateCompatibleBitmap", dc_handle::none)) return gdi_handle::none;
  auto pixels = make_surface(width, height, 32, false);
  return pixels ? add_object({std::move(pixels)}) : gdi_handle::none;
}

gdi_handle CreateDIBSection(dc_handle, const BITMAPINFO* info, uint32_t usage, void** bits, void*,
                            uint32_t) {
  // Cleared before any check, so the caller finds null after every failure.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || fault_here("CreateDIBSection", dc_handle::none)) {
    return gdi_handle::none;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // INT32_MIN is refused because it has no positive counterpart for `std::abs` below. Longer
  // headers pass, but only the fields of the basic one are read.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
      (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) ||
      header.biHeight == 0 || header.biHeight == INT32_MIN) {
    return gdi_handle::none;
  }
  const bool bottom_up = header.biHeight > 0;
  auto pixels =
      make_surface(header.biWidth, std::abs(header.biHeight), header.biBitCount, bottom_up);
  if (!pixels) return gdi_handle::none;
  pixels->dib = true;
  // The caller gets the lowest address, which for a bottom-up section is the last visible row. It
  // must be read before `pixels` is moved away.
  if (bits) *bits = pixels->start;
  return add_object({std::move(pixels)});
}

// Runs `use` on the context, both locked, when the pixel at (x, y) lies inside the buffer and the
// clip; else CLR_INVALID.
template <typename Use>
COLORREF at_pixel(dc_handle dc, int32_t x, int32_t y, Use use) {
  const auto target = find_context(dc);
  if (!target) return CLR_INVALID;
  // The context is locked before its buffer, the same order as in the other calls that take both.
  const std::scoped_lock guard(target->lock);
  if (!target->drawable().contains(x, y)) return CLR_INVALID;
  const std::scoped_lock pixels_guard(target->pixels().pixels);
  return use(*target);
}

COLORREF GetPixel(dc_handle dc, int32_t x, int32_t y) {
  return at_pixel(dc, x, y, [&](context& target) {
    surface& pixels = target.pixels();
    make_pixels(pixels);
    const uint8_t* at = pixel_at(pixels, x, y);
    return RGB(at[2], at[1], at[0]);
  });
}

COLORREF SetPixel(dc_handle dc, int32_t x, int32_t y, COLORREF colour) {
  return at_pixel(dc, x, y, [&](context& target) {
    const uint32_t pixel = to_pixel(colour);
    // A page also records the pixel as a fill one pixel wide and high; the right and bottom edges
    // are exclusive.
    if (page_record* page = record_of(target)) {
      keep_item(*page, target.drawable(), fill_of({{x, y, x + 1, y + 1}}, pixel | opaque_pixel));
    }
    // The values are captured by copy and the context is passed in, so the painting does not
    // depend on this call's locals.
    paint_or_keep(target, [x, y, pixel](context& on) {
      uint8_t* at = pixel_at(on.pixels(), x, y);
      at[0] = pixel & 0xFF;
      at[1] = pixel >> 8 & 0xFF;
      at[2] = pixel >> 16 & 0xFF;
    });
    // The colour as stored, so a palette index comes back as the plain colour it stood for.
    return to_colorref(pixel);
  });
}

}  // namespace gfx
