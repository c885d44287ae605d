/*
 * Checks how display areas are divided into rows, framed and given buttons, thumbs and colours.
 * The fixture paints the screen once and empties the logs; a test then changes an item or a local
 * area, calls the geometry or painting function directly, and compares pixels, logged pictures or
 * logged calls with worked-out values. The logs are emptied by reading them, so each reading
 * covers only what was painted since the last one.
 */
#include <fstream>
#include <sstream>

#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/overlay.h"
#include "screen/mouse/hot_spots.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
using testing::ElementsAre;

constexpr COLORREF window_grey = gfx::RGB(192, 192, 192);

// Each channel grows by 15 percent, cut to a whole number and held at 255: 100 gives 115, 10 gives
// 11, and 223 would give 256 but stays at 255. The check is made at compile time.
static_assert(lighter_colour(gfx::RGB(222, 100, 223)) == gfx::RGB(255, 115, 255));
static_assert(lighter_colour(gfx::RGB(0, 10, 200)) == gfx::RGB(0, 11, 230));

// The paint screen of tests/screens, painted once.
struct Areas : screen_test {
  Areas() {
    color_scheme();
    use_screen_text(paint_screen_text());
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
    take_painted_pictures(task);
    host::take_log();
  }
  // Injected drawing failures belong to gfx and not to the fixture, so a count left over by a
  // failed test would strike the next one.
  ~Areas() override { gfx::clear_faults(); }

  using screen_test::pixels;
  // Right and bottom are exclusive. The order is row by row, so two readings of one rectangle
  // compare pixel by pixel. Without the using line above, this overload would hide those of the
  // base.
  std::vector<COLORREF> pixels(const rectangle& r) const {
    std::vector<COLORREF> all;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) all.push_back(at(x, y));
    }
    return all;
  }
  std::vector<std::string> picture_names() {
    std::vector<std::string> names;
    for (const painted_picture& p : take_painted_pictures(task)) names.push_back(p.name);
    return names;
  }
};

TEST_F(Areas, RowRectanglesBySeparatorAndCellMode) {
  // The whole_cells cases carry no row count of their own; the 3 is set on the item that is made
  // current here.
  item(5).rows = 3;
  task.cur_prompt = 5;
  struct row_case {
    uint64_t style;
    uint16_t rows, row;
    uint16_t y, height, separator;
  };
  // An area at y 10, 100 high, with top and bottom margins 4 and side margins 2 and 3.
  const row_case cases[] = {
      {0, 3, 1, 14, 30, 0},
      {0, 3, 2, 44, 30, 0},
      {0xA00000, 3, 2, 45, 30, 1},  // row 2 at y + 4 + 31
      {0x3000000, 3, 2, 45, 29, 2},
      {0xA00000, 3, 0, 14, 30, 1},  // row 0 counts as 1
      {0xA00000, 0, 1, 14, 92, 1},  // rows 0 count as 1
      {0xA00000, whole_cells, 1, 10, 35, 1},  // 30 + 1 + the top margin
      {0xA00000, whole_cells, 2, 45, 31, 1},
      {0xA00000, whole_cells, 3, 76, 35, 1},  // 30 + 1 + the bottom margin
  };
  // The margins leave 100 - 4 - 4 = 92 pixels. Three rows without separator are 92 / 3 = 30 high,
  // so row 2 starts at 14 + 30 = 44. With separators of 2 they are (92 - 4) / 3 = 29 high, and row
  // 2 starts at 14 + 29 + 2 = 45. In cell mode the first and last cell also take in the outer
  // margins.
  for (const row_case& c : cases) {
    display_area area{};
    area.x = 20;
    area.y = 10;
    area.width = 50;
    area.height = 100;
    area.e1 = area.e2 = 4;
    area.e3 = 2;
    area.e4 = 3;
    area.style_values = {c.style, 0};
    display_area out{};
    get_display_xywd(0, 0, &area, c.rows, c.row, &out);
    const bool cells = c.rows == whole_cells;
    SCOPED_TRACE(join(c.style, " rows ", c.rows, " row ", c.row));
    EXPECT_EQ(out.y, c.y);
    EXPECT_EQ(out.height, c.height);
    EXPECT_EQ(out.e1, c.separator);
    // A row lies inside the side margins, 20 + 2 = 22 and 50 - 2 - 3 = 45, whereas a cell keeps
    // the full width. The offsets are the centre of the result.
    EXPECT_EQ(out.x, cells ? 20 : 22);
    EXPECT_EQ(out.width, cells ? 50 : 45);
    EXPECT_EQ(out.offset_x, out.x + out.width / 2);
    EXPECT_EQ(out.offset_y, out.y + out.height / 2);
  }
  set_flag(task, row_zero_kept);
  display_area area{};
  area.y = 10;
  area.height = 100;
  area.width = 10;
  display_area out{};
  get_display_xywd(0, 0, &area, 2, 0, &out);
  // Two rows of 50 in an area at y 10 put row 0 at -40. The field is unsigned, so it is read back
  // as a signed number.
  EXPECT_EQ(static_cast<int16_t>(out.y), 10 - 50) << "row 0 kept: one row above";
  clear_flag(task, row_zero_kept);
}

