/*
 * Paints small pictures that the tests write themselves and checks single pixels of the window and
 * its back buffer. The scaler tests run shrink_pixels on plain byte arrays. The others resolve a
 * file to a picture record, which display_bitmap paints through a prompt item or scale_bitmap
 * scales, or they give the file name straight to one of the paint functions. Expected places add
 * up the label area, its insets and the item's own offsets. Global settings such as the system
 * version are shared between tests, so those that change them set them back.
 */
#include "screen/graphics/picture_painting.h"

#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "common/prompt_item.h"
#include "record/plain_files.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/pictures.h"
#include "screen/graphics/wallpaper.h"
#include "screen/tests/graphics_fixture.h"

namespace {

using namespace screen;

// Shrinks a square image to a smaller square one. Rows have no padding, so the row length is just
// side x bytes.
std::vector<uint8_t> shrink(const std::vector<uint8_t>& source, int side, int target_side,
                            int bytes) {
  std::vector<uint8_t> target(static_cast<size_t>(target_side) * target_side * bytes);
  shrink_pixels(source.data(), side, side, side * bytes, target.data(), target_side, target_side,
                target_side * bytes, bytes);
  return target;
}

TEST(OwnScaler, HalvingAveragesEachChannelWithRounding) {
  // Each pixel weighs 2048 of 8192: (c x 2048 + 4096) / 8192 each, summed.
  const std::vector<uint8_t> source = {10, 20,  30,  40,  50,  60,  70,  80,
                                       90, 100, 110, 120, 130, 140, 150, 160};
  // In the first channel 10, 50, 90 and 130 give 3, 13, 23 and 33, which makes 72 and not the true
  // mean of 70, because each pixel is rounded before the sum. In the second, 20 gives 5.5 and is
  // cut to 5, and the sum is 80.
  EXPECT_EQ(shrink(source, 2, 1, 4), (std::vector<uint8_t>{72, 80, 92, 100}));
}

TEST(OwnScaler, WhiteStaysWhiteAndBlackStaysBlack) {
  for (const int bytes : {3, 4}) {
    SCOPED_TRACE(bytes);
    // Rounding could push white over the top: (255 x 2048 + 4096) / 8192 is 64, and four of them
    // make 256. The sum has to be capped at 255, since in a byte it would wrap to 0.
    const std::vector<uint8_t> white(4 * 4 * bytes, 255), black(4 * 4 * bytes, 0);
    EXPECT_EQ(shrink(white, 4, 2, bytes), std::vector<uint8_t>(2 * 2 * bytes, 255));
    EXPECT_EQ(shrink(black, 4, 2, bytes), std::vector<uint8_t>(2 * 2 * bytes, 0));
  }
}

TEST(OwnScaler, AStrongShrinkAddsTheBiasToEveryWeight) {
  // 64 to 2: each pixel weighs 256 x 256 / 8192 = 8, and 255 x 8 rounds to nothing; with the
  // bias of 12 each adds 1.
  std::vector<uint8_t> source(64 * 64 * 4, 0);
  // Only the third channel is set. With the bias a pixel weighs 20, and (255 x 20 + 4096) / 8192
  // gives 1. A target pixel covers 32 x 32 = 1024 of them, so the sum is capped at 255. The zero
  // channels give 4096 / 8192, which is 0, and stay black.
  for (size_t n = 2; n < source.size(); n += 4) source[n] = 255;
  const std::vector<uint8_t> target = shrink(source, 64, 2, 4);
  for (size_t n = 0; n < target.size(); ++n) EXPECT_EQ(target[n], n % 4 == 2 ? 255 : 0) << n;
  // 16 to 8 weighs 2048 a pixel, factors above the bias's limit: no bias.
  std::vector<uint8_t> mild(16 * 16 * 4, 0);
  for (size_t n = 2; n < mild.size(); n += 4) mild[n] = 100;
  const std::vector<uint8_t> scaled = shrink(mild, 16, 8, 4);
  EXPECT_EQ(scaled[2], 100);  // 4 x (100 x 2048 + 4096) / 8192 = 4 x 25
}

std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A 2 x 2 24-bit BMP of one colour (B, G, R).
std::string square_bmp(uint8_t b, uint8_t g, uint8_t r) {
  std::string dib = le32(40) + le32(2) + le32(2) + le16(1) + le16(24) + std::string(24, '\0');
  for (int row = 0; row < 2; ++row) {
    // Two pixels take 6 bytes, and the two zeros pad the row to 8, a multiple of four.
    dib += std::string{char(b), char(g), char(r), char(b), char(g), char(r), '\0', '\0'};
  }
  return "BM" + le32(static_cast<uint32_t>(14 + dib.size())) + le32(0) + le32(54) + dib;
}

// A 2 x 2 blue PNG file.
void write_blue_png(const std::string& path) {
  const gdi_handle bitmap = make_image(2, 2, 32);
  const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
  const gdi_handle before = gfx::SelectObject(dc, bitmap);
  const gdi_handle brush = gfx::CreateSolidBrush(gfx::RGB(0, 0, 255));
  const rectangle all{0, 0, 2, 2};
  gfx::FillRect(dc, &all, brush);
  // The bitmap has to be out of the context before it is written and deleted; the brush was never
  // selected and can go at once.
  gfx::SelectObject(dc, before);
  gfx::DeleteObject(brush);
  gfx::DeleteDC(dc);
  ASSERT_EQ(gfx::write_png(bitmap, path), "");
  gfx::DeleteObject(bitmap);
}

class PicturePainting : public graphics_test {
 protected:
  PicturePainting() {
    // At 100 the places and sizes given in the tests are the pixels painted.
    task.h_scale = task.v_scale = 100;
    display_area& area = item.label_area;  // x 4, y 6, top inset 1, left inset 2
    area.x = 4;
    area.y = 6;
    area.width = area.height = 20;
    area.e1 = 1;
    area.e3 = 2;
    // Prompt items count from 1, which is why the tests call display_bitmap with 1 first.
    task.prompt_items[1] = &item;
    task.prompt_count = 1;
  }
  ~PicturePainting() override {
    release_bitmaps();
    // The item is a member here and is destroyed before the base class, so the task must not keep
    // pointing at it.
    task.prompt_items[1] = nullptr;
  }
  picture_record* resolve(const std::string& name) {
    return resolve_picture(task, path_of(name), 0, 1, 0, 0, 0, 0, 0);
  }
  prompt_item item{};
};

TEST_F(PicturePainting, AnEmptySlotFallsBackToTheNextLowerPicture) {
  std::ofstream(path_of("red.bmp"), std::ios::binary) << square_bmp(0, 0, 255);
  // Only the first slot is filled. Asking for picture 3 below has to go down to it past two empty
  // ones.
  item.picture_handles[0] = resolve("red.bmp");
  item.picture_x = 1;
  item.picture_y = 2;
  display_bitmap(1, 3);
  // At x 4 + 2 + 1 = 7, y 6 + 1 + 2 = 9, both in the window and in the back buffer.
  for (const dc_handle dc : {task.window_dc, task.back_dc}) {
    EXPECT_EQ(gfx::GetPixel(dc, 7, 9), gfx::RGB(255, 0, 0));
    EXPECT_EQ(gfx::GetPixel(dc, 8, 10), gfx::RGB(255, 0, 0));
    EXPECT_EQ(gfx::GetPixel(dc, 9, 10), 0u);
    EXPECT_EQ(gfx::GetPixel(dc, 6, 9), 0u);
  }
  // The first painting ended at 8,10. Pixel 9,11 lies one further both ways, so it turns red only
  // through the flag.
  display_bitmap(1, 1 | picture_slot::one_more);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 9, 11), gfx::RGB(255, 0, 0));
}

