/*
 * Checks the task's pen and brush caches and which contexts a selection reaches. want_pen and
 * want_brush answer a handle and also select it, so the tests look at the handle, the count kept
 * in the task and the pixels drawn. A selection into the window is repeated into the back buffer
 * and into a visible overlay, while one into another context stays there. Both caches start again
 * from empty when they are full, which deletes the objects they held.
 */
#include "screen/graphics/pens_brushes.h"

#include "screen/graphics/overlay.h"
#include "screen/tests/graphics_fixture.h"

namespace {

using screen::want_brush;
using screen::want_pen;

class PensAndBrushes : public graphics_test {
 protected:
  // The colour of a window pixel after a line across row `y` with the selected pen.
  static uint32_t line_pixel(dc_handle dc, int y) {
    gfx::MoveToEx(dc, 0, y, nullptr);
    gfx::LineTo(dc, side, y);
    return gfx::GetPixel(dc, 5, y);
  }
  static void fill(dc_handle dc) { gfx::PatBlt(dc, 0, 0, side, side, gfx::PATCOPY); }
};

TEST_F(PensAndBrushes, ThePenCacheEmptiesWhenFullAndFindsTheNewPenAgain) {
  std::vector<gdi_handle> pens;
  for (COLORREF c = 1; c <= 20; ++c) pens.push_back(want_pen(c * 0x10, 1));
  EXPECT_EQ(task.pen_count, 20);
  // 0x50 is 5 x 0x10, the fifth colour made, so it is found at index 4.
  EXPECT_EQ(want_pen(0x50, 1), pens[4]);  // found, not made again
  EXPECT_EQ(task.pen_count, 20);
  // Each of the two calls makes a pen and counts it. The first finds 20 in the cache, empties it
  // and becomes entry 1; the second becomes entry 2.
  EXPECT_NE(want_pen(0x50, 257), want_pen(0x50, 257));  // too wide to be a key: never found

  EXPECT_EQ(task.pen_count, 2);  // the 21st emptied the cache
  const gdi_handle red = want_pen(0x0000FF, 1);
  EXPECT_EQ(task.pen_count, 3);
  EXPECT_FALSE(gfx::DeleteObject(red));  // still selected
  // The refused deletion left the handle valid, so the cache can go on answering it.
  EXPECT_EQ(want_pen(0x0000FF, 1), red);
  EXPECT_EQ(task.current_pen[0], red);
  EXPECT_EQ(line_pixel(task.window_dc, 3), 0x0000FFu);
  EXPECT_EQ(line_pixel(task.back_dc, 4), 0x0000FFu);   // the back buffer has it too
  EXPECT_EQ(gfx::GetObjectA(pens[0], 0, nullptr), 0);  // the first twenty are gone
}

TEST_F(PensAndBrushes, WidthZeroGivesTheVerticalHatchBrush) {
  const gdi_handle hatch = want_pen(0x00FF00, 0);
  EXPECT_EQ(gfx::GetCurrentObject(task.window_dc, gfx::OBJ_BRUSH), hatch);
  fill(task.window_dc);
  // The hatch lines are eight pixels apart: columns 0 and 8 are green and column 1 is not.
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 0, 5), 0x00FF00u);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 8, 9), 0x00FF00u);
  EXPECT_NE(gfx::GetPixel(task.window_dc, 1, 5), 0x00FF00u);
}

