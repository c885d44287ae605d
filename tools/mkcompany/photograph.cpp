// The demo company's photograph, drawn rather than shipped: a sky over a low sun and furrowed
// fields.
#include <algorithm>

#include "platform/gfx/gfx.h"
#include "tools/mkcompany/photograph.h"

namespace mkcompany {
namespace {

void band(dc_handle dc, int top, int bottom, int width, COLORREF upper, COLORREF lower) {
  // The vertex channels are 16 bits wide, so the 8-bit value moves into the high byte: 200 becomes
  // 51200.
  const auto c = [](uint8_t value) { return static_cast<uint16_t>(value << 8); };
  const gfx::TRIVERTEX vertices[]{
      {0, top, c(gfx::GetRValue(upper)), c(gfx::GetGValue(upper)), c(gfx::GetBValue(upper)), 0},
      {width, bottom, c(gfx::GetRValue(lower)), c(gfx::GetGValue(lower)),
       c(gfx::GetBValue(lower)), 0}};
  const gfx::GRADIENT_RECT mesh{0, 1};
  gfx::GradientFill(dc, vertices, 2, &mesh, 1, gfx::GRADIENT_FILL_RECT_V);
}

}  // namespace

std::vector<uint8_t> harvest_photograph(int width, int height) {
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, width, height);
  const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
  const gdi_handle before = gfx::SelectObject(dc, bitmap);
  const int horizon = height * 11 / 20;
  band(dc, 0, horizon, width, gfx::RGB(70, 130, 200), gfx::RGB(250, 210, 150));
  // The sun: rows of a disc, just above the horizon.
  const gdi_handle sun = gfx::CreateSolidBrush(gfx::RGB(255, 236, 170));
  const gdi_handle old_brush = gfx::SelectObject(dc, sun);
  const int radius = std::max(2, height / 8), centre_x = width * 2 / 3, centre_y = horizon - radius / 2;
  for (int dy = -radius; dy <= radius; ++dy) {
    // Finds the widest half-row still inside the circle: with radius 5 and dy 3, dx stops at 4 and
    // the row is 9 pixels wide.
    int dx = 0;
    while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius) ++dx;
    gfx::PatBlt(dc, centre_x - dx, centre_y + dy, 2 * dx + 1, 1, gfx::PATCOPY);
  }
  // A brush must be out of the context before it is deleted.
  gfx::SelectObject(dc, old_brush);
  gfx::DeleteObject(sun);
  // Painted after the sun, to cover the part of the disc below the horizon. At height 200 the
  // horizon is 110 and the disc reaches down to 98 + 25 = 123.
  band(dc, horizon, height, width, gfx::RGB(200, 160, 60), gfx::RGB(120, 80, 30));
  // Furrows: darker rows, closer together towards the horizon.
  const gdi_handle furrow = gfx::CreateSolidBrush(gfx::RGB(110, 70, 25));
  gfx::SelectObject(dc, furrow);
  // The rows lie 2, 4, 7 and 11 pixels below the horizon, and so on, each gap one larger. They are
  // one pixel thick until step reaches 8.
  for (int step = 2, y = horizon + 2; y < height; y += step, step += 1) {
    gfx::PatBlt(dc, 0, y, width, std::max(1, step / 4), gfx::PATCOPY);
  }
  gfx::SelectObject(dc, gfx::GetStockObject(gfx::WHITE_BRUSH));
  gfx::DeleteObject(furrow);
  gfx::SelectObject(dc, before);
  gfx::DeleteDC(dc);
  std::vector<uint8_t> jpeg = gfx::write_jpeg(bitmap, 90);
  gfx::DeleteObject(bitmap);
  return jpeg;
}

}  // namespace mkcompany