TEST_F(PicturePainting, TheKeyColourStaysTransparent) {
  // A picture made wholly of the key colour must leave no trace. The pixel checked, 6,7, is the
  // label area's corner plus the insets, where its first pixel would be.
  const COLORREF grey = gbl().named_colours[lt_gray - 1];
  std::ofstream(path_of("grey.bmp"), std::ios::binary)
      << square_bmp(gfx::GetBValue(grey), gfx::GetGValue(grey), gfx::GetRValue(grey));
  item.picture_handles[0] = resolve("grey.bmp");
  display_bitmap(1, 1);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 6, 7), 0u);
}

TEST_F(PicturePainting, ACompressedPictureIsScaledOnceToTheWantedSize) {
  write_blue_png(path_of("blue.png"));
  // These two words hold the wanted width and height. From 6,7 a picture of 4 x 3 ends at 9,9, so
  // column 10 and row 10 stay black.
  item.item_word24 = 4;
  item.item_word26 = 3;
  item.picture_handles[0] = resolve("blue.png");
  ASSERT_NE(item.picture_handles[0], nullptr);
  display_bitmap(1, 1);
  picture_record& picture = *item.picture_handles[0];
  EXPECT_EQ(picture.scaled_width, 4);
  EXPECT_EQ(picture.scaled_height, 3);
  const gdi_handle scaled = picture.scaled_image;
  display_bitmap(1, 1);
  EXPECT_EQ(picture.scaled_image, scaled);  // not scaled again
  for (const dc_handle dc : {task.window_dc, task.back_dc}) {
    EXPECT_EQ(gfx::GetPixel(dc, 6, 7), gfx::RGB(0, 0, 255));
    EXPECT_EQ(gfx::GetPixel(dc, 9, 9), gfx::RGB(0, 0, 255));
    EXPECT_EQ(gfx::GetPixel(dc, 10, 9), 0u);
    EXPECT_EQ(gfx::GetPixel(dc, 9, 10), 0u);
  }
}

