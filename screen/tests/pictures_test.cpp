/*
 * Follows a picture from its name to a cached entry: the name is parsed, the file found, decoded,
 * brought to its display size and kept in the task's picture cache. The tests write small picture
 * files, resolve them through one helper and read the entry's fields and pixels back. The
 * directories and options are global, so the fixture resets them and frees the pictures after each
 * test. A second fixture builds a whole screen to check that prompts receive picture handles and
 * scaled offsets.
 */
#include "screen/graphics/pictures.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "common/prompt_item.h"
#include "platform/error/transcript.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/picture_names.h"
#include "screen/tests/graphics_fixture.h"
#include "screen/tests/picture_files.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
using namespace picture_files;
using testing::ElementsAre;
using testing::Field;

class Pictures : public graphics_test {
 protected:
  Pictures() {
    // Drops messages left from earlier, because the test of damaged files compares the whole
    // transcript. Scales of 100 then keep a picture at its natural size unless a test asks for
    // another.
    error::take_transcript();
    task.h_scale = task.v_scale = 100;
  }
  ~Pictures() override {
    release_bitmaps();
    gbl().station.data_directory.clear();
    gbl().station.second_directory.clear();
    gbl().picture_options = 0;
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string path = path_of(name);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Zero for w and h asks for no particular size. The name may carry its own number, as in
  // "four.bmp(2", while `number` stays 1.
  picture_record* resolve(std::string_view name, int32_t w = 0, int32_t h = 0, uint16_t number = 1,
                          uint8_t mode = 0) {
    return resolve_picture(task, name, 0, number, 0, 0, w, h, mode);
  }
  // Pixel (x, y) of an entry's data block, counted from the top row, as 0x00RRGGBB.
  static uint32_t pixel(const picture_record& entry, int x, int y) {
    // The block holds its rows bottom up, so the top row of a picture four rows high is stored row
    // 3. The offset uses the padded row length, not three bytes times the width.
    const uint8_t* const row =
        entry.data->data + dib_row_bytes(entry.display_width) * (entry.display_height - 1 - y);
    // Bytes lie in the order blue, green, red: 00 00 FF reads as 0xFF0000.
    return row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
  }
};

TEST(PictureNames, MarksAndOptionsAreReadAndCutOff) {
  // -1 stands for a mark or option that the text does not have; no row expects it as a real value.
  struct case_ {
    const char* text;
    const char* base;
    bool is_file;
    int kind, number, opacity;
    std::optional<COLORREF> key;
  };
  // For a file, the directory and the extension are dropped from the base but its case is kept. A
  // drive letter alone makes a file name too, yet "A:X" stays whole. After /T= a number is an
  // opacity and a colour name is a key colour.
  const case_ cases[] = {
      {"LOGO", "LOGO", false, -1, -1, -1, std::nullopt},
      {"LOGO(2", "LOGO", false, -1, 2, -1, std::nullopt},
      {"LOGO[1(3", "LOGO", false, 1, 3, -1, std::nullopt},
      {"C:\\PICS\\Logo.bmp/T=RED", "Logo", true, -1, -1, -1, trans_color("RED")},
      {"pics/mark.bmp/T= 40", "mark", true, -1, -1, 40, std::nullopt},
      {"A:X", "A:X", true, -1, -1, -1, std::nullopt},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.text);
    const picture_name read = read_picture_name(c.text);
    EXPECT_EQ(read.base, c.base);
    EXPECT_EQ(read.is_file, c.is_file);
    EXPECT_EQ(read.kind.value_or(-1), c.kind);
    EXPECT_EQ(read.number ? int{*read.number} : -1, c.number);
    EXPECT_EQ(read.opacity ? int{*read.opacity} : -1, c.opacity);
    EXPECT_EQ(read.key, c.key);
  }
  EXPECT_EQ(local_file_name("D:\\PICS\\A.BMP"), "/PICS/A.BMP");
}