TEST_F(Areas, AHotFrameNeedsAnAreaWiderAndHigherThan3) {
  task.cur_line = 1;
  // Only the width varies; the height stays at 20. The width that draws nothing comes first, so
  // the second round starts on untouched pixels.
  for (const auto& [width, drawn] : {std::pair{3, false}, {4, true}}) {
    display_area area = item(2).value_area;
    area.x = 600;
    area.y = 500;
    area.width = static_cast<uint16_t>(width);
    area.height = 20;
    // Reaches 2 pixels beyond the area at the left, top and bottom, to catch a frame drawn around
    // it.
    const rectangle r{598, 498, 610, 522};
    const std::vector<COLORREF> before = pixels(r);
    hot_spot_onoff(hot_flag::current, &area, &task.style_value, 2, 1, 1);
    EXPECT_EQ(pixels(r) != before, drawn) << width;
  }
}

TEST_F(Areas, ScrollBarButtonsTakeTheArrowOfTheirSize) {
  prompt_item& bar = item(9);
  bar.attribute_word |= attribute::scroll_horizontal;
  // The old area is cleared first, so that its margins and styles do not affect the bar. The
  // margins e3 and e4 then give the widths of the two buttons.
  bar.label_area = {};
  bar.label_area.x = 100;
  bar.label_area.y = 520;
  bar.label_area.width = 200;
  bar.label_area.height = 15;
  bar.label_area.e3 = bar.label_area.e4 = 15;
  DisplayPrompt(display_flag::labels, &bar.label_area, &task.style_label, "", 9, 0);
  // Buttons of 15 x 15 at x 100 and 285; the arrow 3 before and 2 above the centre.
  EXPECT_THAT(take_painted_pictures(task),
              ElementsAre(painted_picture{"arrw_l1", 104, 525},
                          painted_picture{"arrw_r1", 289, 525}));
  EXPECT_NE(at(110, 527), window_grey) << "the button is painted";

  // Without the horizontal bit the bar is upright and its buttons come from e1 and e2. At 30
  // pixels they take a larger arrow than the 15 pixel ones did.
  bar.attribute_word &= ~attribute::scroll_horizontal;
  bar.label_area.width = 30;
  bar.label_area.height = 200;
  bar.label_area.e1 = bar.label_area.e2 = 30;
  DisplayPrompt(display_flag::labels, &bar.label_area, &task.style_label, "", 9, 0);
  EXPECT_THAT(picture_names(), ElementsAre("arrw_u4", "arrw_d4"));
}

