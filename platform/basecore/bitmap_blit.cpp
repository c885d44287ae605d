/*
 * Copies a block of 24-bit pixels into a temporary DIB section and paints that onto the context
 * with one colour left out, releasing what it made on each path.
 */
#include "platform/basecore/bitmap_blit.h"

#include <cstring>

#include "platform/gfx/gfx.h"

namespace basecore {

bool bitmap_blit(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                 const uint8_t* pixels, COLORREF transparent) {
  if (!pixels || width <= 0 || height <= 0 || dc == dc_handle::none) return false;
  gfx::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const dc_handle source = gfx::CreateCompatibleDC(dc);
  const gdi_handle section =
      gfx::CreateDIBSection(source, &info, gfx::DIB_RGB_COLORS, &bits, nullptr, 0);
  bool painted = false;
  if (source != dc_handle::none && section != gdi_handle::none && bits) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16. The copy
    // reads row * height bytes, so `pixels` must hold that many.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::memcpy(bits, pixels, row * height);
    const gdi_handle before = gfx::SelectObject(source, section);
    painted =
        gfx::TransparentBlt(dc, x, y, width, height, source, 0, 0, width, height, transparent) != 0;
    // A bitmap can't be deleted while it is selected into a context, so the earlier one goes back
    // first.
    gfx::SelectObject(source, before);
  }
  if (section != gdi_handle::none) gfx::DeleteObject(section);
  if (source != dc_handle::none) gfx::DeleteDC(source);
  return painted;
}

}  // namespace basecore
