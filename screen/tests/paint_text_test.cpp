/*
 * Draws values through the field engine's paint mode into a small bitmap and judges the result by
 * its pixels. The fixture points the task at two bitmaps, the window and its back buffer, and
 * draw() fills the task's paint block and passes it to get_key. ink() then reduces the window to
 * the extent and count of one colour's pixels, so a test can compare a tagged or shifted drawing
 * with a plain one of the same word. Text widths are measured at the end without drawing.
 */
#include <fstream>

#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/paint_text.h"
#include "screen/graphics/font_list.h"
#include "screen/graphics/font_names.h"
#include "tests/support/fixtures.h"

namespace {

constexpr int wide = 240, high = 40;
constexpr COLORREF white = gfx::RGB(255, 255, 255), black = gfx::RGB(0, 0, 0);
constexpr COLORREF red = gfx::RGB(255, 0, 0);

// Starts inside out, with right and bottom at -1, so the first matching pixel sets all four edges
// through min and max. Without a match right stays -1 and would pass an upper bound, which is why
// such checks come with a count or a lower bound.
struct ink_box {
  int left = wide, top = high, right = -1, bottom = -1, count = 0;
  bool operator==(const ink_box&) const = default;
};

std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A window of 240 x 40 with its back buffer, and one row area over all of it painted white with
// black text.
struct PaintText : task_test {
  PaintText() {
    window = gfx::CreateCompatibleBitmap(dc_handle::none, wide, high);
    task.window_dc = task.draw_dc = gfx::create_surface_dc(window);
    task.back_dc = gfx::CreateCompatibleDC(task.window_dc);
    back = gfx::CreateCompatibleBitmap(task.window_dc, wide, high);
    gfx::SelectObject(task.back_dc, back);
    area.width = wide;
    area.height = high;
    area.font_size = 16;
    style.fill(0);
    // Slot 0 is the colour the row is filled with, slot 3 that of the text; a selected row swaps
    // them.
    style[0] = white;
    style[3] = black;
    area.font_index = screen::add_font("ARIAL");
  }
  ~PaintText() override {
    // This is the same handle as window_dc, so it is cleared here and deleted once below. The
    // contexts go before the bitmaps, which must not be deleted while selected.
    task.draw_dc = dc_handle::none;
    gfx::DeleteDC(std::exchange(task.window_dc, dc_handle::none));
    gfx::DeleteDC(std::exchange(task.back_dc, dc_handle::none));
    gfx::DeleteObject(window);
    gfx::DeleteObject(back);
  }

  // Draws a value through the paint mode of the field engine.
  void draw(std::string text, const char* mask = "X(40)", uint8_t fill = 0) {
    // The request points into this member, so the text stays valid after the argument is gone. The
    // capacity adds one for the terminating zero.
    value = std::move(text);
    field_request& request = task.paint_block;
    request.text = value.data();
    request.capacity = value.size() + 1;
    request.mask = mask;
    request.area = &area;
    request.style = style.data();
    request.rows = request.line = 1;
    request.fill_char = fill;
    request.draw_flags = draw_flag::draw;
    keyentry::get_key(request);
  }
  ink_box ink(COLORREF colour = black) const {
    ink_box box;
    for (int y = 0; y < high; ++y) {
      for (int x = 0; x < wide; ++x) {
        if (gfx::GetPixel(task.window_dc, x, y) != colour) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
    }
    return box;
  }
  bool twin() const {
    for (int y = 0; y < high; ++y) {
      for (int x = 0; x < wide; ++x) {
        if (gfx::GetPixel(task.window_dc, x, y) != gfx::GetPixel(task.back_dc, x, y)) return false;
      }
    }
    return true;
  }

  // A red BMP of 6 x 6, 24 bits, as a file of the test's own.
  std::string red_dot() const {
    std::string dib = le32(40) + le32(6) + le32(6) + le16(1) + le16(24) + std::string(24, '\0');
    for (int row = 0; row < 6; ++row) {
      // A pixel is stored blue, green, red. Six take 18 bytes, and the two zeros below pad the row
      // to 20, since BMP rows end on a multiple of four.
      for (int x = 0; x < 6; ++x) dib += std::string("\x00\x00\xFF", 3);
      dib += std::string(2, '\0');
    }
    const std::string path = path_of("dot.bmp");
    // The pixels start at 54, after 14 bytes of file header and 40 of info header. The unnamed
    // stream closes at the end of the statement, so the file is complete when the path is
    // returned.
    std::ofstream(path, std::ios::binary)
        << "BM" + le32(14 + dib.size()) + le32(0) + le32(54) + dib;
    return path;
  }

  gdi_handle window, back;
  display_area area{};
  display_style style{};
  std::string value;
};

TEST_F(PaintText, AValueIsDrawnInTheRowAndRepeatedIntoTheBackBuffer) {
  // Drawn twice because the first drawing may use another font; `plain` has to match the font of
  // the shifted drawing below.
  draw("Seed");
  draw("Seed");
  const ink_box plain = ink();
  EXPECT_GT(plain.count, 30);
  EXPECT_LT(plain.left, 4) << "from the inner left edge";
  EXPECT_GT(plain.top, 5) << "centred in the row";
  EXPECT_LT(plain.bottom, 34);
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 200, 2), white) << "the row is filled first";
  EXPECT_TRUE(twin());

