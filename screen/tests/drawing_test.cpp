/*
 * Draws lines, rectangles and 3D edges through the screen's drawing calls and reads the pixels
 * back with `GetPixel`. The fixture whitens the window and the back buffer before each test, so a
 * pixel that differs from the paper was painted by the test. `rows` turns part of one context into
 * text, which is compared with an expected picture. While `task.draw_dc` is the window's context,
 * the same picture is expected in the back buffer too. The last test checks instead how a picture
 * area is released.
 */
#include "screen/graphics/drawing.h"

#include "platform/basecore/object_table.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/tests/graphics_fixture.h"

namespace {

using namespace screen;

constexpr COLORREF red = gfx::RGB(255, 0, 0);
constexpr COLORREF blue = gfx::RGB(0, 0, 255);
constexpr COLORREF white = gfx::RGB(255, 255, 255);
constexpr COLORREF black = 0;
// Fields 3 to 8 of `style_label`, counted from 1, each a colour of its own: the light and dark
// edge shades are fields 6 and 7, and a shade taken from a neighbouring field shows as '?'.
constexpr COLORREF field_3 = gfx::RGB(10, 20, 30), field_4 = gfx::RGB(40, 50, 60);
constexpr COLORREF field_5 = gfx::RGB(250, 0, 250), field_6 = gfx::RGB(200, 200, 200);
constexpr COLORREF field_7 = gfx::RGB(64, 64, 64), field_8 = gfx::RGB(0, 250, 250);
constexpr COLORREF light = field_6, dark = field_7;

class Drawing : public graphics_test {
 protected:
  Drawing() {
    clear(task.window_dc, white);
    clear(task.back_dc, white);
    const COLORREF scheme[] = {field_3, field_4, field_5, field_6, field_7, field_8};
    // `style_label` is indexed from 0: field 3 goes to index 2 and takes `scheme[0]`, field 8 goes
    // to index 7 and takes `scheme[5]`.
    for (size_t field = 3; field <= 8; ++field) task.style_label[field - 1] = scheme[field - 3];
  }
  static void clear(dc_handle dc, COLORREF colour) {
    const gdi_handle brush = gfx::CreateSolidBrush(colour);
    const rectangle all{0, 0, side, side};
    gfx::FillRect(dc, &all, brush);
    gfx::DeleteObject(brush);
  }
  // The rows of the picture as text: '.' for `paper`, then a letter per colour of `inks`.
  static std::string rows(dc_handle dc, int top, int bottom, int left, int right, COLORREF paper,
                          std::initializer_list<COLORREF> inks) {
    std::string text;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const COLORREF pixel = gfx::GetPixel(dc, x, y);
        char mark = pixel == paper ? '.' : '?';
        char letter = 'a';
        for (const COLORREF ink : inks) {
          // A matching ink overrides the paper mark, and of two equal inks the later letter wins.
          // A pixel that matches nothing stays '?', so a wrong shade fails the comparison and
          // cannot pass as blank.
          if (pixel == ink) mark = letter;
          ++letter;
        }
        text += mark;
      }
      text += '\n';
    }
    return text;
  }
};

TEST_F(Drawing, LinesAreFilledRectanglesThatEqualEndsMakeSquares) {
  want_brush(red);
  // Along a line the far end is not painted, so x 6 to 10 below gives columns 6 to 9. Equal ends
  // would then leave nothing, yet the width still counts: columns and rows 2 to 4 here.
  draw_line(3, 2, 2, 2, 2);    // a 3 x 3 square
  draw_line(2, 6, 1, 10, 1);   // horizontal: two rows high, four wide
  draw_line(1, 12, 4, 12, 1);  // vertical, rows 1 to 3: the ends in either order
  const std::string expected =
      "..............\n"
      "......aaaa..a.\n"
      "..aaa.aaaa..a.\n"
      "..aaa.......a.\n"
      "..aaa.........\n"
      "..............\n";
  EXPECT_EQ(rows(task.window_dc, 0, 6, 0, 14, white, {red}), expected);
  EXPECT_EQ(rows(task.back_dc, 0, 6, 0, 14, white, {red}), expected);
}

TEST_F(Drawing, OnlyTheWindowsContextIsMirroredIntoTheBackBuffer) {
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(task.window_dc, side, side);
  const dc_handle memory = gfx::CreateCompatibleDC(task.window_dc);
  gfx::SelectObject(memory, bitmap);
  clear(memory, white);
  // Both mirrored contexts are still white here, so a drawing call that copied its output to
  // either of them would show up below.
  task.draw_dc = memory;
  want_brush(red);
  draw_line(2, 1, 1, 1, 1);
  draw_line_transparent(2, 4, 4, 8, 4, 255, blue);
  draw_rect_transparent(10, 10, 2, 2, 255, blue);
  EXPECT_EQ(gfx::GetPixel(memory, 1, 1), red);
  EXPECT_EQ(gfx::GetPixel(memory, 4, 4), blue);
  EXPECT_EQ(gfx::GetPixel(memory, 11, 11), blue);
  for (const dc_handle dc : {task.back_dc, task.window_dc}) {
    // With no inks given, a pixel that is not white reads '?'. Finding only dots and line ends
    // therefore proves that the whole square is untouched.
    EXPECT_EQ(rows(dc, 0, side, 0, side, white, {}).find_first_not_of(".\n"), std::string::npos);
  }
  // The task gets its window context back before the memory context is deleted, so it does not
  // keep a dead handle. The bitmap is still selected into that context and goes last.
  task.draw_dc = task.window_dc;
  gfx::DeleteDC(memory);
  gfx::DeleteObject(bitmap);
}

