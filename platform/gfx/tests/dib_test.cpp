/*
 * Packed DIBs are built byte by byte, then measured by dib_is_whole or drawn with StretchDIBits
 * and read back. The drawing tests patch the header afterwards, so the pixel address they pass
 * must agree with the masks or palette indices that now follow it.
 */
#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAre;

TEST(Dib, AStoredBitmapIsWholeOnlyWithAllItsRows) {
  const auto packed = packed_dib(2, 2, 8, {0xFF0000, 0x0000FF}, {0, 1, 0, 0, 1, 0, 0, 0});
  EXPECT_TRUE(dib_is_whole(packed.data(), packed.size(), DIB_RGB_COLORS));
  // A header of 40, two colours of 4 and two rows of 4 make 56 bytes; the cuts at 55, 47 and 11
  // end inside the pixels, the palette and the header.
  for (const size_t cut : {packed.size() - 1, size_t{47}, size_t{11}, size_t{0}}) {
    EXPECT_FALSE(dib_is_whole(packed.data(), cut, DIB_RGB_COLORS)) << cut;
  }
  auto wrong = packed;
  wrong[14] = 3;  // 3 bits per pixel
  EXPECT_FALSE(dib_is_whole(wrong.data(), wrong.size(), DIB_RGB_COLORS));
  EXPECT_FALSE(dib_is_whole(nullptr, 100, DIB_RGB_COLORS));
}

TEST(Dib, BitfieldsGiveTheChannelsTheirPlaces) {
  // 16 bits, 5-6-5: one pixel of full green, one of red at 16 of 31.
  auto packed = packed_dib(2, 1, 16, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x00, 0x80});
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  header->biCompression = BI_BITFIELDS;
  header->biClrUsed = 0;
  const canvas paper(2, 1);
  // Three masks of 4 bytes after the 40 of the header put the pixels at 52. The second pixel,
  // 0x8000, has 16 in its red field, and 16 x 255 / 31 rounds to 132.
  EXPECT_EQ(
      StretchDIBits(paper.dc(), 0, 0, 2, 1, 0, 0, 2, 1, packed.data() + 52,
                    reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_RGB_COLORS, SRCCOPY),
      1);
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(paper.dc(), 1, 0), RGB(132, 0, 0));
}

TEST(Dib, PaletteColoursComeFromTheSharedPalette) {
  // Two 16-bit entries of the palette: 9 (red) and 12 (blue).
  auto packed = packed_dib(2, 1, 1, {}, {0b01000000, 0, 0, 0});
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  header->biClrUsed = 2;
  // With DIB_PAL_COLORS the table holds 2-byte indices, so the pixels start at 44; the bits 0 and
  // 1 pick entries 9 and 12.
  packed.insert(packed.begin() + 40, {9, 0, 12, 0});
  const canvas paper(2, 1);
  StretchDIBits(paper.dc(), 0, 0, 2, 1, 0, 0, 2, 1, packed.data() + 44,
                reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_PAL_COLORS, SRCCOPY);
  EXPECT_THAT(paper.picture(), ElementsAre("rb"));
}

}  // namespace
}  // namespace gfx::testing