TEST_F(Areas, DropDownButtonsByWidthAtScale100) {
  prompt_item& list = item(12);
  struct button_case {
    uint16_t right_margin;
    std::vector<painted_picture> pictures;
  };
  const display_area& v = list.value_area;
  const int x = v.x, y = v.y, w = v.width;
  const button_case cases[] = {
      {12, {}},  // 9 wide: narrower than 10
      // 15 wide and 20 high (the area's 20 less its margins of 1, and 2): "lbxnorm" at
      // x + (15 - 7) / 2, y + (20 - 9) / 2 of the button
      {18, {{"lbxnorm", x + w - 18 + 4, y + (20 - 9) / 2}}},
      {23, {{"lbxbig", x + w - 23 + 6, y + 6}}},  // 20 wide
  };
  for (const button_case& c : cases) {
    SCOPED_TRACE(c.right_margin);
    // The button is 3 narrower than the right margin: 12 gives 9, 18 gives 15 and 23 gives 20. The
    // area's position and width stay as they are, so the x, y and w copied above remain valid.
    list.value_area.e4 = c.right_margin;
    DisplayPrompt(0x1002, &list.value_area, &task.style_value, "", 12, 0);
    EXPECT_EQ(take_painted_pictures(task), c.pictures);
  }
}

// Delivery's value box has its four edge lines; its drop-down button, in the right band, lies
// over the top and bottom lines and keeps them.
TEST_F(Areas, TheDropDownButtonKeepsTheBoxsBorder) {
  const display_area& v = item(12).value_area;
  const COLORREF edge = task.style_value[style_field::line_3];
  // One row of pixels over the full width of the box, the button's band included, so a gap made by
  // the button breaks the comparison.
  const auto border = [&](int y) { return pixels(rectangle{v.x, y, v.x + v.width, y + 1}); };
  const std::vector<COLORREF> line(v.width, edge);
  EXPECT_EQ(border(v.y), line) << "the top line, plain";
  EXPECT_EQ(border(v.y + v.height - 1), line) << "the bottom line, plain";
  EXPECT_TRUE(window_is_back_buffer(v));
}

// A colour applied on the colour screen shows at once: the screen is painted again in the back
// buffer, which the window then shows, and the current prompt is framed as current again.
TEST_F(Areas, AnAppliedColourIsPaintedAtOnce) {
  task.cur_prompt = 2;
  task.cur_line = 1;
  display_prompt(display_flag::labels | display_flag::values | 0x8);
  field::fld_put(0, colour_screen_field::element_name, 1, "Display patch text");
  field::fld_put(0, colour_screen_field::colour_text, 1, "ired");
  const display_area& label = item(5).label_area;  // Item, a prompt not current
  const auto ink = [&](COLORREF colour) {
    int count = 0;
    for (const COLORREF pixel : pixels(label)) count += pixel == colour;
    return count;
  };
  // The colour constants count from 1 and the table from 0. The leading :: is needed because the
  // new local already hides the constant inside its own initializer.
  const COLORREF i_red = gbl().named_colours[::i_red - 1];
  EXPECT_EQ(ink(i_red), 0);
  put_color(1);
  EXPECT_EQ(task.style_label[style_field::text], i_red);
  EXPECT_GT(ink(i_red), 20) << "the label in the new colour";
  EXPECT_TRUE(window_is_back_buffer(label));
  EXPECT_EQ(at(item(2).value_area.x, item(2).value_area.y + 5),
            task.style_value_hot[style_field::plain])
      << "Customer framed as the current prompt";
  EXPECT_EQ(task.cur_prompt, 2);
  // The repaint is drawn into the back buffer, so the drawing target has to be set back to the
  // window afterwards.
  EXPECT_EQ(task.draw_dc, task.window_dc);
}