TEST_F(PicturePainting, TasksOnThreadsScaleAndPaperWithoutDisturbingEachOther) {
  std::ofstream(path_of("red.bmp"), std::ios::binary) << square_bmp(0, 0, 255);
  write_blue_png(path_of("blue.png"));
  // This set is global and all the threads paper from it, so it is filled before they start and
  // given up after they are joined.
  wallpaper_set& paper = gbl().wallpapers[label_wallpaper];
  const std::string bmp = square_bmp(0, 0, 255);  // the red picture papers the label areas too
  paper.file = record::open_file(path_of("red.bmp"), record::open_mode::read_only);
  // The length leaves out the 14 bytes of the file header.
  paper.data_length = static_cast<int32_t>(bmp.size() - 14);

  constexpr int threads = 3, rounds = 20;
  // Each thread counts in its own element, so no lock is needed. The array is read only after the
  // join.
  std::array<int, threads> wrong{};
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([this, t, &wrong] {
      // Asked for inside the thread, so that it is the thread's own task and not the fixture's.
      PWS& own = *find_pws();
      own.h_scale = own.v_scale = 100;
      const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, 16, 16);
      own.window_dc = own.draw_dc = gfx::create_surface_dc(bitmap);
      prompt_item mine{};
      mine.label_area.width = mine.label_area.height = 12;
      own.prompt_items[1] = &mine;
      own.prompt_count = 1;
      for (int n = 0; n < rounds; ++n) {
        // Runs through the sizes 2 to 6, shifted by the thread's number: in round 0 the threads
        // want 2, 3 and 4. The same file is thus scaled to different sizes at the same time.
        const int side = 2 + (n + t) % 5;
        mine.item_word24 = mine.item_word26 = static_cast<uint16_t>(side);
        mine.picture_handles[0] = resolve_picture(own, path_of("blue.png"), 0, 1, 0, 0, 0, 0, 0);
        display_bitmap(1, 1);
        // The area starts at 0,0 without insets, so this is the picture's last pixel; it would
        // miss the blue if the image had been scaled to a smaller size.
        if (gfx::GetPixel(own.window_dc, side - 1, side - 1) != gfx::RGB(0, 0, 255)) ++wrong[t];
        // The red paper covers the blue picture, so the next round can't pass on pixels left from
        // this one.
        display_wallpaper(1, wallpaper_flag::reload);
        if (gfx::GetPixel(own.window_dc, 1, 1) != gfx::RGB(255, 0, 0)) ++wrong[t];
      }
      release_bitmaps();
      // The item lives on this thread's stack, so the task has to forget it before the thread
      // ends.
      own.prompt_items[1] = nullptr;
      gfx::DeleteDC(std::exchange(own.window_dc, dc_handle::none));
      own.draw_dc = dc_handle::none;
      gfx::DeleteObject(bitmap);
    });
  }
  for (std::thread& thread : running) thread.join();
  EXPECT_THAT(wrong, testing::Each(0));
  record::close_handle(paper.file);
  gfx::DeleteObject(paper.bitmap);
  paper = {};
}

}  // namespace