  area.offset_x = 30;
  draw("Seed");
  EXPECT_EQ(ink().left, plain.left + 30) << "the offset moves it";
}

TEST_F(PaintText, NumbersAreRightAlignedAndTheRestIsFilled) {
  draw("42", "#####");
  EXPECT_GT(ink().right, wide - 6);
  EXPECT_GT(ink().left, wide - 30);
  // A "0" has ink up to its advance: the cell's last column still stays free, as its first one
  // does before a left-aligned value, and inside a box's one-pixel band a column lies between.
  draw("40", "#####");
  // Column 239 is the last, so ink ending at 238 leaves one free; with e3 and e4 at 1 it ends at
  // 237.
  EXPECT_EQ(ink().right, wide - 2);
  area.e4 = area.e3 = 1;
  draw("40", "#####");
  EXPECT_EQ(ink().right, wide - 3);
  area.e4 = area.e3 = 0;

  draw("ab", "X(10)", '.');
  const ink_box dots = ink();
  EXPECT_GT(dots.right, wide - 12) << "dots up to the end of the row";
}

TEST_F(PaintText, TransparentRowsAreNotFilledAndSelectedOnesSwapTheColours) {
  // A black window tells an unfilled row from a filled one, which would turn white at the pixel
  // checked. The text is red so that it shows on black.
  gfx::PatBlt(task.window_dc, 0, 0, wide, high, gfx::BLACKNESS);
  {
    const flag_scope transparent(task, {&PWS::flag_word_2, keyentry::draw_transparent});
    style[3] = red;
    draw("Lime");
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 200, 2), black);
    EXPECT_GT(ink(red).count, 20);
  }
  style[3] = black;
  {
    const flag_scope selected(task, {&PWS::flag_word_2, keyentry::draw_selected});
    draw("Lime");
    EXPECT_EQ(gfx::GetPixel(task.window_dc, 200, 2), black) << "the row in the text colour";
    EXPECT_GT(ink(white).count, 20) << "the text in the patch colour";
  }
}

TEST_F(PaintText, ALabelIsCutToItsTextWidth) {
  std::string label = "A long label that goes on";
  task.label_text = label.c_str();
  task.label_text_width = 40;
  // The value stays empty, so what is drawn comes from the label. Its terminating zero still needs
  // the capacity of 1.
  value.clear();
  field_request& request = task.paint_block;
  request.text = value.data();
  request.capacity = 1;
  request.mask = label.c_str();
  request.area = &area;
  request.style = style.data();
  request.rows = request.line = 1;
  request.draw_flags = draw_flag::draw;
  keyentry::get_key(request);
  task.label_text = nullptr;
  EXPECT_GT(ink().count, 10);
  EXPECT_LT(ink().right, 40);
}

