/*
 * Makes the demo photograph at 40 by 30 pixels in memory, decodes its bytes through the gfx
 * picture reader and checks that the bitmap keeps that size.
 */
#include "tools/mkcompany/photograph.h"

#include "platform/gfx/gfx.h"
#include "tests/support/fixtures.h"

namespace {

using mkcompany::harvest_photograph;

TEST(SamplePictures, TheDemoPhotographIsAJpegOfItsSize) {
  const std::vector<uint8_t> jpeg = harvest_photograph(40, 30);
  const gdi_handle read = gfx::read_picture(jpeg.data(), jpeg.size());
  ASSERT_NE(read, gdi_handle::none);
  gfx::BITMAP shape{};
  gfx::GetObjectA(read, sizeof shape, &shape);
  EXPECT_EQ(shape.bmWidth, 40);
  EXPECT_EQ(shape.bmHeight, 30);
  gfx::DeleteObject(read);
}

}  // namespace