namespace {

struct PaintBitmap : PicturePainting {};

TEST_F(PaintBitmap, PaintsANamedPictureAtItsPlaceAndAnswersItsWidth) {
  std::ofstream(path_of("red.bmp"), std::ios::binary) << square_bmp(0, 0, 255);
  EXPECT_EQ(screen::paint_bitmap(path_of("red.bmp").c_str(), 3, 4, 4, 4, 0), 4);
  for (const dc_handle dc : {task.window_dc, task.back_dc}) {
    EXPECT_EQ(gfx::GetPixel(dc, 3, 4), gfx::RGB(255, 0, 0));
    EXPECT_EQ(gfx::GetPixel(dc, 6, 7), gfx::RGB(255, 0, 0));
    EXPECT_EQ(gfx::GetPixel(dc, 7, 7), 0u);
    EXPECT_EQ(gfx::GetPixel(dc, 2, 4), 0u);
  }
  // With width and height 0 the picture keeps its own size, 2 x 2, and the answer is that width.
  EXPECT_EQ(screen::paint_bitmap(path_of("red.bmp").c_str(), 0, 0, 0, 0, 0), 2);  // natural
  EXPECT_EQ(screen::paint_bitmap("", 0, 0, 4, 4, 0), 0);
  EXPECT_EQ(screen::paint_bitmap(path_of("none.bmp").c_str(), 0, 0, 4, 4, 0), 0);
  task.flag_word_9.set(0x4000000);  // no pictures from files
  EXPECT_EQ(screen::paint_bitmap(path_of("red.bmp").c_str(), 0, 0, 4, 4, 0), 0);
  task.flag_word_9.clear(0x4000000);
}

TEST_F(PaintBitmap, AnOpacityOptionBlendsACompressedPicture) {
  write_blue_png(path_of("blue.png"));
  // The option is written after the path. A number is the opacity in percent; a colour, as in the
  // next test, is the key to leave out.
  const std::string name = path_of("blue.png") + "/T=40";
  EXPECT_EQ(screen::paint_bitmap(name.c_str(), 1, 1, 3, 3, 0), 3);
  // 40 %: alpha 102; blue 255 x 102 / 255 = 102 over black.
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 1, 1), gfx::RGB(0, 0, 102));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 3, 3), gfx::RGB(0, 0, 102));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 4, 4), 0u);
}

TEST_F(PaintBitmap, AKeyColourOptionLeavesThatColourOfACompressedPictureTransparent) {
  write_blue_png(path_of("blue.png"));
  // Green differs from both the blue picture and the black the surfaces start with, so a pixel
  // left alone can be told from one painted in either.
  const gdi_handle green = gfx::CreateSolidBrush(gfx::RGB(0, 255, 0));
  const rectangle all{0, 0, side, side};
  for (const dc_handle dc : {task.window_dc, task.back_dc}) gfx::FillRect(dc, &all, green);
  gfx::DeleteObject(green);
  // Blue is the key: nothing of the picture shows, in the window or the back buffer.
  const std::string keyed = path_of("blue.png") + "/T=RGB(0,0,255";
  // The answer is the picture's width even though none of its pixels show.
  EXPECT_EQ(screen::paint_bitmap(keyed.c_str(), 2, 2, 2, 2, 0), 2);
  // Another key: the picture is painted.
  const std::string other = path_of("blue.png") + "/T=RED";
  EXPECT_EQ(screen::paint_bitmap(other.c_str(), 6, 2, 2, 2, 0), 2);
  for (const dc_handle dc : {task.window_dc, task.back_dc}) {
    EXPECT_EQ(gfx::GetPixel(dc, 2, 2), gfx::RGB(0, 255, 0));
    EXPECT_EQ(gfx::GetPixel(dc, 3, 3), gfx::RGB(0, 255, 0));
    EXPECT_EQ(gfx::GetPixel(dc, 6, 2), gfx::RGB(0, 0, 255));
    EXPECT_EQ(gfx::GetPixel(dc, 7, 3), gfx::RGB(0, 0, 255));
    EXPECT_EQ(gfx::GetPixel(dc, 8, 3), gfx::RGB(0, 255, 0));
  }
}

}  // namespace

