/*
 * Checks the block transfers pixel by pixel: each test paints small canvases or builds a DIB in
 * memory, runs a transfer and compares the outcome with exact colours or with a picture of one
 * letter per pixel. In those pictures `r`, `g` and `b` are the primaries, `#` is black and `.` is
 * white, the colour of a canvas made without one. Expected values are worked out by hand from the
 * rounding, row order and padding rules, so a change to any of these shows up here. Tests that
 * make their own DIB section put the old bitmap back before deleting it.
 */
#include <cstring>

#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Both source rows read "r#.". Copied to (1, 1) they overwrite white as well; with SRCAND on blue,
// red and black both give black while white leaves blue, hence "##b".
TEST(Blits, BitBltCopiesAndCombines) {
  const canvas source(3, 2);
  fill(source.dc(), {0, 0, 1, 2}, red);
  fill(source.dc(), {1, 0, 2, 2}, black);
  const canvas paper(5, 3, blue);
  EXPECT_TRUE(BitBlt(paper.dc(), 1, 1, 3, 2, source.dc(), 0, 0, SRCCOPY));
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"bbbbb", "br#.b", "br#.b"}));
  EXPECT_TRUE(BitBlt(paper.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCAND));
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"##bbb", "br#.b", "br#.b"}));
}

// The first three pixels, "r#.", move one to the right. A plain left-to-right copy in place would
// read pixels it had just written and smear red across, giving "rrrr.".
TEST(Blits, BitBltWithinOneBufferMovesPixelsThatOverlap) {
  const canvas paper(5, 1);
  fill(paper.dc(), {0, 0, 1, 1}, red);
  fill(paper.dc(), {1, 0, 2, 1}, black);
  BitBlt(paper.dc(), 1, 0, 3, 1, paper.dc(), 0, 0, SRCCOPY);
  EXPECT_THAT(paper.picture(), ElementsAre("rr#.."));
}

TEST(Blits, StretchBltTakesTheNearestPixel) {
  const canvas source(2, 2);
  fill(source.dc(), {0, 0, 1, 1}, black);
  fill(source.dc(), {1, 1, 2, 2}, red);
  const canvas paper(4, 4);
  EXPECT_TRUE(StretchBlt(paper.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"##..", "##..", "..rr", "..rr"}));
  const canvas small(1, 1);
  // Going from 4 to 1 samples index (1 x 4) / 2 = 2 on both axes, which lies in the red quarter.
  StretchBlt(small.dc(), 0, 0, 1, 1, paper.dc(), 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(GetPixel(small.dc(), 0, 0), red) << "the pixel under the centre";
  StretchBlt(paper.dc(), 0, 0, 4, 4, source.dc(), 1, 0, -2, 2, SRCCOPY);  // columns 1 and 0
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"..##", "..##", "rr..", "rr.."}))
      << "mirrored";
}

TEST(Blits, HalftoneAveragesAndKeepsUniformColours) {
  const canvas source(4, 2);
  fill(source.dc(), {0, 0, 2, 2}, RGB(200, 100, 0));
  fill(source.dc(), {2, 0, 4, 2}, RGB(0, 100, 200));
  const canvas paper(2, 1);
  SetStretchBltMode(paper.dc(), HALFTONE);
  // Two source columns and two rows fall on each target pixel, and each such block is of one
  // colour, so averaging must not change it.
  StretchBlt(paper.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), RGB(200, 100, 0));
  EXPECT_EQ(GetPixel(paper.dc(), 1, 0), RGB(0, 100, 200));
  const canvas half(1, 1);
  SetStretchBltMode(half.dc(), HALFTONE);
  // Each channel averages its two halves: (200 + 0) / 2 = 100 for red and blue, and 100 throughout
  // for green.
  StretchBlt(half.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(GetPixel(half.dc(), 0, 0), RGB(100, 100, 100)) << "the average of both halves";
  const canvas large(8, 6);
  SetStretchBltMode(large.dc(), HALFTONE);
  // Enlarges just the left half of the source. The other half must not leak in at the right edge,
  // which (7, 5) checks.
  StretchBlt(large.dc(), 0, 0, 8, 6, source.dc(), 0, 0, 2, 2, SRCCOPY);
  for (const POINT p : {POINT{0, 0}, POINT{7, 5}, POINT{3, 2}}) {
    EXPECT_EQ(GetPixel(large.dc(), p.x, p.y), RGB(200, 100, 0)) << p.x << "," << p.y;
  }
}