TEST_F(Areas, AVanishedAreaGoesToVanishPromptUnpainted) {
  display_area area = item(2).label_area;
  area.style_values = {0x8000001, 0};
  field::fld_put(0, 2, 1, "");
  const rectangle r{area.x, area.y, area.x + area.width, area.y + area.height};
  // The returned 0 means that the area is gone, and the first logged call is the screen paint
  // limited to the label's rectangle. Reading the log here also empties it for the second case.
  EXPECT_EQ(DisplayPrompt(display_flag::labels, &area, &task.style_label, "", 2, 0), 0u);
  const std::vector<display_call> calls = take_display_log(task);
  ASSERT_THAT(calls, testing::Not(testing::IsEmpty()));
  EXPECT_EQ(calls[0].call, "scrndspl");
  EXPECT_EQ(calls[0].area, r) << "the label's area is painted over";
  EXPECT_FALSE(has_flag(task, erase_label_only));

  // This style sits in the upper 32 bits of the first style word. The result is vanish_kept, and
  // no repaint is logged.
  area.style_values = {uint64_t{0x40001} << 32, 0};
  EXPECT_EQ(DisplayPrompt(display_flag::labels, &area, &task.style_label, "", 2, 0), vanish_kept)
      << "a hot spot is painted and stays";
  EXPECT_THAT(take_display_log(task), testing::IsEmpty());
}

TEST_F(Areas, AFailingGradientIsTriedAgainThenInARenewedContext) {
  display_area area{};
  area.x = 600;
  area.y = 480;
  area.width = 40;
  area.height = 20;
  // The cast to 64 bits comes before the shift; shifting a 32 bit integer by 32 would be
  // undefined.
  area.style_values = {uint64_t{0x8000} << 32, 0};  // a gradient patch
  // One failure is met by a second try in the same context. Two failures lead to renew_dc and a
  // third try, which draws.
  for (const auto& [failures, renewed] : {std::pair{1, false}, {2, true}}) {
    SCOPED_TRACE(failures);
    gfx::fail_next("GradientFill", failures);
    DisplayPrompt(0, &area, &task.style_label, "", 2, 0);
    bool renew_seen = false;
    for (const host::logged_call& call : host::take_log()) renew_seen |= call.call == "renew_dc";
    EXPECT_EQ(renew_seen, renewed);
    EXPECT_NE(at(620, 481), window_grey) << "the last try draws";
    EXPECT_EQ(at(620, 481), gfx::GetPixel(task.back_dc, 620, 481));
    gfx::clear_faults();
  }
}

// A popup's overlay: its context keeps the screen under the popup, which the window and the back
// buffer show on top. Painting an area half under it paints the screen under the popup in the
// overlay's copy, and leaves the back buffer the window's twin.
TEST_F(Areas, WithAnOverlayTheBackBufferStaysTheWindowsTwin) {
  const rectangle popup{600, 400, 700, 500};
  const COLORREF popup_colour = gfx::RGB(0, 0, 255), under = gfx::RGB(0, 255, 0);
  const dc_handle saved = gfx::CreateCompatibleDC(task.window_dc);
  const gdi_handle saved_bitmap = gfx::CreateCompatibleBitmap(task.window_dc, 100, 100);
  gfx::SelectObject(saved, saved_bitmap);
  const gdi_handle green = gfx::CreateSolidBrush(under), blue = gfx::CreateSolidBrush(popup_colour);
  const rectangle all{0, 0, 100, 100};
  gfx::FillRect(saved, &all, green);
  // Both surfaces get the popup while the window is still unclipped; after the ExcludeClipRect
  // below, the window would no longer take it.
  for (const dc_handle dc : {task.window_dc, task.back_dc}) gfx::FillRect(dc, &popup, blue);
  unique_buf overlay(basecore::buf_alloc(sizeof(overlay_data)));
  *reinterpret_cast<overlay_data*>(overlay->data) = {popup, saved};
  // The task only borrows the block, which `overlay` owns, so the pointer is set back to null
  // before the block is freed.
  task.overlay_block = overlay.get();
  // The popup is kept out of the window's clip while the screen under it paints.
  gfx::ExcludeClipRect(task.window_dc, popup.left, popup.top, popup.right, popup.bottom);

  // Spans x 560 to 639, so it crosses the popup's left edge at 600.
  display_area area{};
  area.x = 560;
  area.y = 420;
  area.width = 80;
  area.height = 20;
  task.style_label[0] = gfx::RGB(255, 0, 0);
  task.style_label[1] = gfx::RGB(255, 0, 0);
  DisplayPrompt(0, &area, &task.style_label, "", 2, 0);
  gfx::SelectClipRgn(task.window_dc, gdi_handle::none);
  task.overlay_block = nullptr;

  EXPECT_EQ(at(570, 430), gfx::RGB(255, 0, 0)) << "outside the popup";
  EXPECT_EQ(at(620, 430), popup_colour) << "the popup stays on top";
  for (int y = 390; y < 510; ++y) {
    for (int x = 550; x < 710; ++x) {
      ASSERT_EQ(at(x, y), gfx::GetPixel(task.back_dc, x, y)) << x << "," << y;
    }
  }
  // The saved context starts at the popup's corner: its (20, 30) is (620, 430) on the screen,
  // inside the area, and its (50, 30) is (650, 430), beyond the area's right end.
  EXPECT_EQ(gfx::GetPixel(saved, 20, 30), gfx::RGB(255, 0, 0)) << "painted under the popup";
  EXPECT_EQ(gfx::GetPixel(saved, 50, 30), under) << "beyond the area";
  // The context goes first, because a bitmap cannot be deleted while it is selected into one.
  gfx::DeleteDC(saved);
  for (const gdi_handle object : {saved_bitmap, green, blue}) gfx::DeleteObject(object);
}