namespace {

struct Mirroring : PicturePainting {
  ~Mirroring() override { gbl().os_version = {6, 1}; }
  void clear_both() {
    const gdi_handle black = gfx::CreateSolidBrush(0);
    const rectangle all{0, 0, side, side};
    for (const dc_handle dc : {task.window_dc, task.back_dc}) {
      // FillRect respects the clip region, so a part hidden by the last case would otherwise keep
      // its old colour.
      gfx::SelectClipRgn(dc, gdi_handle::none);
      gfx::FillRect(dc, &all, black);
    }
    gfx::DeleteObject(black);
  }
};

// Hiding part of the window from drawing makes the two ways visible. A copy takes the window's
// pixels, so the back buffer gets the black of the hidden part; drawing again paints the back
// buffer by itself, and the picture is whole there. Each case therefore names the colour the back
// buffer must have at the hidden rectangle.
TEST_F(Mirroring, TheSystemVersionDecidesBetweenACopyAndDrawingAgain) {
  // The picture covers x 6 to 9, y 7 to 10 of the window.
  struct case_ {
    const char* file;
    uint8_t minor;
    bool own_size;
    rectangle hidden;  // of the window
    COLORREF back_at_hidden;
  };
  const COLORREF blue = gfx::RGB(0, 0, 255);
  const case_ cases[] = {
      {"blue.png", 1, false, {8, 7, 10, 11}, 0},     // copied: the hidden part stays black
      {"blue.png", 0, false, {8, 7, 10, 11}, blue},  // 6.0: drawn again
      {"blue.png", 1, true, {8, 7, 10, 11}, blue},   // own size, a corner hidden: drawn again
      {"blue.png", 1, true, {7, 8, 8, 9}, 0},        // own size, both corners seen: copied
      {"MAGNIFY.png", 1, true, {7, 8, 8, 9}, blue},  // a magnifier is always drawn again
  };
  write_blue_png(path_of("blue.png"));
  write_blue_png(path_of("MAGNIFY.png"));
  item.item_word24 = item.item_word26 = 4;
  const dc_handle bitmap_dc = gfx::CreateCompatibleDC(dc_handle::none);
  for (const case_& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " 6." << int{c.minor} << " " << c.own_size);
    clear_both();
    gbl().os_version = {6, c.minor};
    // Setting this global context is what makes the case one of the picture's own size; without it
    // the context is none.
    gbl().bitmap_dc = c.own_size ? bitmap_dc : dc_handle::none;
    item.picture_handles[0] = resolve(c.file);
    // Right and bottom are exclusive: 8, 7, 10, 11 hides the picture's right half with two of its
    // corners, while 7, 8, 8, 9 hides one pixel within it.
    gfx::ExcludeClipRect(task.window_dc, c.hidden.left, c.hidden.top, c.hidden.right,
                         c.hidden.bottom);
    display_bitmap(1, 1);
    // GetPixel answers an error value for a pixel outside the clip region, so the clip has to go
    // before the hidden part is read.
    gfx::SelectClipRgn(task.window_dc, gdi_handle::none);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 6, 10), blue);
    EXPECT_EQ(gfx::GetPixel(task.back_dc, 6, 10), blue);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, c.hidden.left, c.hidden.top), 0u);
    EXPECT_EQ(gfx::GetPixel(task.back_dc, c.hidden.left, c.hidden.top), c.back_at_hidden);
  }
  gbl().bitmap_dc = dc_handle::none;
  gfx::DeleteDC(bitmap_dc);
  clear_both();
}

}  // namespace

