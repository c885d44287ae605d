/*
 * Paints prompt areas with tiled wallpaper and reads the window back pixel by pixel. The tests
 * build small BMP files byte by byte; use writes one, opens it and enters it in a wallpaper set of
 * GBL, from which display_wallpaper loads the bitmap when it is needed. The loaded bitmap stays in
 * the set for later calls, so changes to the file or its length matter only when it is loaded
 * anew. The expected colour of a pixel follows from its window position modulo 4.
 */
#include "screen/graphics/wallpaper.h"

#include <fstream>

#include "common/prompt_item.h"
#include "platform/obxini/obxini.h"
#include "record/plain_files.h"
#include "screen/tests/graphics_fixture.h"

namespace {

using namespace screen;

// BMP numbers are little-endian whatever the machine: 0x1234 becomes the bytes 34 12.
std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The colour of wallpaper pixel (x, y) of the 4 x 4 pattern.
constexpr COLORREF tile(int x, int y) { return gfx::RGB(x * 50 + 10, y * 50 + 10, 100); }

// The size field counts the 14 bytes of the file header too: the 24-bit pattern has 40 + 48 = 88
// bytes, so it says 102.
std::string file_of(const std::string& dib) {
  return "BM" + le32(static_cast<uint32_t>(14 + dib.size())) + le32(0) + le32(0) + dib;
}

// The 40-byte DIB header, uncompressed and with one plane. A colour count of 0 stands for the full
// table of that depth, so plain8 has to pass 1 for its short table.
std::string header(int32_t width, int32_t height, uint16_t bits, uint32_t colours = 0) {
  return le32(40) + le32(width) + le32(static_cast<uint32_t>(height)) + le16(1) + le16(bits) +
         le32(0) + le32(0) + le32(0) + le32(0) + le32(colours) + le32(0);
}

std::string pattern24() {
  std::string dib = header(4, 4, 24);
  // A DIB with positive height starts with its bottom row. One row is 4 x 3 = 12 bytes, already a
  // multiple of 4, so no padding is needed.
  for (int y = 3; y >= 0; --y) {
    for (int x = 0; x < 4; ++x) {
      const COLORREF c = tile(x, y);
      dib += {char(gfx::GetBValue(c)), char(gfx::GetGValue(c)), char(gfx::GetRValue(c))};
    }
  }
  return dib;
}

// 4 x 4, 8 bits, one colour: entry 0 of a one-entry table.
std::string plain8(COLORREF colour) {
  std::string dib = header(4, 4, 8, 1);
  dib += {char(gfx::GetBValue(colour)), char(gfx::GetGValue(colour)), char(gfx::GetRValue(colour)),
          '\0'};
  // The 16 pixels all have index 0 and thus the table's one colour.
  dib += std::string(16, '\0');
  return dib;
}

class Wallpaper : public graphics_test {
 protected:
  Wallpaper() {
    task.prompt_items[1] = &item;
    task.prompt_count = 1;
    // The label takes columns 2 to 7 and the value 8 to 14. They touch, so a fully papered prompt
    // is one rectangle of 13 x 6 at (2, 1).
    place(item.label_area, 2, 1, 6, 6);
    place(item.value_area, 8, 1, 7, 6);
  }
  ~Wallpaper() override {
    // The sets outlive the test, so their files and bitmaps are released here and the palette
    // marks in GBL are cleared with them.
    for (wallpaper_set& set : gbl().wallpapers) {
      if (set.file != 0) record::close_handle(set.file);
      if (set.bitmap != gdi_handle::none) gfx::DeleteObject(set.bitmap);
      set = {};
    }
    gbl().palette_in_use = gbl().wallpaper_prompt_shown = 0;
    obxini::palette_reset();
    task.prompt_items[1] = nullptr;
    gfx::clear_faults();
  }
  static void place(display_area& area, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    area.x = x;
    area.y = y;
    area.width = w;
    area.height = h;
  }
  void use(size_t which, const std::string& name, const std::string& dib) {
    const std::string path = path_of(name);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is opened for reading. An old handle in the set is overwritten, not closed; that
    // is left to the caller.
    std::ofstream(path, std::ios::binary) << file_of(dib);
    wallpaper_set& set = gbl().wallpapers[which];
    set.file = record::open_file(path, record::open_mode::read_only);
    set.data_length = static_cast<int32_t>(dib.size());
  }
  // Whether every pixel of the rectangle shows the pattern anchored at the window's origin.
  bool papered(int x, int y, int w, int h) const {
    for (int row = y; row < y + h; ++row) {
      for (int column = x; column < x + w; ++column) {
        // The tile is found from the window's position, not the area's: column 5, row 1 has to
        // show tile(1, 1).
        if (gfx::GetPixel(task.window_dc, column, row) != tile(column % 4, row % 4)) return false;
      }
    }
    return true;
  }
  // Unpainted pixels are black, and no tile colour is, since each has a blue part of 100.
  bool blank(int x, int y, int w, int h) const {
    for (int row = y; row < y + h; ++row) {
      for (int column = x; column < x + w; ++column) {
        if (gfx::GetPixel(task.window_dc, column, row) != 0) return false;
      }
    }
    return true;
  }
  prompt_item item{};
};

TEST_F(Wallpaper, TilesAreAnchoredAtTheWindowOriginAcrossNeighbouringPrompts) {
  use(label_wallpaper, "label.bmp", pattern24());
  use(value_wallpaper, "value.bmp", pattern24());
  display_wallpaper(1, 0);
  display_wallpaper(1, wallpaper_flag::value);
  // One check across both areas shows that the pattern runs on over the seam at column 8.
  EXPECT_TRUE(papered(2, 1, 13, 6));
  EXPECT_TRUE(blank(0, 0, 2, 8));
  EXPECT_TRUE(blank(15, 0, 2, 8));
  EXPECT_EQ(gbl().wallpaper_prompt_shown, 1);
  EXPECT_EQ(gbl().wallpapers[label_wallpaper].width, 4);
}

TEST_F(Wallpaper, ARectangleInsideTheBitmapIsOnePieceFromTheSameCoordinates) {
  use(label_wallpaper, "label.bmp", pattern24());
  // Loads the bitmap first, so that the failure set below meets the painting.
  display_wallpaper(1, wallpaper_flag::load_only);
  // Columns 1 to 3 and rows 1 to 2 lie within the 4 x 4 bitmap, so a single copy does it.
  place(item.label_area, 1, 1, 3, 2);
  gfx::fail_next("StretchBlt", 1, task.window_dc);  // the one copy fails: nothing is painted
  display_wallpaper(1, 0);
  EXPECT_TRUE(blank(0, 0, 8, 8));
  display_wallpaper(1, 0);
  EXPECT_TRUE(papered(1, 1, 3, 2));

  place(item.label_area, 3, 3, 3, 3);  // tiled: only the first piece fails
  gfx::fail_next("StretchBlt", 1, task.window_dc);
  display_wallpaper(1, 0);
  // The area crosses the tile edges at 4, so its first piece is the single pixel (3, 3). The
  // pieces after the failed one are still painted.
  EXPECT_TRUE(blank(3, 3, 1, 1));
  EXPECT_TRUE(papered(4, 3, 2, 3));
}

TEST_F(Wallpaper, InsetsAreLeftOutUnlessTheWholeAreasArePapered) {
  use(value_wallpaper, "value.bmp", pattern24());
  item.label_area.e1 = 1;  // top
  item.label_area.e2 = 2;  // bottom
  item.label_area.e3 = 1;  // left
  item.label_area.e4 = 3;  // right
  item.value_area.e3 = 2;
  display_wallpaper(1, wallpaper_flag::value);  // the value area, inside its insets
  EXPECT_TRUE(blank(2, 1, 8, 6));
  // The value area starts at 8; its left inset of 2 moves that to 10 and cuts the width from 7 to
  // 5.
  EXPECT_TRUE(papered(10, 1, 5, 6));
  display_wallpaper(1, 0);  // no label wallpaper: the value one into the value area
  EXPECT_TRUE(blank(2, 1, 8, 6));
  display_wallpaper(1, wallpaper_flag::whole);  // both areas whole, insets ignored
  EXPECT_TRUE(papered(2, 1, 13, 6));
}

TEST_F(Wallpaper, FlagsChooseTheWallpaperAndTheArea) {
  struct case_ {
    bool label, value;
    uint16_t flags;
    bool label_painted, value_painted;
  };
  // Flag 1 asks for the value wallpaper. If the wanted file is missing the other one steps in, and
  // the area goes with the wallpaper used, not with the flag.
  const case_ cases[] = {
      {true, true, 0, true, false},    {true, true, 1, false, true},
      {false, true, 0, false, true},   {true, false, 1, true, false},
      {true, false, 8, false, false},  // the whole areas take only the value wallpaper
      {true, true, 2, false, false},   // loaded, not painted
      {false, false, 0, false, false},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << c.value << " " << c.flags);
    if (c.label) use(label_wallpaper, "label.bmp", pattern24());
    if (c.value) use(value_wallpaper, "value.bmp", pattern24());
    display_wallpaper(1, c.flags);
    EXPECT_EQ(papered(2, 1, 6, 6), c.label_painted);
    EXPECT_EQ(blank(2, 1, 6, 6), !c.label_painted);
    EXPECT_EQ(papered(8, 1, 7, 6), c.value_painted);
    EXPECT_EQ(blank(8, 1, 7, 6), !c.value_painted);
    if (c.flags == wallpaper_flag::load_only) {
      EXPECT_NE(gbl().wallpapers[label_wallpaper].bitmap, gdi_handle::none);
      EXPECT_NE(gbl().wallpapers[value_wallpaper].bitmap, gdi_handle::none);
    }
    // Each case starts from empty sets and a black window; otherwise the paint or bitmap of the
    // case before would be checked again.
    for (wallpaper_set& set : gbl().wallpapers) {
      if (set.file != 0) record::close_handle(set.file);
      if (set.bitmap != gdi_handle::none) gfx::DeleteObject(set.bitmap);
      set = {};
    }
    const gdi_handle black = gfx::CreateSolidBrush(0);
    const rectangle all{0, 0, side, side};
    gfx::FillRect(task.window_dc, &all, black);
    gfx::DeleteObject(black);
  }
}

