/*
 * Stores pictures as records of a database, resolves them by name and number, and checks the
 * resulting entries and the pixels they paint. The fixture creates a database, makes it the task's
 * data set and sets up one prompt at (2, 3). A test then stores bytes, resolves a name and, for
 * painting, hangs the entry on the prompt before calling display_bitmap. Bitmaps are counted in
 * the task's own list and compressed pictures in the shared list of GBL, so the two have separate
 * lifetimes and are released separately.
 */
#include "screen/graphics/stored_pictures.h"

#include <gmock/gmock.h>

#include <fstream>
#include <tuple>

#include "common/prompt_item.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/gfx/tests/metafile_writer.h"
#include "record/database_files.h"
#include "record/records.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/memory_stream.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/picture_painting.h"
#include "screen/graphics/pictures.h"
#include "screen/tests/graphics_fixture.h"
#include "screen/tests/picture_files.h"

namespace {

using namespace screen;
using namespace picture_files;
using testing::ElementsAre;
using testing::Field;

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// A JPEG of one colour, 8 x 8.
std::vector<uint8_t> flat_jpeg(COLORREF colour) {
  const gdi_handle bitmap = make_image(8, 8, 32);
  const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
  const gdi_handle before = gfx::SelectObject(dc, bitmap);
  const gdi_handle brush = gfx::CreateSolidBrush(colour);
  const rectangle all{0, 0, 8, 8};
  gfx::FillRect(dc, &all, brush);
  // The bitmap is selected out of the DC before it is encoded and deleted; by the GDI rule an
  // object still selected into a DC must not be deleted.
  gfx::SelectObject(dc, before);
  gfx::DeleteObject(brush);
  gfx::DeleteDC(dc);
  std::vector<uint8_t> jpeg = gfx::write_jpeg(bitmap, 95);
  gfx::DeleteObject(bitmap);
  return jpeg;
}

// A 4 x 4 metafile: a red_pixel square over the top-left quarter (the null pen: one pixel less right
// and down), a blue_pixel triangle in the top-right quarter.
std::vector<uint8_t> shapes_metafile() {
  // Records are played in order, so the brush has to be created as object 1 before it can be
  // selected. With the null stock pen the rectangle is filled but gets no outline.
  gfx::testing::metafile_writer out;
  out.header(4, 4, 3)
      .record(gfx::EMR_CREATEBRUSHINDIRECT, {1, 0, gfx::RGB(255, 0, 0), 0})
      .record(gfx::EMR_SELECTOBJECT, {1})
      .record(gfx::EMR_SELECTOBJECT, {gfx::ENHMETA_STOCK_OBJECT | gfx::NULL_PEN})
      .record(gfx::EMR_RECTANGLE, {0, 0, 2, 2});
  return out.finish();
}

// JPEG is lossy, so a decoded colour is compared with a tolerance of 8 in each channel: for a
// wanted 255, a 247 passes and a 246 does not.
bool near(COLORREF got, COLORREF want) {
  const auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
  return close(gfx::GetRValue(got), gfx::GetRValue(want)) &&
         close(gfx::GetGValue(got), gfx::GetGValue(want)) &&
         close(gfx::GetBValue(got), gfx::GetBValue(want));
}

class StoredPictures : public graphics_test {
 protected:
  StoredPictures() {
    // Drops messages left from before, so that a later take_transcript returns just what the test
    // itself caused.
    error::take_transcript();
    // At 100 percent the prompt's units are window pixels, which lets the tests use the area's (2,
    // 3) directly as a pixel position.
    task.h_scale = task.v_scale = 100;
    record::create_database(path_of("company.db"));
    db = dbselect::open_database(path_of("company.db"));
    // resolve passes no database; the search gets it from the task, and 0 here means that there is
    // no data set.
    task.dataset = static_cast<uint16_t>(db);
    display_area& area = item.label_area;
    area.x = 2;
    area.y = 3;
    area.width = area.height = 20;
    // The task holds a plain pointer to this fixture's member, so the destructor has to clear it
    // before item is gone.
    task.prompt_items[1] = &item;
    task.prompt_count = 1;
  }
  ~StoredPictures() override {
    // This releases the task's own pictures. The shared ones survive it and are freed one by one
    // below; std::exchange empties each slot before its picture is freed, so no slot is left
    // pointing at freed memory.
    release_bitmaps();
    task.prompt_items[1] = nullptr;
    GBL& global = gbl();
    for (size_t n = 0; n < global.shared_picture_count; ++n) {
      free_picture(std::exchange(global.shared_pictures[n], nullptr));
    }
    global.shared_picture_count = 0;
    // Injected drawing failures that a test did not use up must not hit the next one.
    gfx::clear_faults();
  }
  void store(const stored_picture& picture) const {
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on and
    // usually fails again at resolve.
    ASSERT_NE(write_stored_picture(db, picture), 0);
  }
  picture_record* resolve(std::string_view name, int32_t w = 0, int32_t h = 0) {
    return resolve_picture(task, name, 0, 1, 0, 0, w, h, 0);
  }
  // Reads a 24-bit bottom-up DIB: in a picture 4 rows high, y = 0 is the stored row 3. The bytes
  // lie as blue, green, red and are joined with red on top, so the result compares with red_pixel
  // and its like but is not a COLORREF, which has red in the low byte.
  static uint32_t pixel(const picture_record& entry, int x, int y) {
    const uint8_t* const row =
        entry.data->data + dib_row_bytes(entry.display_width) * (entry.display_height - 1 - y);
    return row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
  }
  // The stored DIB of a picture: the BMP file without its 14-byte file header.
  static std::vector<uint8_t> dib(const std::string& packed) { return bytes_of(packed); }