TEST_F(Drawing, ThreeDLinesPaintBothShadesInTheirOrder) {
  // The first shade lies on the given coordinate and the second one pixel further: light in column
  // 1, dark in column 2, both in rows 1 to 3.
  v_3d_line(raised_line, 1, 1, 1, 4);  // light, then dark to its right
  v_3d_line(0, 5, 1, 5, 4);            // sunken: dark, then light
  h_3d_line(raised_line, 8, 1, 12, 1);
  h_3d_line(0, 8, 4, 12, 4);
  const std::string expected =
      "..............\n"
      ".ab..ba.aaaa..\n"
      ".ab..ba.bbbb..\n"
      ".ab..ba.......\n"
      "........bbbb..\n"
      "........aaaa..\n"
      "..............\n";
  // Any other shade of the scheme would show as '?'.
  EXPECT_EQ(rows(task.window_dc, 0, 7, 0, 14, white, {light, dark}), expected);
  EXPECT_EQ(rows(task.back_dc, 0, 7, 0, 14, white, {light, dark}), expected);
}

TEST_F(Drawing, TranslucentLinesLieBesideTheirCoordinates) {
  // Half red over white: red 128 + 255 x 127 / 255 = 255, the others 0 + 127.
  const COLORREF half_red_on_white = gfx::RGB(255, 127, 127);
  // The shift is half the width, rounded down: centred on y 10 the four rows would be 8 to 11. For
  // the width of 3 further down, half is 1.
  draw_line_transparent(4, 2, 10, 20, 10, 128, red);  // moved down by 2: rows 10 to 13
  for (const dc_handle dc : {task.window_dc, task.back_dc}) {
    EXPECT_EQ(rows(dc, 9, 15, 1, 21, white, {half_red_on_white}),
              "....................\n"
              ".aaaaaaaaaaaaaaaaaa.\n"
              ".aaaaaaaaaaaaaaaaaa.\n"
              ".aaaaaaaaaaaaaaaaaa.\n"
              ".aaaaaaaaaaaaaaaaaa.\n"
              "....................\n");
  }
  // Black paper adds nothing to the blend, so the pixel shows the ink's share alone: 255 x 128 /
  // 255 = 128 in red.
  clear(task.window_dc, black);
  draw_line_transparent(3, 5, 2, 5, 6, 128, red);  // moved right by 1: columns 5 to 7
  EXPECT_EQ(rows(task.window_dc, 1, 7, 3, 10, black, {gfx::RGB(128, 0, 0)}),
            ".......\n"
            "..aaa..\n"
            "..aaa..\n"
            "..aaa..\n"
            "..aaa..\n"
            ".......\n");
}

TEST_F(Drawing, TranslucentRectanglesBlendTheirOpacity) {
  struct case_ {
    uint8_t opacity;
    COLORREF paper, expected;
  };
  // Each channel: round(colour x a / 255) + paper x (255 - a) / 255, rounded.
  const case_ cases[] = {
      {64, white, gfx::RGB(191, 191, 255)},
      {64, black, gfx::RGB(0, 0, 64)},
      {255, white, blue},
      {0, white, white},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.opacity);
    clear(task.window_dc, c.paper);
    draw_rect_transparent(2, 3, 3, 2, c.opacity, blue);
    // The rectangle covers columns 2 to 4 and rows 3 to 4. The first two pixels are opposite
    // corners inside it, the last two lie just past its right and bottom edges.
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 2, 3), c.expected);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 4, 4), c.expected);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 5, 4), c.paper);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 2, 5), c.paper);
  }
}

TEST_F(Drawing, ZapBitmapFreesOnlyAGraphicsAreaAndForgetsThePrompt) {
  for (const bool graphics : {true, false}) {
    buf_block* const area = basecore::buf_alloc(16);
    area->flags = graphics ? buf_tags::gdi_object : 0;
    task.hot_picture_rect = area;
    task.hot_picture_prompt = 7;
    zap_bitmap();
    EXPECT_EQ(task.hot_picture_rect, nullptr);
    EXPECT_EQ(task.hot_picture_prompt, 0);
    // An area without the flag is only let go: the pointer is cleared but the block stays valid,
    // so the test has to free it.
    EXPECT_EQ(basecore::buf_valid(area), !graphics);
    if (!graphics) basecore::buf_free(area);
  }
}

}  // namespace