TEST_F(Wallpaper, AnEightBitWallpaperIsLoadedAgainAfterThePaletteWasReset) {
  use(label_wallpaper, "eight.bmp", plain8(gfx::RGB(10, 20, 30)));
  wallpaper_set& set = gbl().wallpapers[label_wallpaper];
  display_wallpaper(1, 0);
  EXPECT_EQ(set.bits, 8);
  // An 8-bit wallpaper puts its colours into the common palette, and the set and GBL both note
  // that.
  EXPECT_EQ(set.palette_flag, 1);
  EXPECT_EQ(gbl().palette_in_use, 1);
  EXPECT_EQ(obxini::palette_entry(0), gfx::RGB(10, 20, 30));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 2, 1), gfx::RGB(10, 20, 30));

  // The file is rewritten under the same path, so the handle already open will read the new colour
  // at the next load.
  std::ofstream(path_of("eight.bmp"), std::ios::binary) << file_of(plain8(gfx::RGB(40, 50, 60)));
  display_wallpaper(1, 0);  // still loaded: the old bitmap
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 2, 1), gfx::RGB(10, 20, 30));
  obxini::palette_reset();
  // The palette is emptied and both marks are cleared, which makes the next call load the 8-bit
  // bitmap again instead of using the old one.
  set.palette_flag = 0;
  gbl().palette_in_use = 0;
  display_wallpaper(1, 0);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 2, 1), gfx::RGB(40, 50, 60));
  EXPECT_EQ(gbl().palette_in_use, 1);
  EXPECT_EQ(set.palette_flag, 1);
}