  int db = 0;
  prompt_item item{};
};

TEST_F(StoredPictures, BitmapsAreFoundByNameAndNumberWithTheirOwnValues) {
  // The key colour is stored as a name and comes back as the colour that trans_color gives for it.
  store({.name = "LOGO", .number = 1, .data = dib(dib24()), .key_colour = "RED",
         .x_offset = 3, .y_offset = 4});
  store({.name = "LOGO", .number = 2, .data = dib(dib8()), .h_percent = 50, .v_percent = 50});
  picture_record* const first = resolve("LOGO");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "LOGO");
  EXPECT_EQ(first->number, 1);
  EXPECT_EQ(first->kind, picture_bitmap);
  EXPECT_EQ(first->key_colour, trans_color("RED"));
  EXPECT_EQ(first->x_offset, 3);
  EXPECT_EQ(first->y_offset, 4);
  EXPECT_EQ(first->display_width, 4);
  EXPECT_EQ(first->data->flags, picture_owned_block);
  EXPECT_EQ(pixel(*first, 0, 0), red_pixel);
  EXPECT_EQ(pixel(*first, 3, 3), white_pixel);

  // The number follows the name after an opening bracket, with no closing one. The plain name
  // above found number 1.
  picture_record* const second = resolve("LOGO(2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->number, 2);
  EXPECT_EQ(second->display_width, 2);  // its own 50 %
  EXPECT_EQ(pixel(*second, 0, 0), green_pixel);
  EXPECT_EQ(second->key_colour, gbl().named_colours[lt_gray - 1]);  // none stored
  // Comparing the pointers shows that no second entry was made; the count of 2 below confirms it.
  EXPECT_EQ(resolve("logo"), first);  // from the cache, in any case
  EXPECT_EQ(task.picture_count, 2);
  EXPECT_EQ(resolve("LOGO(3"), nullptr);
  // The beginning of a stored name is not enough for a match.
  EXPECT_EQ(resolve("LOG"), nullptr);
}

TEST_F(StoredPictures, ScalePercentsOfZeroOrAbove200CountAs100) {
  struct case_ {
    uint16_t percent;
    int32_t side;
  };
  // The picture is 4 x 4. At 50 percent its side is 2 and at 200, the highest percentage still
  // obeyed, it is 8; 0 and 250 both leave it at 4.
  const case_ cases[] = {{0, 4}, {250, 4}, {50, 2}, {200, 8}};
  uint8_t number = 0;
  for (const case_& c : cases) {
    SCOPED_TRACE(c.percent);
    // Each case gets its own number, starting at 1. Under a repeated number the cache could return
    // the entry scaled for an earlier case.
    ++number;
    store({.name = "MARK", .number = number, .data = dib(dib24()), .h_percent = c.percent,
           .v_percent = c.percent});
    picture_record* const entry = resolve("MARK(" + std::to_string(number));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->display_width, c.side);
    EXPECT_EQ(entry->display_height, c.side);
  }
}

