/*
 * Fills, frames and lines are drawn on small canvases and compared with rows of letters, one
 * letter a pixel. The expected rows pin down which edge pixels a call covers, what pens, brushes
 * and the background mode add, and how a colour value is read. Table-driven cases take a fresh
 * canvas each, so nothing drawn by one case shows in the next.
 */
#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAreArray;

struct fill_case {
  const char* name;
  rectangle area;
  rows expected;
};

TEST(Fills, FillRectLeavesOutTheRightAndBottomEdges) {
  const fill_case cases[] = {
      {"inside", {1, 1, 4, 3}, {".....", ".###.", ".###.", "....."}},
      {"one pixel", {2, 2, 3, 3}, {".....", ".....", "..#..", "....."}},
      {"empty", {2, 2, 2, 4}, {".....", ".....", ".....", "....."}},
      {"past the edges", {-3, -3, 2, 9}, {"##...", "##...", "##...", "##..."}},
  };
  for (const fill_case& c : cases) {
    const canvas paper(5, 4);
    fill(paper.dc(), c.area, black);
    EXPECT_THAT(paper.picture(), ElementsAreArray(c.expected)) << c.name;
  }
}

TEST(Fills, PatBltPaintsTheSelectedBrushOrAFixedColour) {
  const canvas paper(5, 3);
  const selected brush(paper.dc(), CreateSolidBrush(red));
  EXPECT_TRUE(PatBlt(paper.dc(), 1, 0, 3, 2, PATCOPY));
  // Counting back from (4, 3) by 2 and 1 gives columns 2 and 3 of row 2.
  EXPECT_TRUE(PatBlt(paper.dc(), 4, 3, -2, -1, BLACKNESS));  // negative sides count back
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({".rrr.", ".rrr.", "..##."}));
  // Inverting columns 0 and 1 turns white to black and red to cyan, which is why the legend needs
  // one more letter. In the last row two new black pixels join the two already there.
  EXPECT_TRUE(PatBlt(paper.dc(), 0, 0, 2, 3, DSTINVERT));
  legend with_cyan = basic_colours();
  with_cyan['c'] = RGB(0, 255, 255);
  EXPECT_THAT(paper.picture(with_cyan), ElementsAreArray<std::string>({"#crr.", "#crr.", "####."}));
  EXPECT_FALSE(PatBlt(paper.dc(), 0, 0, 2, 2, SRCCOPY)) << "a source is needed";
}

TEST(Fills, RectangleFramesWithThePenAndFillsInside) {
  const canvas paper(6, 5);
  const selected pen(paper.dc(), CreatePen(PS_SOLID, 1, blue));
  {
    const selected brush(paper.dc(), CreateSolidBrush(red));
    // The right and bottom edges are left out, as in FillRect: the frame runs over columns 0 to 4
    // and rows 0 to 3, and the brush fills what lies within it.
    EXPECT_TRUE(Rectangle(paper.dc(), 0, 0, 5, 4));
  }
  EXPECT_THAT(paper.picture(),
              ElementsAreArray<std::string>({"bbbbb.", "brrrb.", "brrrb.", "bbbbb.", "......"}));
  SelectObject(paper.dc(), GetStockObject(NULL_BRUSH));
  // Wiping the canvas first shows that the null brush leaves the inside as it was: white, with no
  // red from the first rectangle.
  fill(paper.dc(), {0, 0, 6, 5}, white);
  EXPECT_TRUE(Rectangle(paper.dc(), 1, 1, 5, 5));
  EXPECT_THAT(paper.picture(),
              ElementsAreArray<std::string>({"......", ".bbbb.", ".b..b.", ".b..b.", ".bbbb."}));
}

// For the corners (1, 1) and (5, 4) the fill covers columns 1 to 3 and rows 1 to 2; FillRect would
// also have painted column 4 and row 3.
TEST(Fills, RectangleWithTheNullPenFillsOnePixelLess) {
  const canvas paper(5, 4);
  SelectObject(paper.dc(), GetStockObject(NULL_PEN));
  SelectObject(paper.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Rectangle(paper.dc(), 1, 1, 5, 4));
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({".....", ".###.", ".###.", "....."}));
}

struct line_case {
  const char* name;
  POINT from, to;
  int width;
  rows expected;
};