TEST_F(Areas, TheThumbKeepsItsPositionWithinTheRange) {
  set_thumb_position(9, 50, 40);
  EXPECT_EQ(get_thumb_position(9), 40u);
  EXPECT_EQ(get_thumb_range(9), 40u);
  set_thumb_position(9, 5, 0);
  EXPECT_EQ(get_thumb_position(9), 0u);
  EXPECT_EQ(get_thumb_range(9), 1u) << "range 0 is stored as 1";

  item(9).attribute_word |= 0x10000;  // reversed
  // Reversed, the position is stored as 100 - 30 = 70.
  set_thumb_position(9, 30, 100);
  EXPECT_EQ(get_thumb_position(9), 70u);
  // The stored 70 is turned back into 30 before it is stored again; taken as it stands, it would
  // flip to 30 on this call.
  set_thumb_position(9, keep_stored, keep_stored);
  EXPECT_EQ(get_thumb_position(9), 70u) << "the stored position read back as 30";
  item(9).attribute_word &= ~uint64_t{0x10000};

  // For a prompt without a thumb, position and range read as 0.
  EXPECT_EQ(get_thumb_position(0), 0u);
  EXPECT_EQ(get_thumb_range(99), 0u);
}

TEST_F(Areas, AVerticalThumbIsPlacedAlongItsTrack) {
  prompt_item& bar = item(9);
  bar.label_area.y = 100;
  bar.label_area.height = 200;
  bar.label_area.e1 = bar.label_area.e2 = 16;
  bar.value_area.height = 20;
  // Track 200 - 20 - 16 - 16 = 148: position 37 of 74 is half way.
  set_thumb_position(9, 37, 74);
  EXPECT_EQ(bar.value_area.y, 100 + 16 + 74);
  EXPECT_EQ(task.thumb_y, 190);
  // The thumb covers y 190 to 209, so 200 is on it and 260 is on the bare track.
  EXPECT_NE(at(bar.value_area.x + 8, 200), at(bar.value_area.x + 8, 260))
      << "the thumb is painted over the track";
  // The flag holds for a single call and is cleared by it. Without it, position 0 would move the
  // thumb up to 100 + 16 = 116.
  set_flag(task, suppress_thumb_once);
  set_thumb_position(9, 0, 74);
  EXPECT_EQ(bar.value_area.y, 190) << "one call left out";
  EXPECT_FALSE(has_flag(task, suppress_thumb_once));
}

}  // namespace