TEST_F(Pictures, ABitmapFileIsKeptAsRowsAtItsDisplaySize) {
  write("four.bmp", bmp_file(dib24()));
  picture_record* const entry = resolve(path_of("four.bmp"));
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->name, "four");
  EXPECT_EQ(entry->kind, picture_bitmap);
  EXPECT_EQ(entry->state, picture_loaded);
  EXPECT_EQ(entry->natural_width, 4);
  EXPECT_EQ(entry->display_height, 4);
  // Colour numbers count from 1 and the table from 0, hence the minus one. This is the key colour
  // of a file whose name asks for none.
  EXPECT_EQ(entry->key_colour, gbl().named_colours[lt_gray - 1]);
  EXPECT_EQ(entry->data->flags, picture_owned_block);
  // Each row has a colour of its own, so rows read in the wrong order would show at once.
  const uint32_t rows[] = {red_pixel, green_pixel, blue_pixel, white_pixel};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(*entry, x, y), rows[y]) << x << "," << y;
  }
  EXPECT_EQ(resolve(path_of("four.bmp")), entry);  // from the cache
  EXPECT_EQ(task.picture_count, 1);
}

TEST_F(Pictures, EightBitAndCoreHeaderBitmapsReadTheirColourTables) {
  for (const auto& [name, dib] : {std::pair{"eight.bmp", dib8()}, {"core.bmp", dib_core()}}) {
    SCOPED_TRACE(name);
    write(name, bmp_file(dib));
    picture_record* const entry = resolve(path_of(name));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->natural_width, 4);
    // One pixel from each of the four columns, taken in turn from the top and the bottom row: the
    // left half is green and the right half red.
    EXPECT_EQ(pixel(*entry, 0, 0), green_pixel);
    EXPECT_EQ(pixel(*entry, 1, 3), green_pixel);
    EXPECT_EQ(pixel(*entry, 2, 0), red_pixel);
    EXPECT_EQ(pixel(*entry, 3, 3), red_pixel);
  }
}

TEST_F(Pictures, DisplaySizesFollowTheWantedSizeTheScreenAndTheOptions) {
  write("four.bmp", bmp_file(dib24()));
  struct case_ {
    int32_t w, h;
    uint16_t scale, number;
    uint8_t mode;
    int32_t width, height;
    uint32_t top = red_pixel;  // halving samples the second of every two rows
  };
  // The natural size is 4 by 4, so at 150 % it becomes 4 * 150 / 100 = 6. The number 0x21 is
  // picture 1 with option 0x20 added, and it still uses the same cache entry as the other rows.
  const case_ cases[] = {
      {0, 0, 100, 1, 0, 4, 4},  // natural
      {8, 0, 100, 1, 0, 8, 8},  // one wanted: the other by the aspect
      {0, 2, 100, 1, 0, 2, 2, green_pixel},
      {8, 2, 100, 1, 0, 8, 2, green_pixel},                            // both
      {0, 0, 150, 1, 0, 6, 6},                                   // with the screen
      {0, 0, 150, 0x21, 0, 4, 4},                                // option 0x20: not with the screen
      {10000, 5000, 100, 1, picture_mode::device_size, 96, 48},  // an inch and a half inch
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
    task.h_scale = task.v_scale = c.scale;
    picture_record* const entry = resolve(path_of("four.bmp"), c.w, c.h, c.number, c.mode);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->display_width, c.width);
    EXPECT_EQ(entry->display_height, c.height);
    // The opposite corners, top right and bottom left, lie inside the picture only if both the
    // width and the height are right.
    EXPECT_EQ(pixel(*entry, c.width - 1, 0), c.top);
    EXPECT_EQ(pixel(*entry, 0, c.height - 1), white_pixel);
  }
  EXPECT_EQ(task.picture_count, 1);  // each new size replaced the stale entry
}

TEST_F(Pictures, FilesAreFoundAsGivenInTheDataDirectoryAndInTheSecondDirectory) {
  const std::string data = path_of("data"), second = path_of("second");
  std::filesystem::create_directory(data);
  std::filesystem::create_directory(second);
  write("data/Logo.BMP", bmp_file(dib24()));
  write("second/Other.bmp", bmp_file(dib8()));
  gbl().station.data_directory = data;
  gbl().station.second_directory = second;
  EXPECT_NE(resolve("LOGO.BMP"), nullptr);       // in the data directory, in any case
  EXPECT_NE(resolve("C:\\other.bmp"), nullptr);  // the drive dropped; in the second directory
  EXPECT_NE(resolve(path_of("data/logo.bmp(2")), nullptr);
  EXPECT_EQ(resolve("missing.bmp"), nullptr);
  // Logo.BMP counts twice, as number 1 and as number 2, and Other.bmp once. The missing file
  // leaves no entry.
  EXPECT_EQ(task.picture_count, 3);
}