TEST_F(StoredPictures, WithoutADataSetOnlyTheLibrariesAreSearched) {
  store({.name = "MARK", .data = dib(dib24())});
  task.dataset = 0;
  EXPECT_EQ(resolve("MARK"), nullptr);
  task.dataset = static_cast<uint16_t>(db);
  // The earlier miss is not remembered: with the data set back, the same name is found.
  EXPECT_NE(resolve("MARK"), nullptr);
}

TEST_F(StoredPictures, ACompressedPictureIsSharedAndReadThroughTheMemoryStream) {
  const std::vector<uint8_t> jpeg = flat_jpeg(gfx::RGB(0, 0, 255));
  store({.name = "HARVEST", .kind = picture_compressed, .data = jpeg, .key_colour = "WHITE"});
  picture_record* const entry = resolve("HARVEST");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, picture_compressed);
  EXPECT_EQ(entry->state, picture_loaded);
  EXPECT_EQ(entry->natural_width, 8);
  EXPECT_EQ(entry->key_colour, trans_color("WHITE"));
  // A compressed picture goes into the shared list and leaves the task's count alone.
  EXPECT_EQ(task.picture_count, 0);
  ASSERT_EQ(gbl().shared_picture_count, 1);
  EXPECT_EQ(gbl().shared_pictures[0], entry);
  // After the load the memory stream still holds the stored JPEG, byte for byte.
  const auto stream = screen_res_stream().contents();
  EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.end()), jpeg);
  release_bitmaps();  // the task's pictures only
  // The shared entry outlives the release and is found again at the same address. Asking for 4 x 4
  // changes its display size, though the picture is naturally 8 x 8.
  EXPECT_EQ(resolve("HARVEST", 4, 4), entry);
  EXPECT_EQ(entry->display_width, 4);
}

TEST_F(StoredPictures, The121stSharedPictureIsNone) {
  store({.name = "HARVEST", .kind = picture_compressed, .data = flat_jpeg(gfx::RGB(0, 0, 255))});
  GBL& global = gbl();
  // Fills the shared list to its limit. The names differ from HARVEST so that none of them can
  // answer the search, and the entries come from new because the destructor hands each one to
  // free_picture.
  for (size_t n = 0; n < max_shared_pictures; ++n) {
    global.shared_pictures[n] = new picture_record{};
    std::snprintf(global.shared_pictures[n]->name, picture_name_size, "OTHER%zu", n);
  }
  global.shared_picture_count = max_shared_pictures;
  // With no slot left the picture is refused: the result is null and the count does not run past
  // the array.
  EXPECT_EQ(resolve("HARVEST"), nullptr);
  EXPECT_EQ(global.shared_picture_count, max_shared_pictures);
}