// The source rows are "grg" and "#rg". Doubled in size, the green pixels let the blue paper
// through.
TEST(Blits, TransparentBltLeavesTheKeyColourOut) {
  const canvas source(3, 2, green);
  fill(source.dc(), {1, 0, 2, 2}, red);
  fill(source.dc(), {0, 1, 1, 2}, black);
  const canvas paper(6, 4, blue);
  EXPECT_TRUE(TransparentBlt(paper.dc(), 0, 0, 6, 4, source.dc(), 0, 0, 3, 2, green));
  EXPECT_THAT(paper.picture(),
              ElementsAreArray<std::string>({"bbrrbb", "bbrrbb", "##rrbb", "##rrbb"}));
  // Two columns from x 2 and two rows from y 1 would end at (4, 3), past the 3 by 2 bitmap, so the
  // call must refuse.
  EXPECT_FALSE(TransparentBlt(paper.dc(), 0, 0, 1, 1, source.dc(), 2, 1, 2, 2, green))
      << "a source beyond its bitmap";
}

TEST(Blits, AlphaBlendWithAConstantAlpha) {
  const canvas source(1, 1, red);
  const canvas paper(2, 1);
  EXPECT_TRUE(
      AlphaBlend(paper.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, {AC_SRC_OVER, 0, 128, 0}));
  // Over white, red stays 128 + 127 = 255, while green and blue keep 255 x 127 / 255 = 127.
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), RGB(255, 127, 127));
  EXPECT_EQ(GetPixel(paper.dc(), 1, 0), white);
}

TEST(Blits, AlphaBlendWithPremultipliedSourcePixels) {
  const dc_handle source = CreateCompatibleDC(dc_handle::none);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const gdi_handle section = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Colours are already multiplied by alpha: 0x80 of red at alpha 0x80 is full red at half cover.
  // It adds 128 to the 127 left of the white paper.
  const uint32_t pixels[2] = {0x80800000, 0x00000000};  // half-covering red, then nothing
  std::memcpy(bits, pixels, sizeof pixels);
  const gdi_handle old = SelectObject(source, section);
  const canvas paper(2, 1);
  EXPECT_TRUE(
      AlphaBlend(paper.dc(), 0, 0, 2, 1, source, 0, 0, 2, 1, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), RGB(255, 127, 127));
  EXPECT_EQ(GetPixel(paper.dc(), 1, 0), white);
  // A bitmap must not be deleted while it is selected into a context, so the old one goes back
  // first.
  SelectObject(source, old);
  DeleteObject(section);
  DeleteDC(source);
}