TEST_F(Pictures, DamagedFilesGiveNoneAndSaySo) {
  const std::string whole = bmp_file(dib24());
  struct case_ {
    const char* name;
    std::string bytes;
  };
  // The size 20 is less than the 14 bytes of a file header plus the 12 of a core header. The last
  // row promises 400 rows of 12 bytes, 4800 in all, but `substr(40)` skips the info header and
  // leaves only the pixels of four rows.
  const case_ cases[] = {
      {"small.bmp", bmp_file(dib24(), 20)},       // below a file and a core header
      {"long.bmp", bmp_file(dib24(), 1u << 30)},  // beyond the file
      {"rows.bmp", bmp_file(info_header(4, 400, 24) + dib24().substr(40))},  // rows missing
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.name, c.bytes);
    EXPECT_EQ(resolve(path_of(c.name)), nullptr);
    // Taking the transcript also empties it, so each round must find exactly its own message.
    EXPECT_THAT(
        error::take_transcript(),
        ElementsAre(AllOf(Field(&error::message::text, "Picture file damaged: " + path_of(c.name)),
                          Field(&error::message::flags, 4u))));
  }
  write("short.bmp", whole.substr(0, 10));  // not even a file header: none, quietly
  EXPECT_EQ(resolve(path_of("short.bmp")), nullptr);
  EXPECT_TRUE(error::take_transcript().empty());
}

TEST_F(Pictures, KeyColourAndOpacityOptions) {
  write("four.bmp", bmp_file(dib24()));
  write("five.bmp", bmp_file(dib24()));
  // Each option gets a file of its own, so neither result can come from the other's cached entry.
  EXPECT_EQ(resolve(path_of("four.bmp") + "/T=RED")->key_colour, trans_color("RED"));
  picture_record* const seen = resolve(path_of("five.bmp") + "/T=40");
  EXPECT_EQ(seen->opacity, 40);
  EXPECT_EQ(seen->key_colour, gbl().named_colours[lt_gray - 1]);
  gbl().picture_options = picture_options_no_ocean;
  EXPECT_EQ(resolve("OCEAN"), nullptr);
}