namespace {

struct Scaling : PicturePainting {
  // A picture of a 2 x 2 image of one colour, translucent at `opacity` percent.
  picture_record* translucent(uint8_t opacity) {
    write_blue_png(path_of("blue.png"));
    picture_record* const picture = resolve("blue.png");
    // Set in the record directly, where a file name would give it with the /T= option.
    picture->opacity = opacity;
    return picture;
  }
  static uint32_t scaled_pixel(const picture_record& picture) {
    const gfx::BITMAP shape = image_shape(picture.scaled_image);
    // Reads the first pixel straight from the image's bits, as alpha, red, green, blue from the
    // top byte down.
    return *static_cast<const uint32_t*>(shape.bmBits);
  }
};

TEST_F(Scaling, OpacityIsAlphaOnTheScreenAndLighteningOnThePrinter) {
  picture_record* const picture = translucent(40);
  scale_bitmap(picture, 3, 3);
  EXPECT_EQ(picture->state & picture_photographic, picture_photographic);
  EXPECT_EQ(image_shape(picture->scaled_image).bmBitsPixel, 32);
  // Alpha 40 x 255 / 100 = 102; blue premultiplied: 255 x 102 / 255 = 102.
  EXPECT_EQ(scaled_pixel(*picture), 0x66000066u);

  // Drawing into the printer's context is what makes this a print. Paper has no alpha to blend
  // with, so the colours are lightened instead.
  task.printer_dc = task.draw_dc = gfx::create_page_dc(8, 8, 300, 300);
  // The size is the same as before, yet the image has to be made anew, since the screen's
  // translucent one won't do for the page.
  scale_bitmap(picture, 3, 3);
  // Opaque, each channel c + (255 - c) x 60 / 100: blue stays 255, red and green become 153.
  EXPECT_EQ(scaled_pixel(*picture), 0xFF9999FFu);
  task.draw_dc = task.window_dc;
}

TEST_F(Scaling, FailedDrawingIsTriedTwiceMore) {
  write_blue_png(path_of("blue.png"));
  item.item_word24 = item.item_word26 = 2;
  item.picture_handles[0] = resolve("blue.png");
  gbl().os_version = {5, 1};  // mirrored by drawing again
  // Two failures are used up by the first two tries on the window. The back buffer is another
  // context and is not affected.
  gfx::fail_next("StretchBlt", 2, task.window_dc);
  display_bitmap(1, 1);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 6, 7), gfx::RGB(0, 0, 255));  // the third try
  EXPECT_EQ(gfx::GetPixel(task.back_dc, 6, 7), gfx::RGB(0, 0, 255));

  item.label_area.x = 14;  // elsewhere; three failures paint nothing, not even the back buffer
  // One failure more uses up all three tries. The back buffer could still be drawn, but has to
  // stay as it was, in step with the window.
  gfx::fail_next("StretchBlt", 3, task.window_dc);
  display_bitmap(1, 1);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 16, 7), 0u);
  EXPECT_EQ(gfx::GetPixel(task.back_dc, 16, 7), 0u);
  gbl().os_version = {6, 1};
  // Takes off what is left of the faults, so that no later test runs into them.
  gfx::clear_faults();
}

}  // namespace

namespace {

struct Reveal : PicturePainting {};

TEST_F(Reveal, APictureIsRevealedBandByBandOverTheBackBuffer) {
  const gdi_handle green = gfx::CreateSolidBrush(gfx::RGB(0, 255, 0));
  const rectangle all{0, 0, side, side};
  // Only the back buffer is green, so green in the window shows where a band was copied from it.
  gfx::FillRect(task.back_dc, &all, green);
  gfx::DeleteObject(green);
  write_blue_png(path_of("blue.png"));
  item.item_word24 = 4;
  item.item_word26 = 3;
  item.picture_handles[0] = resolve("blue.png");
  // This flag turns on the painting in bands.
  task.flag_word_10.set(0x2000);
  gfx::fail_next("StretchBlt", 1, task.window_dc);  // the first band's copy of the back buffer
  display_bitmap(1, 1);
  task.flag_word_10.clear(0x2000);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 0, 3), 0u);  // rows 0 to 3: one band, left out
  // The second band starts at row 4 and is copied although the first one failed.
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 0, 4), gfx::RGB(0, 255, 0));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 31, 31), gfx::RGB(0, 255, 0));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 6, 7), gfx::RGB(0, 0, 255));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 9, 9), gfx::RGB(0, 0, 255));
  EXPECT_EQ(gfx::GetPixel(task.back_dc, 6, 7), gfx::RGB(0, 255, 0));  // nothing mirrored
  // GetClipRgn needs an existing region to fill, hence the empty one. It answers 0 when the
  // context has no clip region.
  const gdi_handle clip = gfx::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(gfx::GetClipRgn(task.window_dc, clip), 0);  // the clip is taken off
  gfx::DeleteObject(clip);
}

}  // namespace

