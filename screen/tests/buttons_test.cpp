/*
 * Exercises the button table of a work space: making, painting and killing buttons, refusing bad
 * handles, and giving everything back when the work space is released. The fixture paints one
 * screen and then empties the display log and the error transcript, so a test sees the effects of
 * its own calls. A test builds a `button_spec` with `request`, passes it to `button`, and looks
 * the returned handle up with `get_button_xyz`. Results are read from the record, from window
 * pixels, from the transcript or from the count of allocated blocks.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "platform/basecore/object_table.h"
#include "platform/error/transcript.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/mouse/buttons.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/display.h"
#include "screen/task/work_space.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;

// The paint screen painted once; buttons go to its free space at the bottom right.
struct Buttons : screen_test {
  // The colours are set before the first paint. The log and the transcript are emptied last, so
  // nothing the set-up produced can reach a test's expectations.
  Buttons() {
    color_scheme();
    use_screen_text(paint_screen_text());
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
    error::take_transcript();
  }
  // Runs over the whole handle range even if a test made few buttons: killing a free slot inside
  // the range reports nothing.
  ~Buttons() override {
    for (uint16_t handle = first_button_handle; handle <= last_button_handle; ++handle) {
      kill_button(handle);
    }
  }

  // Captions not given stay null from the value-initialisation, and a fourth or later one is
  // dropped. The spec holds bare pointers, so the texts must outlive it; string literals do.
  // Absolute geometry keeps these numbers independent of the task's scale.
  static button_spec request(std::vector<const char*> captions = {"Post"}) {
    button_spec s{};
    s.x = 600;
    s.y = 480;
    s.width = 90;
    s.height = 30;
    s.flags = button_flag::absolute_geometry;
    for (size_t k = 0; k < captions.size() && k < 3; ++k) s.captions[k] = captions[k];
    return s;
  }
  static uint16_t make(button_spec s) { return button(s); }

  // Left and right of the caption's ink: pixels of the text colour inside the margins.
  std::pair<int, int> ink(const display_area& a) const {
    // Margins `e1` to `e4` are top, bottom, left and right. Without a single text pixel the result
    // is {10000, -1}, so a check that left is below right fails.
    const COLORREF text = gbl().style_flag_label[style_field::text];
    int left = 10000, right = -1;
    for (int y = a.y + a.e1; y < a.y + a.height - a.e2; ++y) {
      for (int x = a.x + a.e3; x < a.x + a.width - a.e4; ++x) {
        if (at(x, y) != text) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    return {left, right};
  }
  void paint_over(const display_area& a) {
    const gdi_handle brush = gfx::CreateSolidBrush(gfx::RGB(0, 0, 255));
    const rectangle r{a.x, a.y, a.x + a.width, a.y + a.height};
    // Filled through the window's context, so button pixels seen there afterwards must come from a
    // repaint.
    gfx::FillRect(task.window_dc, &r, brush);
    gfx::DeleteObject(brush);
  }
};

TEST_F(Buttons, TheGeometryIsScaledAndZeroMarginsBecome4) {
  // Horizontal values are multiplied by 1.5 and vertical ones stay: x 10 becomes 15, and width 33
  // becomes 49.5, cut to 49. The left margin 3 becomes 4.5, cut to 4; the other three margins are
  // 0 in the request and get the default 4.
  task.h_scale = 150;
  task.v_scale = 100;
  task.cur_level = 2;
  const uint32_t width_before = task.buttons_width;
  button_spec s = request();
  // `request` asks for absolute geometry; the flag has to go for the scale to apply.
  s.flags = 0;
  s.x = 10;
  s.width = 33;
  s.y = 400;
  s.height = 20;
  s.left = 3;
  s.value = 77;
  const uint16_t handle = button(s);
  ASSERT_EQ(handle, first_button_handle);
  const button_record& b = *get_button_xyz(handle);
  EXPECT_EQ(std::vector<int>({b.area.x, b.area.width, b.area.y, b.area.height}),
            std::vector<int>({15, 49, 400, 20}));
  EXPECT_EQ(std::vector<int>({b.area.e1, b.area.e2, b.area.e3, b.area.e4}),
            std::vector<int>({4, 4, 4, 4}))
      << "3 x 1.5 is 4 with the remainder dropped";
  // The running total grows by the scaled width, 49, not by the requested 33.
  EXPECT_EQ(task.buttons_width, width_before + 49);
  EXPECT_EQ(b.level, 2);
  EXPECT_EQ(b.shown_row, 1);
  EXPECT_EQ(b.state, 1) << "state 0 is 1";
  EXPECT_EQ(b.value, 77);
  EXPECT_EQ(b.area.font_size, gbl().default_font_size[1]);
  EXPECT_EQ(b.area.style_values[0], default_button_look);
  EXPECT_EQ(s.style_value_2, default_button_look) << "the request is given the look too";

  // The same request with absolute geometry: x 10, width 33 and left margin 3 now pass through
  // unscaled.
  s.flags = button_flag::absolute_geometry;
  s.font_size = 0x310;  // the low byte
  const button_record& absolute = *get_button_xyz(button(s));
  EXPECT_EQ(std::vector<int>({absolute.area.x, absolute.area.width, absolute.area.e3}),
            std::vector<int>({10, 33, 3}));
  EXPECT_EQ(absolute.area.font_size, 0x10);
  // A non-null result does not prove a handle valid: 999 yields slot 0 here, though `button` and
  // `kill_button` both refuse it.
  EXPECT_EQ(get_button_xyz(999), get_button_xyz(first_button_handle)) << "below 1000: slot 0";
  EXPECT_EQ(get_button_xyz(1040), nullptr);
}

TEST_F(Buttons, AButtonIsPaintedIntoTheWindowAndTheBackBufferWithItsCaptionCentred) {
  button_spec s = request();
  display_area place{};
  place.x = 600;
  place.y = 480;
  place.width = 90;
  place.height = 30;
  // Read before the call, because making a button also paints it.
  const std::vector<COLORREF> before = pixels(place);
  const uint16_t handle = button(s);
  ASSERT_NE(handle, 0);
  EXPECT_NE(pixels(place), before);
  EXPECT_TRUE(window_is_back_buffer(place));
  const display_area& a = get_button_xyz(handle)->area;
  EXPECT_EQ(a.x, 600) << "the area is put back after the caption";
  EXPECT_EQ(a.width, 90);
  const auto [left, right] = ink(a);
  ASSERT_LT(left, right) << "the caption is drawn";
  // The middle of the button is 600 + 90 / 2. The tolerance allows for glyphs whose ink does not
  // fill their cells evenly.
  EXPECT_NEAR((left + right) / 2.0, 600 + 45, 2.5);
  // Stored as left, top, right and bottom, not as a size: 600 + 90 is 690 and 480 + 30 is 510.
  EXPECT_EQ(task.mouse_exclude_rect, (std::array<int32_t, 4>{600, 480, 690, 510}));
}

TEST_F(Buttons, AStateWithoutCaptionShowsTheOneBelow) {
  const uint16_t handle = make(request({"Post", "", "Done"}));
  const display_area& a = get_button_xyz(handle)->area;
  // State 1 is recorded and then covered with blue, so equal pixels after state 2 show that the
  // caption was really drawn again.
  display_button(handle, 1);
  const std::vector<COLORREF> state_1 = pixels(a);
  paint_over(a);
  display_button(handle, 2);
  EXPECT_EQ(get_button_xyz(handle)->state, 2);
  EXPECT_EQ(pixels(a), state_1) << "state 2 shows the caption of state 1";
  display_button(handle, 3);
  EXPECT_NE(pixels(a), state_1) << "state 3 has a caption of its own";
  EXPECT_EQ(task.pressed_look, 0);
  EXPECT_TRUE(window_is_back_buffer(a));
}

TEST_F(Buttons, RepaintingGivesTheValueAndAButtonWithoutRepaintsIsLeftAlone) {
  button_spec s = request();
  s.value = 89;
  const uint16_t handle = button(s);
  // A handle in the request makes `button` repaint that existing button. The result is then the
  // value it was made with, 89, instead of a new handle.
  button_spec again{};
  again.handle = handle;
  again.state = 2;
  EXPECT_EQ(button(again), 89);

  s.flags |= button_flag::no_repaint;
  // The second button spans 420 to 450 and so stays clear of the first, which starts at 480.
  s.y = 420;
  const uint16_t quiet = button(s);
  const display_area& a = get_button_xyz(quiet)->area;
  paint_over(a);
  const std::vector<COLORREF> covered = pixels(a);
  display_button(quiet, 1);
  EXPECT_EQ(pixels(a), covered);
}

TEST_F(Buttons, HandlesOutsideTheTableAreRefused) {
  std::vector<uint16_t> made;
  // Fills all 40 slots. The buttons lie on top of each other, which does not matter because only
  // their handles are checked.
  for (int k = 0; k < max_buttons; ++k) made.push_back(make(request()));
  EXPECT_EQ(made.front(), 1000);
  EXPECT_EQ(made.back(), 1039);
  error::take_transcript();

  struct refusal {
    std::string what;
    std::function<uint16_t()> call;
    std::string message;  // empty: none
    uint32_t flags;
  };
  // The first case needs the full table, so no slot may be freed before it. The two calls treat
  // the ends of the range differently: `button` reports 1040 but returns 0 silently for 999, while
  // `kill_button` reports 999 and ignores 1040 silently.
  const refusal cases[] = {
      {"the 41st", [] { return make(request()); }, "Out of BUTTON handles", 0x800004},
      {"1040",
       [] {
         button_spec s{};
         s.handle = 1040;
         return button(s);
       },
       "Invalid handle sent to BUTTON", 0x800004},
      {"999",
       [] {
         button_spec s{};
         s.handle = 999;
         return button(s);
       },
       "", 0},
      {"kill 999",
       [] {
         kill_button(999);
         // The fixed 0 only lets this call share the loop's check with `button`.
         return uint16_t{0};
       },
       "Invalid handle sent to KILL_BUTTON", 0x30},
      {"kill 1040",
       [] {
         kill_button(1040);
         return uint16_t{0};
       },
       "", 0},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), 0);
    // Taking the transcript also empties it, so each case is judged by its own messages.
    const std::vector<error::message> shown = error::take_transcript();
    if (c.message.empty()) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].flags, c.flags);
  }

  // A slot set free is the next one taken; a free slot is no button.
  kill_button(1005);
  button_spec s{};
  // 1005 lies inside the range; it is the empty slot that is refused, with the same message as a
  // handle past the end.
  s.handle = 1005;
  EXPECT_EQ(button(s), 0);
  EXPECT_EQ(error::take_transcript().at(0).text, "Invalid handle sent to BUTTON");
  EXPECT_EQ(make(request()), 1005);
}

TEST_F(Buttons, KillingFreesTheButtonOnceAndSilently) {
  button_spec s = request();
  s.flags |= button_flag::keep_rectangle;
  s.style_value_1 = default_button_look | 0x1;  // the entry one pixel larger
  const size_t blocks = basecore::buf_count();
  const uint16_t handle = button(s);
  // Not to be used after `kill_button`, which empties the slot. That is why the test looks the
  // handle up again below.
  button_record* const b = get_button_xyz(handle);
  ASSERT_NE(b->rect_entry, nullptr);
  const auto* entry = reinterpret_cast<const basecore::screen_area*>(b->rect_entry->data);
  EXPECT_EQ(std::vector<int>({entry->x, entry->y, entry->width, entry->height}),
            std::vector<int>({600, 480, 91, 31}));
  EXPECT_EQ(basecore::buf_count(), blocks + 2) << "the rectangle and the captions";
  ASSERT_NE(task.mouse_exclude_rect[2], 0);

  kill_button(handle);
  EXPECT_EQ(get_button_xyz(handle), nullptr);
  EXPECT_EQ(basecore::buf_count(), blocks);
  EXPECT_EQ(task.mouse_exclude_rect[2], 0);
  kill_button(handle);
  EXPECT_TRUE(error::take_transcript().empty());
}

// A work space that is destroyed gives its buttons back: each record and its two object-table
// blocks, the kept rectangle and the captions.
TEST_F(Buttons, AWorkSpaceReleasedGivesItsButtonsBack) {
  // Runs in a task with a work space of its own, so the release leaves the fixture's screen alone.
  as_other_task([] {
    PWS& other = *find_pws();
    const size_t blocks = basecore::buf_count();
    button_spec kept = request({"Post", "Posting"});
    kept.flags |= button_flag::keep_rectangle;
    const uint16_t first = button(kept), second = make(request());
    ASSERT_EQ(first, first_button_handle);
    ASSERT_EQ(second, first_button_handle + 1);
    // The first button accounts for a rectangle and its captions, the second for captions alone,
    // as it does not ask to keep its rectangle.
    EXPECT_EQ(basecore::buf_count(), blocks + 3);
    release_prompt_tools(other);
    EXPECT_EQ(basecore::buf_count(), blocks);
    EXPECT_TRUE(std::ranges::all_of(other.buttons, [](const button_record* b) { return !b; }));
  });
}

TEST_F(Buttons, AListButtonTakesTheValueStylesAndKeepsItsRow) {
  button_spec s = request();
  s.flags |= button_flag::list_button;
  // With `list_button` this field is the number of rows; for an ordinary button it is the hot key.
  s.hot_key_or_rows = 3;
  s.height = 60;
  s.style_value_1 = s.style_value_2 = 0x20000;  // a plain patch with a top edge
  // The two patch colours differ, so one pixel tells which style painted the button.
  task.style_value[style_field::patch] = gfx::RGB(10, 200, 10);
  task.style_value_hot[style_field::patch] = gfx::RGB(200, 10, 10);
  const uint16_t handle = button(s);
  const display_area& a = get_button_xyz(handle)->area;
  EXPECT_EQ(at(a.x + 8, a.y + 50), task.style_value[style_field::patch])
      << "the value patch, not the flag label's";
  // Copied after the patch colour was changed, so the comparison below covers only what
  // `display_button` does to the style.
  const display_style kept = task.style_value;
  task.button_row = 2;
  display_button(handle, 2);
  EXPECT_EQ(get_button_xyz(handle)->shown_row, 2);
  EXPECT_EQ(at(a.x + 8, a.y + 50), task.style_value_hot[style_field::patch]);
  EXPECT_EQ(task.style_value, kept) << "the frame colour is put back";
  EXPECT_TRUE(window_is_back_buffer(a));
}

TEST_F(Buttons, AHotKeyIsKeptAndUnderlined) {
  button_spec s = request({"Post"});
  const uint16_t plain = button(s);
  // Read while the plain button still exists. The marked one is then made at the same place, so
  // the two pixel sets line up.
  const std::vector<COLORREF> without = pixels(get_button_xyz(plain)->area);
  kill_button(plain);
  s.captions[0] = "&Post";
  s.hot_key_or_rows = 'P';
  const uint16_t marked = button(s);
  EXPECT_EQ(task.button_hot_key, 'P');
  EXPECT_NE(pixels(get_button_xyz(marked)->area), without) << "the P is underlined";
}

TEST_F(Buttons, DisplayButtonLeavesTheFreeAreaOutOfTheClip) {
  const uint16_t handle = make(request());
  // `GetClipRgn` copies into a region that must already exist. It returns 0 when the context has
  // no clip and 1 when it has one.
  gdi_handle region = gfx::CreateRectRgn(0, 0, 1, 1);
  display_button(handle, 1);
  EXPECT_EQ(gfx::GetClipRgn(task.draw_dc, region), 0) << "no clip is left";

  task.free_area = {10, 10, 20, 20};
  // With the free area and this flag set, `display_button` leaves its clip selected in `draw_dc`,
  // which the fill below relies on.
  task.flag_word_4.set(0x1);
  display_button(handle, 1);
  EXPECT_EQ(gfx::GetClipRgn(task.draw_dc, region), 1);
  const gdi_handle blue = gfx::CreateSolidBrush(gfx::RGB(0, 0, 255));
  const rectangle all{0, 0, 40, 40};
  // Read before the fill, as the expected value is whatever the window showed there. The fill
  // covers both probes, but (5, 5) lies outside the free area.
  const COLORREF inside = at(15, 15);
  gfx::FillRect(task.draw_dc, &all, blue);
  EXPECT_EQ(at(15, 15), inside) << "the free area is left out";
  EXPECT_EQ(at(5, 5), gfx::RGB(0, 0, 255));
  gfx::DeleteObject(blue);
  // Without this the old clip would still be there, and the 0 expected below could not show that
  // the next call set none.
  gfx::SelectClipRgn(task.draw_dc, gdi_handle::none);

  task.flag_word_2.set(0x800);  // the caller sees to the clip itself
  display_button(handle, 1);
  EXPECT_EQ(gfx::GetClipRgn(task.draw_dc, region), 0);
  task.flag_word_2.clear(0x800);
  task.flag_word_4.clear(0x1);
  gfx::DeleteObject(region);
}

}  // namespace