TEST_F(Pictures, AnOtherPictureFileIsLoadedAsAnImage) {
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(task.window_dc, 2, 2);
  // `write_png` answers with an error text; an empty one means success.
  ASSERT_EQ(gfx::write_png(bitmap, path_of("two.png")), "");
  // With the bitmap gone, the entry can only have its image from the file.
  gfx::DeleteObject(bitmap);
  picture_record* const entry = resolve(path_of("two.png"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, picture_compressed);
  EXPECT_EQ(entry->natural_width, 2);
  EXPECT_EQ(entry->display_height, 2);
  EXPECT_NE(entry->source_image, gdi_handle::none);
  write("bad.png", "not a picture");
  EXPECT_EQ(resolve(path_of("bad.png")), nullptr);
}

TEST_F(Pictures, AJpegFileIsAPhotographicImage) {
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(task.window_dc, 6, 4);
  const std::vector<uint8_t> jpeg = gfx::write_jpeg(bitmap, 90);  // black
  gfx::DeleteObject(bitmap);
  write("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
  // Only the width is wanted, so the height follows the aspect: 4 * 12 / 6 = 8.
  picture_record* const entry = resolve(path_of("photo.jpg"), 12);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, picture_compressed);
  EXPECT_EQ(entry->state, picture_loaded | picture_photographic);
  EXPECT_EQ(entry->natural_width, 6);
  EXPECT_EQ(entry->display_width, 12);
  EXPECT_EQ(entry->display_height, 8);
  // Twenty bytes keep the start of a JPEG but none of a complete picture.
  write("cut.jpg", std::string(jpeg.begin(), jpeg.begin() + 20));
  EXPECT_EQ(resolve(path_of("cut.jpg")), nullptr);
}

TEST_F(Pictures, TheThirtyFirstPictureFlushesTheCacheAndEveryHandle) {
  prompt_item item{};
  task.prompt_items[1] = &item;
  task.prompt_count = 1;
  write("four.bmp", bmp_file(dib24()));
  for (int n = 1; n <= 30; ++n) {
    // The number after the bracket is part of an entry's identity, so one file is enough to fill
    // thirty places.
    ASSERT_NE(resolve(path_of("four.bmp") + "(" + std::to_string(n)), nullptr);
  }
  EXPECT_EQ(task.picture_count, 30);
  // A prompt's handle points straight at a cache entry. The flush has to clear it, or it would
  // point at freed memory.
  item.picture_handles[0] = task.picture_cache[0];
  const size_t blocks = basecore::buf_count();
  picture_record* const next = resolve(path_of("four.bmp(31"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(task.picture_count, 1);
  EXPECT_EQ(task.picture_cache[0], next);
  EXPECT_EQ(item.picture_handles[0], nullptr);
  EXPECT_EQ(basecore::buf_count(), blocks - 29);  // thirty blocks freed, one made
  // The item is local to this test, while the fixture's destructor calls `release_bitmaps` later,
  // so the task must not keep its address.
  task.prompt_items[1] = nullptr;
}

TEST_F(Pictures, ReleaseFreesEachBlockOnceAndClearsTheHandles) {
  prompt_item item{};
  task.prompt_items[1] = &item;
  task.prompt_count = 1;
  write("four.bmp", bmp_file(dib24()));
  const size_t blocks = basecore::buf_count();
  picture_record* const entry = resolve(path_of("four.bmp"));
  // Two handles share one entry. Freeing once per handle would free the block twice; the count
  // must fall by exactly one.
  item.picture_handles = {entry, entry, nullptr};
  EXPECT_EQ(basecore::buf_count(), blocks + 1);
  release_bitmaps();
  EXPECT_EQ(basecore::buf_count(), blocks);
  EXPECT_EQ(task.picture_count, 0);
  EXPECT_EQ(item.picture_handles[0], nullptr);
  EXPECT_EQ(item.picture_handles[1], nullptr);
  task.prompt_items[1] = nullptr;
}

TEST_F(Pictures, BitmapWdGivesTheNaturalSizeFromTheHeader) {
  write("four.bmp", bmp_file(dib24()));
  // Both start at 9, a value no call here gives, so the 4s and the zeros after a failure must have
  // been written by `bitmap_wd`.
  uint16_t width = 9, height = 9;
  ASSERT_NE(bitmap_wd(path_of("four.bmp"), 0, 0, &width, &height), nullptr);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(bitmap_wd(path_of("none.bmp"), 0, 0, &width, &height), nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_NE(resolve(path_of("four.bmp")), nullptr);  // a whole entry replaces the header only
  EXPECT_EQ(task.picture_count, 1);
}

}  // namespace

namespace {

struct PromptPictures : screen_test {
  // Runs before the base fixture's destructor, so the pictures go while the screen's items still
  // exist.
  ~PromptPictures() override { screen::release_bitmaps(); }
};

TEST_F(PromptPictures, SetupBitmapsResolvesThePicturesThatPromptsNameWithTheirOffsets) {
  const std::string path = path_of("four.bmp");
  std::ofstream(path, std::ios::binary) << bmp_file(dib24());
  prompts(2).put(89, 1, path).put(92, 1, "10").put(93, 1, "20").put(95, 1, "8");
  build();
  // Unequal scales tell the axes apart: offset 10 becomes x = 20 at 200 %, and offset 20 becomes y
  // = 10 at 50 %.
  task.h_scale = 200;
  task.v_scale = 50;
  screen::setup_bitmaps(record());
  const prompt_item& first = item(1);
  ASSERT_NE(first.picture_handles[0], nullptr);
  EXPECT_EQ(first.picture_handles[0]->display_width, 16);  // 8 wanted, with the screen's 200 %
  EXPECT_EQ(first.picture_handles[0]->display_height, 4);  // 8 by the aspect, at 50 %
  // A file has no numbered pictures: each slot gets the file under its own number.
  ASSERT_NE(first.picture_handles[2], nullptr);
  EXPECT_EQ(first.picture_handles[2]->number, 3);
  EXPECT_EQ(first.picture_x, 20);
  EXPECT_EQ(first.picture_y, 10);
  EXPECT_EQ(item(2).picture_handles[0], nullptr);

  task.cur_prompt = 1;
  // The record changes without a new build, so the item's x can only move from 20 to 6, which is 3
  // at 200 %, through `pokebitmaparrays`.
  put(92, 1, "3").put(93, 1, "7");
  EXPECT_EQ(screen::pokebitmaparrays(record()), 3);
  EXPECT_EQ(item(1).picture_x, 6);
}

}  // namespace