TEST_F(StoredPictures, AMetafileIsKeptOverItsOwnBlockAndPlayed) {
  const std::vector<uint8_t> bits = shapes_metafile();
  store({.name = "SHAPES", .kind = picture_metafile, .data = bits});
  picture_record* const entry = resolve("SHAPES", 8, 8);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, picture_metafile);
  EXPECT_EQ(entry->natural_width, 4);  // the bounds plus one
  EXPECT_EQ(entry->natural_height, 4);
  ASSERT_NE(entry->data, nullptr);
  EXPECT_EQ(entry->data->flags, picture_owned_block);
  // The entry's block begins with the stored metafile bytes, unchanged.
  EXPECT_EQ(std::vector<uint8_t>(entry->data->data, entry->data->data + bits.size()), bits);
  // With no buffer given, GetEnhMetaFileBits returns the size it would need.
  EXPECT_EQ(gfx::GetEnhMetaFileBits(entry->metafile, 0, nullptr), bits.size());

  // display_bitmap takes the picture from the prompt's handle, so the handle has to be set before
  // the call.
  item.picture_handles[0] = entry;
  display_bitmap(1, 1);
  // At (2, 3), 8 x 8: the square's 4 x 4 less one pixel right and down.
  for (const auto& [x, y, colour] : {std::tuple{2, 3, gfx::RGB(255, 0, 0)},
                                     {4, 5, gfx::RGB(255, 0, 0)},
                                     {5, 5, 0u},
                                     {1, 3, 0u}}) {
    EXPECT_EQ(gfx::GetPixel(task.window_dc, x, y), colour) << x << "," << y;
  }
  // At 4 x 4 nothing is enlarged: the 2 x 2 square loses its right column and bottom row, which
  // leaves the single pixel (20, 20).
  EXPECT_EQ(paint_bitmap("SHAPES", 20, 20, 4, 4, 0), 4);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 20, 20), gfx::RGB(255, 0, 0));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 21, 21), 0u);
}

TEST_F(StoredPictures, ShortRecordsAndDamagedPicturesGiveNoneAndSaySo) {
  // The new header promises 400 rows, but the bytes after the old 40-byte header still hold just
  // 4.
  std::string rows_missing = info_header(4, 400, 24) + dib24().substr(40);
  std::vector<uint8_t> broken_metafile = shapes_metafile();
  // One changed byte is enough for the metafile to be refused, while its length stays right.
  broken_metafile[92] = 7;
  store({.name = "ROWS", .data = bytes_of(rows_missing)});
  store({.name = "NOTJPEG", .kind = picture_compressed, .data = bytes_of("not a picture")});
  store({.name = "NOTEMF", .kind = picture_metafile, .data = broken_metafile});
  // The returned address is kept so that the record can be read back and altered below.
  const dma short_one = write_stored_picture(db, {.name = "SHORT", .data = dib(dib24())});
  {  // the header claims more bytes than the record holds
    // unique_buf owns the record buffer and frees it at the end of this block. The longer length
    // takes effect when rcwrt puts the record back into the database.
    const unique_buf stored(record::rcredl(db, short_one));
    ASSERT_NE(stored, nullptr);
    field::fld_put_num(stored.get(), stored_picture_field::data_length, 4,
                       static_cast<int64_t>(dib24().size() + 100));
    ASSERT_NE(record::rcwrt(db, stored.get()), 0);
  }
  for (const char* name : {"ROWS", "NOTJPEG", "NOTEMF", "SHORT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(resolve(name), nullptr);
    // Taking the transcript also empties it, so each name has to produce exactly one message of
    // its own.
    EXPECT_THAT(error::take_transcript(),
                ElementsAre(AllOf(Field(&error::message::text,
                                        std::string("Stored picture damaged: ") + name),
                                  Field(&error::message::flags, 4u))));
  }
  // A picture that fails to load leaves no half-made entry behind in either list.
  EXPECT_EQ(gbl().shared_picture_count, 0);
  EXPECT_EQ(task.picture_count, 0);
}

TEST_F(StoredPictures, APictureThatKeepsFailingIsReadAgainOnceIntoTheSameEntry) {
  store({.name = "HARVEST", .kind = picture_compressed, .data = flat_jpeg(gfx::RGB(0, 0, 255))});
  item.item_word24 = item.item_word26 = 8;
  picture_record* const entry = resolve("HARVEST");
  ASSERT_NE(entry, nullptr);
  item.picture_handles[0] = entry;
  // Remembered because a changed source image is the sign that the picture was read again.
  const gdi_handle first_image = entry->source_image;
  // Repeated StretchBlt failures into the window make display_bitmap read the stored picture
  // again. The entry is refilled in place, since the prompt and the shared list both still point
  // to it.
  gfx::fail_next("StretchBlt", 3, task.window_dc);
  display_bitmap(1, 1);
  EXPECT_EQ(gbl().shared_pictures[0], entry);  // the same entry, every handle still valid
  EXPECT_EQ(gbl().shared_picture_count, 1);
  EXPECT_NE(entry->source_image, first_image);
  EXPECT_TRUE(near(gfx::GetPixel(task.window_dc, 2, 3), gfx::RGB(0, 0, 255)));
  // The picture covers 8 x 8 pixels from (2, 3), so (9, 10) is its last pixel and (10, 11) lies
  // outside.
  EXPECT_TRUE(near(gfx::GetPixel(task.window_dc, 9, 10), gfx::RGB(0, 0, 255)));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 10, 11), 0u);
}

