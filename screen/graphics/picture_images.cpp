/*
 * Makes, measures, copies and draws bitmaps through temporary memory contexts. A copy is made by
 * creating a 32-bit image of the same size and blitting into it, which gives callers one pixel
 * layout whatever the source was. Each image is selected into a context only while a call runs,
 * since GDI lets a bitmap be in one context at a time.
 */
#include "screen/graphics/picture_images.h"

namespace screen {
namespace {

// A memory context with `image` selected for the length of a scope.
class image_context {
 public:
  explicit image_context(gdi_handle image) : dc_(gfx::CreateCompatibleDC(dc_handle::none)) {
    if (dc_ != dc_handle::none) before_ = gfx::SelectObject(dc_, image);
  }
  // The earlier object goes back first, so the image is free of the context before that is
  // deleted.
  ~image_context() {
    if (dc_ == dc_handle::none) return;
    if (before_ != gdi_handle::none) gfx::SelectObject(dc_, before_);
    gfx::DeleteDC(dc_);
  }
  image_context(const image_context&) = delete;
  image_context& operator=(const image_context&) = delete;
  // Answers none also when the context exists but the selection failed, so callers need one test
  // for both.
  dc_handle get() const { return before_ != gdi_handle::none ? dc_ : dc_handle::none; }

 private:
  dc_handle dc_;
  gdi_handle before_{};
};

}  // namespace

gdi_handle make_image(int32_t width, int32_t height, uint16_t bits) {
  gfx::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height makes the rows bottom-up.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  void* pixels = nullptr;
  return gfx::CreateDIBSection(dc_handle::none, &info, gfx::DIB_RGB_COLORS, &pixels, nullptr, 0);
}

gfx::BITMAP image_shape(gdi_handle image) {
  // Stays all zero when the handle is not a bitmap, so width, height and pixels then read as 0 and
  // null.
  gfx::BITMAP shape{};
  gfx::GetObjectA(image, sizeof shape, &shape);
  return shape;
}

gdi_handle image_copy(gdi_handle bitmap) {
  const gfx::BITMAP shape = image_shape(bitmap);
  const gdi_handle copy = make_image(shape.bmWidth, shape.bmHeight, 32);
  if (copy == gdi_handle::none) return copy;
  const image_context from(bitmap), to(copy);
  if (from.get() == dc_handle::none || to.get() == dc_handle::none ||
      !gfx::BitBlt(to.get(), 0, 0, shape.bmWidth, shape.bmHeight, from.get(), 0, 0, gfx::SRCCOPY)) {
    gfx::DeleteObject(copy);
    return gdi_handle::none;
  }
  return copy;
}

bool draw_image(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, gdi_handle image,
                bool blend, int stretch_mode) {
  const gfx::BITMAP shape = image_shape(image);
  const image_context source(image);
  if (source.get() == dc_handle::none || dc == dc_handle::none) return false;
  // The constant alpha of 255 leaves the blending to each pixel's own alpha. `stretch_mode` plays
  // no part on this path.
  if (blend) {
    return gfx::AlphaBlend(dc, x, y, width, height, source.get(), 0, 0, shape.bmWidth,
                           shape.bmHeight, {gfx::AC_SRC_OVER, 0, 255, gfx::AC_SRC_ALPHA}) != 0;
  }
  // The mode belongs to the caller's context, so it is put back after the stretch, whether or not
  // that succeeded.
  const int before = gfx::SetStretchBltMode(dc, stretch_mode);
  const bool drawn = gfx::StretchBlt(dc, x, y, width, height, source.get(), 0, 0, shape.bmWidth,
                                     shape.bmHeight, gfx::SRCCOPY) != 0;
  gfx::SetStretchBltMode(dc, before);
  return drawn;
}

}  // namespace screen
