/*
 * Pictures in BMP, JPEG and PNG form are made in memory or in a temporary file, decoded into
 * bitmaps and compared with what went in. BMP and PNG must come back exactly, JPEG within a
 * tolerance. Bytes that cannot be decoded must give the none handle. A successful read gives a
 * bitmap that the caller deletes.
 */
#include <fstream>

#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAre;

// The bitmap's pixels as rows of letters, through a window context on it.
rows pixels_of(gdi_handle bitmap, const legend& colours = basic_colours()) {
  // The size comes from the bitmap itself. Its pixels are copied to a canvas because picture()
  // belongs to the canvas, and the context on the bitmap is gone before the caller deletes the
  // bitmap.
  BITMAP shape{};
  GetObjectA(bitmap, sizeof shape, &shape);
  const canvas copy(shape.bmWidth, shape.bmHeight);
  const dc_handle from = create_surface_dc(bitmap);
  BitBlt(copy.dc(), 0, 0, shape.bmWidth, shape.bmHeight, from, 0, 0, SRCCOPY);
  DeleteDC(from);
  return copy.picture(colours);
}

// Puts the 14-byte file header before a packed DIB: the two letters, then the whole size in
// little-endian order. The resize fills the remaining 8 bytes with zeros, the offset of the pixels
// among them.
std::vector<uint8_t> bmp_file(const std::vector<uint8_t>& dib) {
  std::vector<uint8_t> file = {'B', 'M'};
  const uint32_t size = static_cast<uint32_t>(14 + dib.size());
  for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(size >> shift));
  file.resize(14);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

TEST(PictureDecoding, BmpJpegAndPngAreToldApartByTheirFirstBytes) {
  // 2 x 2, 24 bits, bottom-up: the top row red and green, the bottom row blue and white.
  const auto bmp = bmp_file(packed_dib(
      2, 2, 24, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}));
  const gdi_handle from_bmp = read_picture(bmp.data(), bmp.size());
  ASSERT_NE(from_bmp, gdi_handle::none);
  EXPECT_THAT(pixels_of(from_bmp), ElementsAre("rg", "b."));

  // A JPEG of flat halves comes back close to them: compared by the nearest of the legend's colours.
  const canvas paper(16, 8);
  fill(paper.dc(), {0, 0, 8, 8}, red);
  fill(paper.dc(), {8, 0, 16, 8}, blue);
  const std::vector<uint8_t> jpeg = write_jpeg(paper.bitmap(), 95);
  ASSERT_GT(jpeg.size(), 100u);
  // FF D8 is the marker that opens every JPEG stream.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const gdi_handle from_jpeg = read_picture(jpeg.data(), jpeg.size());
  ASSERT_NE(from_jpeg, gdi_handle::none);
  const dc_handle dc = create_surface_dc(from_jpeg);
  // Columns 2 and 13 lie well away from the seam at column 8, where compression mixes the halves.
  // Each channel may still be off by 8.
  for (const auto& [x, want] : {std::pair{2, red}, {13, blue}}) {
    const COLORREF got = GetPixel(dc, x, 4);
    for (const auto& [channel, expected] :
         {std::pair{GetRValue(got), GetRValue(want)}, {GetGValue(got), GetGValue(want)},
          {GetBValue(got), GetBValue(want)}}) {
      EXPECT_NEAR(channel, expected, 8) << x;
    }
  }
  // A context made on a bitmap reports the bitmap's width as its own.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 16);
  DeleteDC(dc);

  const std::string path = std::string(::testing::TempDir()) + "decoding.png";
  ASSERT_EQ(write_png(paper.bitmap(), path), "");
  const gdi_handle from_png = read_picture_file(path);
  ASSERT_NE(from_png, gdi_handle::none);
  // PNG loses nothing, so the top row is compared exactly, seam included.
  EXPECT_EQ(pixels_of(from_png)[0], "rrrrrrrrbbbbbbbb");
  std::remove(path.c_str());
  for (const gdi_handle made : {from_bmp, from_jpeg, from_png}) DeleteObject(made);
}

TEST(PictureDecoding, OtherAndDamagedBytesGiveNone) {
  const canvas paper(8, 8);
  std::vector<uint8_t> jpeg = write_jpeg(paper.bitmap(), 80);
  jpeg.resize(20);  // its header cut short: the decoder's fault is caught
  // A row of 4 pixels takes 12 bytes, so 400 rows need 4800; the 48 given are enough for four.
  const auto bmp = bmp_file(packed_dib(4, 400, 24, {}, std::vector<uint8_t>(48)));  // rows missing
  const std::string gif = "GIF89a....";
  EXPECT_EQ(read_picture(jpeg.data(), jpeg.size()), gdi_handle::none);
  EXPECT_EQ(read_picture(bmp.data(), bmp.size()), gdi_handle::none);
  // The bytes open with a real GIF signature, yet that format is not among those decoded.
  EXPECT_EQ(read_picture(gif.data(), gif.size()), gdi_handle::none);
  EXPECT_EQ(read_picture(gif.data(), 0), gdi_handle::none);
  EXPECT_EQ(read_picture_file("/no/such/picture.jpg"), gdi_handle::none);
}

}  // namespace
}  // namespace gfx::testing