TEST_F(StoredPictures, OnThePrinterPicturesArePaintedAtOnceWithWhiteTransparent) {
  // Half white_pixel, half blue_pixel: on the printer white_pixel is the key colour.
  const gdi_handle bitmap = make_image(4, 2, 32);
  {
    const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
    const gdi_handle before = gfx::SelectObject(dc, bitmap);
    const gdi_handle blue_brush = gfx::CreateSolidBrush(gfx::RGB(0, 0, 255));
    const rectangle all{0, 0, 4, 2}, left{0, 0, 2, 2};
    // The whole bitmap is made blue first and its left 2 x 2 half is then whitened.
    gfx::FillRect(dc, &all, blue_brush);
    gfx::PatBlt(dc, left.left, left.top, 2, 2, gfx::WHITENESS);
    gfx::SelectObject(dc, before);
    gfx::DeleteObject(blue_brush);
    gfx::DeleteDC(dc);
  }
  // An empty string means success. The file is needed twice: as the source of the stored record
  // and as a picture painted directly from its path.
  ASSERT_EQ(gfx::write_png(bitmap, path_of("half.png")), "");
  store({.name = "HALF", .kind = picture_compressed, .data = [&] {
           const std::string png_path = path_of("half.png");
           std::ifstream file(png_path, std::ios::binary);
           return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
         }()});
  gfx::DeleteObject(bitmap);
  // The page serves as printer and as drawing target, so paint_bitmap puts its output there and
  // not into the window.
  task.printer_dc = task.draw_dc = gfx::create_page_dc(12, 6, 96, 96);
  // The page is green so that a transparent pixel can be told from a white one that was painted.
  const gdi_handle green_brush = gfx::CreateSolidBrush(gfx::RGB(0, 255, 0));
  const rectangle page{0, 0, 12, 6};
  gfx::FillRect(task.draw_dc, &page, green_brush);
  gfx::DeleteObject(green_brush);
  // The same picture is painted once from the file and once from the database. At x = 6 the white
  // columns 6 and 7 leave the page green, columns 8 and 9 are blue, and column 10 is page again.
  for (const auto& [name, x] : {std::pair{path_of("half.png"), 1}, {std::string("HALF"), 6}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(paint_bitmap(name.c_str(), static_cast<int16_t>(x), 2, 0, 0, 0), 4);
    EXPECT_EQ(gfx::GetPixel(task.draw_dc, x, 2), gfx::RGB(0, 255, 0));  // white_pixel: transparent
    EXPECT_EQ(gfx::GetPixel(task.draw_dc, x + 2, 2), gfx::RGB(0, 0, 255));
    EXPECT_EQ(gfx::GetPixel(task.draw_dc, x + 3, 3), gfx::RGB(0, 0, 255));
    EXPECT_EQ(gfx::GetPixel(task.draw_dc, x + 4, 3), gfx::RGB(0, 255, 0));
  }
  // Drawing goes back to the window before the fixture is torn down.
  task.draw_dc = task.window_dc;
}

}  // namespace