TEST_F(Wallpaper, AShortOrDamagedFilePaintsNothingAndIsTriedAgain) {
  use(label_wallpaper, "label.bmp", pattern24());
  gbl().wallpapers[label_wallpaper].data_length += 100;  // more than the file holds
  display_wallpaper(1, 0);
  EXPECT_TRUE(blank(0, 0, side, side));
  // No bitmap is left after the failed load, so the next call tries the file again and succeeds
  // once the length is right.
  EXPECT_EQ(gbl().wallpapers[label_wallpaper].bitmap, gdi_handle::none);

  gbl().wallpapers[label_wallpaper].data_length -= 100;
  display_wallpaper(1, 0);
  EXPECT_TRUE(papered(2, 1, 6, 6));

  // use replaces the handle without closing it, so the old file and bitmap are released first.
  record::close_handle(gbl().wallpapers[label_wallpaper].file);
  gfx::DeleteObject(std::exchange(gbl().wallpapers[label_wallpaper].bitmap, gdi_handle::none));
  // The header claims 40 rows, but pixel data for just 4 follows.
  use(label_wallpaper, "rows.bmp", header(4, 40, 24) + pattern24().substr(40));  // rows missing
  display_wallpaper(1, wallpaper_flag::reload);
  EXPECT_EQ(gbl().wallpapers[label_wallpaper].bitmap, gdi_handle::none);
}

}  // namespace
