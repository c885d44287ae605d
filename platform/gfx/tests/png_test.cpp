/*
 * Writes bitmaps to PNG files and reads them back, checking single pixels, the width and the
 * answers given on failure. An empty string from write_png means success, and any other text is
 * the error.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAreArray;

// The process id in the name keeps test runs that go on at the same time from sharing a file.
std::string temporary_path(const char* name) {
  return std::string(::testing::TempDir()) + name + std::to_string(getpid()) + ".png";
}

TEST(Png, APictureComesBackAsItWasWritten) {
  const canvas paper(3, 2);
  fill(paper.dc(), {0, 0, 1, 2}, red);
  // Three different channel values, so that swapped channels would show up.
  fill(paper.dc(), {2, 1, 3, 2}, RGB(1, 2, 3));
  const std::string path = temporary_path("round_trip");
  EXPECT_EQ(write_png(paper.bitmap(), path), "");
  const gdi_handle read = read_png(path);
  ASSERT_NE(read, gdi_handle::none);
  const dc_handle dc = create_surface_dc(read);
  EXPECT_EQ(GetPixel(dc, 0, 1), red);
  EXPECT_EQ(GetPixel(dc, 1, 0), white);
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(1, 2, 3));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3);
  DeleteDC(dc);
  DeleteObject(read);
  std::remove(path.c_str());
}

TEST(Png, FailuresAreReported) {
  const canvas paper(1, 1);
  EXPECT_NE(write_png(paper.bitmap(), "/no/such/directory/x.png"), "");
  EXPECT_EQ(write_png(GetStockObject(BLACK_PEN), temporary_path("pen")), "not a bitmap");
  const std::string path = temporary_path("not_png");
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fputs("not a picture", file);
  std::fclose(file);
  EXPECT_EQ(read_png(path), gdi_handle::none);
  std::remove(path.c_str());
  // Armed only now, so that the calls above report their own results.
  fail_next("write_png", 1);
  EXPECT_EQ(write_png(paper.bitmap(), temporary_path("fails")), "failed on purpose");
}

}  // namespace
}  // namespace gfx::testing