TEST_F(PaintText, EachTagOfTheMarkUpIsDrawnNotShown) {
  draw("Corn");  // the task's first font is chosen before the zoom is known
  draw("Corn");
  const ink_box plain = ink();

  draw("{{c=IRed}}Corn");
  // Equal boxes have the same pixel count too, so the word changed its colour and nothing else.
  EXPECT_EQ(ink(red), plain) << "the colour tag";
  draw("{{c=IRed}}Co{{c=}}rn");
  EXPECT_GT(ink(red).count, 0);
  EXPECT_GT(ink(black).count, 0) << "an empty colour is the style's";

  draw("{{s=28}}Corn");
  EXPECT_GT(ink().bottom - ink().top, plain.bottom - plain.top + 5) << "the size tag";

  draw("{{f=COURIER NEW,s16}}Corn");
  EXPECT_NE(ink(), plain) << "the face tag";

  draw("{{v5}}Corn");
  EXPECT_EQ(ink().top, plain.top + 5) << "the vertical offset";
  EXPECT_EQ(ink().left, plain.left);

  for (const char* column : {"{{x100}}Corn", "{{l100}}Corn"}) {
    draw(column);
    EXPECT_EQ(ink().left, plain.left + 100) << column;
  }
  draw("{{r100}}Corn");
  EXPECT_LE(ink().right, 100) << "it ends at the column";
  EXPECT_GT(ink().right, 90);

  draw("{{zz=1}}Corn{{q}}");
  EXPECT_EQ(ink(), plain) << "unknown tags are skipped";
}

TEST_F(PaintText, APictureTagDrawsThePictureAndTheTextGoesOnAfterIt) {
  const std::string path = red_dot();
  draw("{{b=" + path + ",x}}Corn");
  const ink_box dot = ink(red);
  EXPECT_EQ(dot.count, 36);
  EXPECT_EQ(dot.left, 0);
  EXPECT_GT(ink().left, dot.right) << "the text after the picture";
}

// A box, and a picture moved back over it by its tag's settings, as a ticked box is written.
TEST_F(PaintText, ABoxTagDrawsAnEmptyBoxAndAPictureTagMovesItsPicture) {
  draw("{{c=IRed,bx14,12}}");
  const ink_box box = ink(red);
  // 14 columns make a difference of 13 between the outer ones, and 12 rows one of 11. The count
  // below takes two full rows of 14 and both ends of the 10 rows between them, 48 in all.
  EXPECT_EQ(box.right - box.left, 13);
  EXPECT_EQ(box.bottom - box.top, 11);
  EXPECT_EQ(box.count, 2 * 14 + 2 * 10) << "only its edges";
  EXPECT_EQ(ink().count, 0) << "the box's colour is its own";

  const std::string path = red_dot();
  draw("{{b=" + path + "}}");
  const ink_box unmoved = ink(red);
  // The box is 14 wide, and 11 back from its end puts the 6 x 6 picture at column 3, inside it.
  draw("{{bx14,12}}{{h-11,v3,b=" + path + ",w.16,d.08}}Corn");
  const ink_box moved = ink(red);
  EXPECT_EQ(moved.count, 36);
  EXPECT_EQ(moved.left, 14 - 11) << "moved back over the box";
  EXPECT_EQ(moved.top, unmoved.top + 3);
  EXPECT_GT(ink().right, moved.right) << "the box in the text colour, and the text after both";
}

TEST_F(PaintText, AButtonCaptionUnderlinesItsHotKey) {
  draw("File");
  // draw() leaves the request code alone, so it holds until it is cleared again.
  task.paint_block.request_code = keyentry::button_caption;
  draw("&File");
  task.paint_block.request_code = 0;
  const ink_box caption = ink();
  draw("File");
  EXPECT_GT(caption.bottom, ink().bottom) << "the line under the F";
  EXPECT_EQ(caption.right, ink().right) << "the & is not drawn";
}

TEST(TextWidths, MeasureTheMarkUpAndNeverGive0ForAText) {
  // GoogleTest's TestBody is pure virtual; an empty one lets the fixture be made as a local
  // object, for its task and area.
  struct fixture : PaintText {
    void TestBody() override {}
  } f;
  EXPECT_EQ(keyentry::text_width("", &f.area), 0);
  const int32_t plain = keyentry::text_width("Corn", &f.area);
  EXPECT_GT(plain, 10);
  EXPECT_EQ(keyentry::text_width("{{c=Red}}Corn", &f.area), plain);
  EXPECT_GT(keyentry::text_width("{{s=30}}Corn", &f.area), plain);
  EXPECT_GE(keyentry::text_width("{{zz}}", &f.area), 1);
  EXPECT_EQ(keyentry::text_width("{{x50}}Corn", &f.area), 50 + plain);
}

}  // namespace