TEST_F(PensAndBrushes, BrushesAreHollowCheckeredOrSolid) {
  EXPECT_EQ(want_brush(0x010101), gfx::GetStockObject(gfx::HOLLOW_BRUSH));
  EXPECT_EQ(want_brush(0x02010101), gfx::GetStockObject(gfx::HOLLOW_BRUSH));

  // A negative value asks for a checkerboard of that colour and white. Pixels whose x + y is odd
  // take the colour, so 1,0 is red and 0,0 white.
  want_brush(-0x0000FF);  // red and White
  fill(task.window_dc);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(gfx::GetPixel(task.window_dc, x, y), (x + y) % 2 ? 0x0000FFu : 0xFFFFFFu)
          << x << "," << y;
    }
  }
  const auto* header = reinterpret_cast<const gfx::BITMAPINFOHEADER*>(task.pattern_dib.get());
  EXPECT_EQ(header->biHeight, 8);
  EXPECT_EQ(header->biBitCount, 32);

  want_brush(0x00FF00);
  fill(task.back_dc);
  EXPECT_EQ(gfx::GetPixel(task.back_dc, 7, 7), 0x00FF00u);
  // Four calls made four entries: the two hollow values are counted apart although they share one
  // stock brush.
  EXPECT_EQ(task.brush_count, 4);
}

TEST_F(PensAndBrushes, TheSixtyFirstBrushStartsTheCacheAgain) {
  std::vector<gdi_handle> brushes;
  for (int32_t c = 1; c <= 60; ++c) brushes.push_back(want_brush(c * 0x100));
  EXPECT_EQ(task.brush_count, 60);
  EXPECT_EQ(want_brush(0x300), brushes[2]);
  // The cache holds 60, so this one empties it and goes in at index 0; the handles collected above
  // are no longer valid.
  const gdi_handle blue = want_brush(0xFF0000);
  EXPECT_EQ(task.brush_count, 1);
  EXPECT_EQ(task.brush_colours[0], 0xFF0000);
  EXPECT_EQ(want_brush(0xFF0000), blue);
  EXPECT_EQ(gfx::GetObjectA(brushes[0], 0, nullptr), 0);
  fill(task.window_dc);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 1, 1), 0xFF0000u);
}

TEST_F(PensAndBrushes, OnlySelectionsIntoTheWindowReachTheBackBufferAndTheOverlay) {
  const dc_handle mirror = gfx::CreateCompatibleDC(task.window_dc);
  unique_buf overlay(basecore::buf_alloc(sizeof(screen::overlay_data)));
  reinterpret_cast<screen::overlay_data*>(overlay->data)->dc = mirror;
  task.overlay_block = overlay.get();

  const gdi_handle pen = want_pen(0x123456, 2);
  EXPECT_EQ(gfx::GetCurrentObject(task.back_dc, gfx::OBJ_PEN), pen);
  EXPECT_EQ(gfx::GetCurrentObject(mirror, gfx::OBJ_PEN), pen);
  const gdi_handle brush = want_brush(0x654321);
  EXPECT_EQ(gfx::GetCurrentObject(mirror, gfx::OBJ_BRUSH), brush);

  // While the overlay is hidden its context is passed over and keeps the pen it had.
  task.flag_word_8.set(screen::overlay_hidden);
  const gdi_handle second = want_pen(0x222222, 2);
  EXPECT_EQ(gfx::GetCurrentObject(task.back_dc, gfx::OBJ_PEN), second);
  EXPECT_EQ(gfx::GetCurrentObject(mirror, gfx::OBJ_PEN), pen);
  task.flag_word_8.clear(screen::overlay_hidden);

  // Drawing now goes straight to the back buffer, so the window must keep the second pen.
  task.draw_dc = task.back_dc;
  const gdi_handle third = want_pen(0x333333, 2);
  EXPECT_EQ(gfx::GetCurrentObject(task.back_dc, gfx::OBJ_PEN), third);
  EXPECT_EQ(gfx::GetCurrentObject(task.window_dc, gfx::OBJ_PEN), second);
  EXPECT_EQ(gfx::GetCurrentObject(mirror, gfx::OBJ_PEN), pen);
  EXPECT_EQ(task.current_pen[1], second);  // what the selection replaced

  // The buffer belongs to this test and is freed at its end, so the task has to let go of it
  // first.
  task.overlay_block = nullptr;
  gfx::DeleteDC(mirror);
}

}  // namespace
