// Bitmaps as PNG files, through libpng's simplified interface.
#include <png.h>

#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

constexpr int rgb_bytes = 3;

}  // namespace

// Copies the bitmap's pixels out as packed red, green and blue bytes, with no padding between
// rows. A handle that names nothing, or an object that is not a bitmap, gives nullopt.
std::optional<rgb_picture> rgb_rows(gdi_handle bitmap) {
  const auto object = find_object(bitmap);
  const auto* pixels = object ? std::get_if<bitmap_object>(&object->value) : nullptr;
  if (!pixels) return std::nullopt;
  surface& buffer = **pixels;
  image32 copy;
  {
    // The buffer stays locked just for the copy; the conversion below works on private data and
    // does not hold up drawing.
    const std::scoped_lock guard(buffer.pixels);
    make_pixels(buffer);
    copy = read_pixels(buffer, {0, 0, buffer.width, buffer.height});
  }
  rgb_picture out{copy.width, copy.height, std::vector<uint8_t>(copy.data.size() * rgb_bytes)};
  for (size_t i = 0; i < copy.data.size(); ++i) {
    // The shift binds tighter than the mask, so 0x00123456 gives the bytes 0x12, 0x34, 0x56.
    out.rows[rgb_bytes * i] = copy.data[i] >> 16 & 0xFF;
    out.rows[rgb_bytes * i + 1] = copy.data[i] >> 8 & 0xFF;
    out.rows[rgb_bytes * i + 2] = copy.data[i] & 0xFF;
  }
  return out;
}

// Returns an empty string on success, otherwise the reason for the failure.
std::string write_png(gdi_handle bitmap, const std::string& path) {
  const auto picture = rgb_rows(bitmap);
  if (!picture) return "not a bitmap";
  if (fault_here("write_png", dc_handle::none)) return "failed on purpose";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture->width);
  image.height = static_cast<png_uint_32>(picture->height);
  image.format = PNG_FORMAT_RGB;
  // The row stride is counted in components, which are bytes in this format, and a positive one
  // means the top row comes first.
  if (!png_image_write_to_file(&image, path.c_str(), 0, picture->rows.data(),
                               picture->width * rgb_bytes,
                               nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return why.empty() ? "cannot write " + path : why;
  }
  return "";
}

gdi_handle read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return gdi_handle::none;
  // Set after the begin call, which fills in the file's own format, and before the finish call,
  // which converts to this one.
  image.format = PNG_FORMAT_BGRA;  // the bytes of a 0xAARRGGBB word
  auto pixels = make_surface(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height),
                             32, false);
  if (!pixels) {
    png_image_free(&image);
    return gdi_handle::none;
  }
  if (!png_image_finish_read(&image, nullptr, pixels->start, pixels->stride, nullptr)) {
    png_image_free(&image);
    return gdi_handle::none;
  }
  return add_object({std::move(pixels)});
}

}  // namespace gfx