TEST(Blits, GradientFillGivesEachRowItsShare) {
  const canvas paper(2, 4);
  // The second corner is exclusive, so the fill covers columns 0 and 1 and rows 0 to 3.
  const TRIVERTEX corners[2] = {{0, 0, 0xFF00, 0, 0x0000, 0}, {2, 4, 0x0000, 0, 0xFF00, 0}};
  const GRADIENT_RECT mesh{0, 1};
  EXPECT_TRUE(GradientFill(paper.dc(), corners, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
  // Row y of 4: (0xFF00 x (4 - y) + 0 x y) / 4, high byte.
  const COLORREF rows[4] = {RGB(0xFF, 0, 0), RGB(0xBF, 0, 0x3F), RGB(0x7F, 0, 0x7F),
                            RGB(0x3F, 0, 0xBF)};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(GetPixel(paper.dc(), 0, y), rows[y]) << y;
    EXPECT_EQ(GetPixel(paper.dc(), 1, y), rows[y]) << y;
  }
  // Names vertex 2 where there are just 0 and 1.
  const GRADIENT_RECT bad{0, 2};
  EXPECT_FALSE(GradientFill(paper.dc(), corners, 2, &bad, 1, GRADIENT_FILL_RECT_V));
}

TEST(Blits, ADibSectionOf24BitsIsBottomUpBlueGreenRed) {
  const dc_handle dc = CreateCompatibleDC(dc_handle::none);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t* bits = nullptr;
  const gdi_handle section =
      CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(bits, nullptr);
  const gdi_handle old = SelectObject(dc, section);
  SetPixel(dc, 0, 0, RGB(1, 2, 3));  // the top row, stored last
  SetPixel(dc, 1, 1, RGB(4, 5, 6));
  // Two pixels of 3 bytes make 6, rounded up to a multiple of 4: 8 bytes a row, 16 for both rows.
  const std::vector<uint8_t> stored(bits, bits + 16);
  EXPECT_THAT(stored, ElementsAre(0, 0, 0, 6, 5, 4, 0, 0,    // bottom row, padded to 8 bytes
                                  3, 2, 1, 0, 0, 0, 0, 0));  // top row
  BITMAP shape{};
  EXPECT_EQ(GetObjectA(section, sizeof shape, &shape), static_cast<int>(sizeof shape));
  EXPECT_EQ(shape.bmWidthBytes, 8);
  EXPECT_EQ(shape.bmBitsPixel, 24);
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
}

struct dib_case {
  const char* name;
  std::vector<uint8_t> packed;
  // A 40-byte header with 4-byte colours puts two colours' pixels at 48 and three colours' at 52;
  // the 12-byte header with two 3-byte colours puts them at 18.
  size_t pixels_at;  // the header and its colour table
  rows expected;
};

// The stored rows are 010 and then 101. Bottom-up, the second is the top one, and with 0 as red
// and 1 as blue the picture is "brb" over "rbr".
std::vector<uint8_t> core_dib() {
  // A 12-byte header, 1 bit, two 3-byte colours, rows bottom-up.
  return {12,         0, 0,    0, 3,          0, 2, 0, 1, 0, 1, 0,  // the header
          0,          0, 0xFF,  // entry 0: red (blue, green, red)
          0xFF,       0, 0,     // entry 1: blue
          0b01000000, 0, 0,    0, 0b10100000, 0, 0, 0};
}

// Rows are padded to 4 bytes, so three 8-bit pixels are followed by one unused byte. The negative
// height in the second case marks the top row as stored first.
TEST(Blits, StretchDIBitsReadsEachDepth) {
  const dib_case cases[] = {
      {"1 bit",
       packed_dib(3, 2, 1, {0x000000, 0xFFFFFF}, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}),
       48,
       {"#.#", ".#."}},
      {"8 bits, top-down",
       packed_dib(3, -2, 8, {0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 0, 2, 2, 1, 0}),
       52,
       {"rgb", "bbg"}},
      {"24 bits", packed_dib(2, 1, 24, {}, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0}), 40, {"rb"}},
      {"core header", core_dib(), 18, {"brb", "rbr"}},
  };
  for (const dib_case& c : cases) {
    const canvas paper(static_cast<int32_t>(c.expected[0].size()),
                       static_cast<int32_t>(c.expected.size()));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(c.packed.data());
    const uint8_t* bits = c.packed.data() + c.pixels_at;
    const int32_t width = static_cast<int32_t>(c.expected[0].size());
    const int32_t height = static_cast<int32_t>(c.expected.size());
    EXPECT_EQ(StretchDIBits(paper.dc(), 0, 0, width, height, 0, 0, width, height, bits, info,
                            DIB_RGB_COLORS, SRCCOPY),
              height)
        << c.name;
    EXPECT_THAT(paper.picture(), ElementsAreArray(c.expected)) << c.name;
  }
}

TEST(Blits, StretchDIBitsRefusesAHeaderItCannotRead) {
  const canvas paper(2, 2);
  // The 16 zero bytes are two padded rows of black pixels, so anything drawn by mistake would show
  // on the white paper.
  auto packed = packed_dib(2, 2, 24, {}, std::vector<uint8_t>(16));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
  for (const auto& [field, value] : {std::pair{&header->biBitCount, 7}, {&header->biPlanes, 2}}) {
    // The good value is put back after each round, so a refusal is due to the one field under
    // test.
    const uint16_t kept = *field;
    *field = static_cast<uint16_t>(value);
    EXPECT_EQ(StretchDIBits(paper.dc(), 0, 0, 2, 2, 0, 0, 2, 2, packed.data() + 40, info,
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    *field = kept;
  }
  // A negative height is a valid way to say top-down, but a negative width has no meaning and must
  // be refused.
  header->biWidth = -2;
  EXPECT_EQ(StretchDIBits(paper.dc(), 0, 0, 2, 2, 0, 0, 2, 2, packed.data() + 40, info,
                          DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"..", ".."}));
}

}  // namespace
}  // namespace gfx::testing
