#include <gmock/gmock.h>

#include "platform/obxini/obxini.h"

namespace {

using namespace obxini;

constexpr COLORREF rgb(int red, int green, int blue) { return red | green << 8 | blue << 16; }

TEST(Palette, EntriesAreSetFromABitmapAndReset) {
  EXPECT_EQ(palette_entry(0), rgb(0, 0, 0));
  EXPECT_EQ(palette_entry(9), rgb(255, 0, 0));
  EXPECT_EQ(palette_entry(15), rgb(255, 255, 255));
  EXPECT_EQ(palette_set_entry(20, 1, 2, 3), 1);
  EXPECT_EQ(palette_entry(20), rgb(1, 2, 3));
  EXPECT_EQ(palette_set_entry(256, 1, 2, 3), 0);
  EXPECT_EQ(palette_set_entry(-1, 1, 2, 3), 0);
  const uint8_t table[] = {30, 20, 10, 0, 60, 50, 40, 0};  // blue, green, red, unused
  EXPECT_EQ(palette_from_bitmap(table, 2, 0), 1);
  EXPECT_EQ(palette_entry(0), rgb(10, 20, 30));
  EXPECT_EQ(palette_entry(1), rgb(40, 50, 60));
  EXPECT_EQ(palette_from_bitmap(table, 0, 0), 0);
  palette_reset();
  EXPECT_EQ(palette_entry(0), rgb(0, 0, 0));
  EXPECT_EQ(palette_entry(1), rgb(128, 0, 0));
  EXPECT_EQ(palette_entry(20), palette_entry(20) & 0xFFFFFF);
  EXPECT_NE(palette_entry(20), rgb(1, 2, 3));
  EXPECT_EQ(palette_entry(300), 0u);
  EXPECT_EQ(palette_display, 0);
}

}  // namespace
