/*
 * Writes the sample card, reads the PNG back and samples single pixels, so drawing and file round
 * trip are tested together.
 */
#include "host/sample_card.h"

#include <unistd.h>

#include <cstdio>

#include "platform/gfx/gfx.h"
#include "tests/support/fixtures.h"

namespace {

using namespace host;

constexpr COLORREF white = gfx::RGB(255, 255, 255);

TEST(SampleCard, IsAPictureOfWhatTheLayerDraws) {
  // The process id keeps test processes running side by side off each other's file.
  const std::string path =
      std::string(testing::TempDir()) + "card" + std::to_string(getpid()) + ".png";
  ASSERT_EQ(write_sample_card(path), "");
  const gdi_handle card = gfx::read_png(path);
  // Without a picture the pixel checks mean nothing, so the test ends here.
  ASSERT_NE(card, gdi_handle::none);
  const dc_handle dc = gfx::create_surface_dc(card);
  EXPECT_EQ(gfx::GetDeviceCaps(dc, gfx::HORZRES), sample_card_width);
  EXPECT_EQ(gfx::GetPixel(dc, 20, 30), gfx::RGB(220, 30, 30)) << "the first fill";
  EXPECT_EQ(gfx::GetPixel(dc, 100, 132), gfx::RGB(0, 0x40, 0x80)) << "the gradient's top row";
  // The checker's rows are stored bottom-up: its top row begins with white.
  EXPECT_EQ(gfx::GetPixel(dc, 220, 28), white);
  // The next pixel along already has the other colour, which pins the pattern to the pixel.
  EXPECT_EQ(gfx::GetPixel(dc, 221, 28), gfx::RGB(0, 128, 128));
  EXPECT_EQ(gfx::GetPixel(dc, 314, 30), gfx::RGB(255, 248, 220)) << "the hatch's background";
  EXPECT_EQ(gfx::GetPixel(dc, 362, 62), white) << "the hole in the clip";
  gfx::DeleteDC(dc);
  gfx::DeleteObject(card);
  std::remove(path.c_str());
}

}  // namespace