namespace {

// A 2 x 2 24-bit BMP: the top row red, the bottom row blue.
std::string two_rows_bmp() {
  std::string dib = le32(40) + le32(2) + le32(2) + le16(1) + le16(24) + std::string(24, '\0');
  dib += std::string("\xFF\x00\x00\xFF\x00\x00\x00\x00", 8);  // bottom: blue
  dib += std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8);  // top: red
  return "BM" + le32(static_cast<uint32_t>(14 + dib.size())) + le32(0) + le32(54) + dib;
}

struct Background : PicturePainting {};

// The 5 x 3 asked for is resolved as 6 x 4, whose rows are red, red, blue, blue. Copying starts at
// the second row, so the window shows red, blue, blue from row 4 on. The function answers the
// larger width, 6.
TEST_F(Background, IsResolvedOnePixelLargerAndCopiedFromItsSecondRowWithoutShear) {
  std::ofstream(path_of("rows.bmp"), std::ios::binary) << two_rows_bmp();
  const dc_handle before = gbl().bitmap_dc;
  // 6 x 4 at 3 bytes a pixel: rows of 18 bytes padded to 20.
  EXPECT_EQ(screen::paint_background_bitmap(path_of("rows.bmp").c_str(), 3, 4, 5, 3), 6);
  const COLORREF red = gfx::RGB(255, 0, 0), blue = gfx::RGB(0, 0, 255);
  // All five columns are checked because a wrong row length, 18 bytes instead of the padded 20,
  // would shift the pixels from row to row and mix the colours.
  for (int x = 3; x < 8; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, x, 4), red);  // the section's second row
    EXPECT_EQ(gfx::GetPixel(task.window_dc, x, 5), blue);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, x, 6), blue);
    EXPECT_EQ(gfx::GetPixel(task.window_dc, x, 3), 0u);
  }
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 8, 5), 0u);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 2, 5), 0u);
  // The global context and the task's flag must be as they were before, or later paintings would
  // take another path.
  EXPECT_EQ(gbl().bitmap_dc, before);
  EXPECT_FALSE(task.flag_word_4.has(0x200000));
}

}  // namespace

namespace {

TEST_F(Background, AFramePictureGoesToTheFramesContextAtTheWantedSize) {
  std::ofstream(path_of("rows.bmp"), std::ios::binary) << two_rows_bmp();
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, 8, 8);
  const dc_handle frame = gfx::create_surface_dc(bitmap);
  // The frame has its own surface, reached through this global entry and not through the task.
  gbl().frame_dcs[0] = frame;
  // Here the size is taken as asked, without the extra pixel, so the answer is 3. Each picture row
  // is stretched to two: rows 2 and 3 are red, 4 and 5 blue, in columns 1 to 3.
  EXPECT_EQ(screen::paint_frame_bitmap(path_of("rows.bmp").c_str(), 1, 2, 3, 4), 3);
  EXPECT_EQ(gfx::GetPixel(frame, 1, 2), gfx::RGB(255, 0, 0));
  EXPECT_EQ(gfx::GetPixel(frame, 3, 3), gfx::RGB(255, 0, 0));
  EXPECT_EQ(gfx::GetPixel(frame, 3, 5), gfx::RGB(0, 0, 255));
  EXPECT_EQ(gfx::GetPixel(frame, 4, 5), 0u);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 1, 2), 0u);  // not the window
  // Painting the frame must leave the task drawing into its window again.
  EXPECT_EQ(task.draw_dc, task.window_dc);
  EXPECT_EQ(screen::paint_frame_bitmap(path_of("none.bmp").c_str(), 1, 2, 3, 4), 0);
  // Taken out before the context is deleted, so that the global entry never names a dead one.
  gbl().frame_dcs[0] = dc_handle::none;
  gfx::DeleteDC(frame);
  gfx::DeleteObject(bitmap);
}

}  // namespace