TEST(Fills, LineToLeavesOutItsLastPoint) {
  const line_case cases[] = {
      {"across", {0, 1}, {4, 1}, 1, {".....", "####.", ".....", "....."}},
      {"back across", {4, 2}, {0, 2}, 1, {".....", ".....", ".####", "....."}},
      {"down", {1, 0}, {1, 3}, 1, {".#...", ".#...", ".#...", "....."}},
      {"diagonal", {0, 0}, {3, 3}, 1, {"#....", ".#...", "..#..", "....."}},
      {"shallow", {0, 0}, {4, 2}, 1, {"##...", "..##.", ".....", "....."}},
      {"to itself", {2, 2}, {2, 2}, 1, {".....", ".....", ".....", "....."}},
      {"three wide", {1, 2}, {4, 2}, 3, {".....", "#####", "#####", "#####"}},
  };
  for (const line_case& c : cases) {
    const canvas paper(5, 4);
    const selected pen(paper.dc(), CreatePen(PS_SOLID, c.width, black));
    POINT before{};
    MoveToEx(paper.dc(), c.from.x, c.from.y, &before);
    EXPECT_TRUE(LineTo(paper.dc(), c.to.x, c.to.y));
    EXPECT_THAT(paper.picture(), ElementsAreArray(c.expected)) << c.name;
    POINT now{};
    // MoveToEx hands back the position it replaces, which shows that LineTo moved the current
    // position to the end point although that pixel was not painted.
    MoveToEx(paper.dc(), 0, 0, &now);
    EXPECT_EQ(now.x, c.to.x) << c.name;
    EXPECT_EQ(now.y, c.to.y) << c.name;
  }
}

// A checker as a packed bottom-up 32-bit DIB: black where row plus column is even.
std::vector<uint8_t> checker_dib(int side) {
  std::vector<uint8_t> pixels;
  // Bottom-up means the last row is stored first. Rows of 4-byte pixels need no padding.
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) {
      const uint8_t value = (x + y) % 2 ? 0xFF : 0;
      pixels.insert(pixels.end(), {value, value, value, 0});
    }
  }
  return packed_dib(side, side, 32, {}, pixels);
}

TEST(Fills, APatternBrushIsAnchoredAtTheOrigin) {
  const rows expected = {"#.#.#.", ".#.#.#", "#.#.#.", ".#.#.#"};
  for (const rectangle area : {rectangle{0, 0, 6, 4}, rectangle{1, 1, 6, 4}}) {
    const canvas paper(6, 4);
    auto packed = checker_dib(2);
    const gdi_handle brush = CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS);
    FillRect(paper.dc(), &area, brush);
    DeleteObject(brush);
    const rows seen = paper.picture();
    // Rows are compared from the area's own left column on, since the expected pattern is laid out
    // from the canvas origin and the part outside the area was not painted.
    for (int y = area.top; y < 4; ++y) {
      EXPECT_EQ(seen[y].substr(area.left), expected[y].substr(area.left)) << y;
    }
    if (area.left) {
      EXPECT_EQ(seen[0], "......") << "the first row stays untouched";
    }
  }
}

TEST(Fills, APatternBrushKeepsItsPatternAfterTheSourceIsFreed) {
  const canvas paper(4, 2);
  auto packed = std::make_unique<std::vector<uint8_t>>(checker_dib(2));
  const gdi_handle brush = CreateDIBPatternBrushPt(packed->data(), DIB_RGB_COLORS);
  // Overwriting the pixels before freeing them makes a brush that still reads the source show 0x55
  // grey, even if the freed memory has not been reused. The brush must hold its own copy from the
  // moment it is created.
  std::fill(packed->begin() + sizeof(BITMAPINFOHEADER), packed->end(), 0x55);
  packed.reset();
  const rectangle all{0, 0, 4, 2};
  FillRect(paper.dc(), &all, brush);
  DeleteObject(brush);
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"#.#.", ".#.#"}));
}

TEST(Fills, AHatchBrushShowsTheBackgroundOnlyInOpaqueMode) {
  // The hatch repeats after 8 pixels, so 9 columns show a line at 0 and again at 8. The red canvas
  // tells an unpainted gap from one filled with the white background colour.
  const canvas paper(9, 2, red);
  const selected brush(paper.dc(), CreateHatchBrush(HS_VERTICAL, black));
  SetBkColor(paper.dc(), white);
  PatBlt(paper.dc(), 0, 0, 9, 1, PATCOPY);
  SetBkMode(paper.dc(), TRANSPARENT);
  PatBlt(paper.dc(), 0, 1, 9, 1, PATCOPY);
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"#.......#", "#rrrrrrr#"}));
}

TEST(Fills, ColoursNameTheirValueOrAPaletteEntry) {
  const canvas paper(3, 1);
  // The high byte of a COLORREF says how to read the rest: 2 marks an RGB value to be matched to
  // the palette, 1 a palette index in the low 16 bits.
  fill(paper.dc(), {0, 0, 1, 1}, 0x02000000 | RGB(0, 0, 255));
  fill(paper.dc(), {1, 0, 2, 1}, 0x01000000 | 12);  // entry 12 of the standard palette is blue
  fill(paper.dc(), {2, 0, 3, 1}, 0x01000000 | 9);   // and 9 red
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"bbr"}));
}

}  // namespace
}  // namespace gfx::testing
