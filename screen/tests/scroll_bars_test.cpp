/*
 * Checks scroll bar behaviour on a painted screen: clicks on a bar's zones, dragging and snapping
 * back its thumb, moving a block's current line, and making bars at run time. The tests work on
 * shared `task` and prompt item state. They set the mouse, button and exit fields, call a scroll
 * bar function, then read back the exit code, stop, grab fields, thumb position and sometimes
 * pixels. Position and pixels are tied by the track, so the bar's geometry has to be in place
 * before a thumb is positioned. A drag carries its grab from call to call, so the order of mouse
 * moves within a test matters.
 */
#include <string>
#include <vector>

#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/display.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;

constexpr uint16_t bar_prompt = 9;  // the paint screen's vertical scroll bar
// A member of `PWS` paired with a bit mask, so one value names both the flag word and its bit. The
// zone test expects the bit after blocked clicks as well.
constexpr task_flag scroll_action{&PWS::flag_word_5, 0x2000000};

// The paint screen, painted once, with its scroll bar 160 high at y 146, arrows of 16 and a thumb
// of 20: a track of 108 pixels, range 100, the thumb at the top.
struct ScrollBars : screen_test {
  // An empty `text` means the stock paint screen. The view is copied into a string here, so a
  // caller may pass a temporary.
  explicit ScrollBars(std::string_view text = {}) {
    color_scheme();
    std::string screen = paint_screen_text();
    if (!text.empty()) screen = std::string(text);
    use_screen_text(screen);
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
    // The hook captures `this`, so it reads whatever `left_down` holds at the moment of the call.
    // It must not outlive the fixture, which is why the destructor installs empty hooks.
    set_mouse_hooks({.left_button_down = [this] { return left_down; }});
    task.cur_prompt = 2;
    task.cur_line = 1;
    // A screen text with fewer prompts has no item 9 to lay out, so the geometry below is skipped.
    if (task.prompt_count < bar_prompt) return;
    display_area& bar = item(bar_prompt).label_area;
    bar.x = 538;
    bar.y = 146;
    bar.width = 16;
    bar.height = 160;
    // On a vertical bar `e1` and `e2` are the arrow heights; a horizontal bar uses `e3` and `e4`
    // instead. The track starts at 146 + 16 = 162, and the thumb can travel 160 - 32 - 20 = 108
    // pixels.
    bar.e1 = bar.e2 = 16;
    bar.e3 = bar.e4 = 0;
    display_area& thumb = item(bar_prompt).value_area;
    thumb.x = 538;
    thumb.width = 16;
    thumb.height = 20;
    // Comes last because the thumb's `y`, not assigned above, follows from the bar's place, the
    // arrows and the thumb's height. Position 0 gives y 162.
    set_thumb_position(bar_prompt, 0, 100);
  }

  prompt_item& bar() const { return item(bar_prompt); }
  // The mouse at y on the held thumb.
  void drag_to(int y) {
    task.mouse_y = static_cast<int16_t>(y);
    drag_thumb(bar_prompt);
  }
  // The button is recorded in two places, the hook's answer and the task's own field, and the
  // drags here need them to agree.
  void hold() {
    left_down = true;
    task.button_held = 1;
  }
  // Drops the lambda that points at this object before the object goes away.
  ~ScrollBars() override { set_mouse_hooks({}); }

  bool left_down = false;  // the left mouse button, as the input library tells it
};

TEST_F(ScrollBars, EachZoneIssuesItsExitUnlessTheStopBlocksItsDirection) {
  constexpr uint16_t none = 0;
  struct zone_case {
    uint16_t zone;
    uint8_t stop;
    uint16_t exit;  // `none`: no exit code issued
    int16_t moved;
    uint8_t stop_after;
  };
  // Stop 2 blocks zones 1 to 3 and stop 1 blocks zones 5 to 8, while a stop for the other
  // direction lets the click through and is cleared. Stop 3 does not block zone 4. `moved` depends
  // on the zone alone: zone 3 with stop 2 issues no exit, yet reports 1 and keeps its stop. Zone
  // 12 issues nothing but still clears the stop.
  const zone_case cases[] = {
      {1, 0, 47, 0, 0},   {1, 1, 47, 0, 0},    {1, 2, none, 0, 2}, {2, 0, 48, 0, 0},
      {2, 2, none, 0, 2}, {3, 0, 43, 1, 0},    {3, 2, none, 1, 2}, {4, 3, 44, 1, 0},
      {5, 0, 45, 0, 0},   {5, 2, 45, 0, 0},    {5, 1, none, 0, 1}, {6, 0, 46, 0, 0},
      {6, 1, none, 0, 1}, {7, 0, 41, 1, 0},    {7, 1, none, 1, 1}, {8, 2, 42, 1, 0},
      {8, 1, none, 1, 1}, {12, 1, none, 0, 0},
  };
  set_thumb_position(bar_prompt, 30, 100);
  for (const zone_case& c : cases) {
    SCOPED_TRACE(join("zone ", c.zone, " stop ", int{c.stop}));
    // `do_scrollbar` leaves these fields alone on some paths, so each is reset; otherwise a
    // blocked case could pass or fail on the previous case's values.
    task.exit_code = none;
    task.scroll_stop = c.stop;
    task.thumb_moved = 0;
    task.click_repeat = 7;
    task.scroll_repeat = 0;
    task.active_scrollbar = 0;
    task.active_thumb_pos = task.active_thumb_range = 0;
    clear_flag(task, scroll_action);
    do_scrollbar(bar_prompt, c.zone);
    EXPECT_EQ(task.exit_code, c.exit);
    EXPECT_EQ(task.thumb_moved, c.moved);
    EXPECT_EQ(task.scroll_stop, c.stop_after);
    // The 7 is the `click_repeat` set above. It is taken over when an exit is issued or the zone
    // is above 9; a blocked click leaves the 0.
    EXPECT_EQ(task.scroll_repeat, c.exit != none || c.zone > 9 ? 7 : 0);
    EXPECT_EQ(task.active_scrollbar, bar_prompt) << "recorded even when blocked";
    EXPECT_EQ(task.active_thumb_pos, 30u);
    EXPECT_EQ(task.active_thumb_range, 100u);
    EXPECT_TRUE(has_flag(task, scroll_action));
  }

  task.active_scrollbar = 0;
  do_scrollbar(99, 6);
  EXPECT_EQ(task.active_scrollbar, 0) << "a prompt without an item";

  left_down = false;
  do_scrollbar(bar_prompt, 0);
  EXPECT_EQ(task.exit_code, 40);
  EXPECT_EQ(task.drag_scrollbar, 0) << "no drag while the button is up";
}

// A held page-down click repeats until the thumb passes the mouse or reaches the end; then the
// stop holds the next step back.
TEST_F(ScrollBars, AHeldPageClickStopsAtTheMouseAndAtTheEnd) {
  hold();
  task.mouse_y = 200;  // between the thumb at position 25 (y 189) and 50 (y 216)
  do_scrollbar(bar_prompt, 6);
  ASSERT_EQ(task.exit_code, 46);
  // The test plays the part of the program that answers exit 46 by moving the thumb. At 25 the
  // thumb's top is 162 + 27 = 189, still above the mouse at 200, so the click may repeat; at 50 it
  // is 216, below the mouse.
  set_thumb_position(bar_prompt, 25, keep_stored);
  EXPECT_EQ(task.scroll_stop, 0);
  do_scrollbar(bar_prompt, 6);
  set_thumb_position(bar_prompt, 50, keep_stored);
  EXPECT_EQ(task.scroll_stop, 1) << "the thumb passed the mouse";
  EXPECT_EQ(task.scroll_repeat, 0);
  // Cleared because 46 is still there from the earlier click and would hide whether the blocked
  // one issued anything.
  task.exit_code = 0;
  do_scrollbar(bar_prompt, 6);
  EXPECT_EQ(task.exit_code, 0) << "blocked";

  task.scroll_stop = 0;
  task.mouse_y = 140;  // above the bar: only the end stops
  do_scrollbar(bar_prompt, 6);
  set_thumb_position(bar_prompt, 100, keep_stored);
  EXPECT_EQ(task.scroll_stop, 1) << "at the range";
  task.scroll_stop = 0;
  do_scrollbar(bar_prompt, 8);
  set_thumb_position(bar_prompt, 100, keep_stored);
  EXPECT_EQ(task.scroll_stop, 1) << "one line down at the range";
}

TEST_F(ScrollBars, TheDraggedThumbFollowsTheMouseAndStandsForItsPosition) {
  hold();
  // Both points are sampled while the thumb covers y 162 to 181, so 172 lies on it and 272 on bare
  // track. If the colours were equal, the repaint checks further down would prove nothing.
  const COLORREF thumb_colour = at(546, 172), track_colour = at(546, 272);
  ASSERT_NE(thumb_colour, track_colour);
  task.mouse_y = 170;  // 8 pixels into the thumb
  do_scrollbar(bar_prompt, 0);
  EXPECT_EQ(task.exit_code, 40);
  EXPECT_EQ(task.drag_scrollbar, bar_prompt);
  EXPECT_EQ(task.grab_prompt, bar_prompt);
  EXPECT_EQ(task.grab_offset, 8);
  EXPECT_EQ(task.grab_origin, 162);
  EXPECT_EQ(task.scroll_stop, 3) << "the thumb did not move";

  // 54 of the track's 108 pixels: half the range.
  drag_to(170 + 54);
  EXPECT_EQ(bar().value_area.y, 216);
  EXPECT_EQ(get_thumb_position(bar_prompt), 50u);
  EXPECT_EQ(task.active_thumb_pos, 50u);
  EXPECT_EQ(task.thumb_y, 216);
  EXPECT_EQ(task.scroll_stop, 0);
  EXPECT_EQ(at(546, 226), thumb_colour) << "the thumb where it stands";
  EXPECT_EQ(at(546, 172), track_colour) << "the track where it stood";
  EXPECT_TRUE(window_is_back_buffer(bar().label_area));
  EXPECT_EQ(task.grab_origin, 162) << "the same drag";

  // The distance counts from where the drag began, not from the previous move: 55 pixels in all,
  // and 55 * 100 / 108 rounds up to 51.
  drag_to(170 + 55);  // 55 of 108 pixels is 50.9: 51
  EXPECT_EQ(get_thumb_position(bar_prompt), 51u);
  drag_to(170 + 108);
  EXPECT_EQ(get_thumb_position(bar_prompt), 100u);
  EXPECT_EQ(bar().value_area.y, 162 + 108);
}

TEST_F(ScrollBars, DraggingPastTheEndsKeepsTheMousesPlaceOnTheThumb) {
  hold();
  task.mouse_y = 170;
  drag_thumb(bar_prompt);
  ASSERT_EQ(task.grab_offset, 8);
  // The thumb's top would be 165 - 8 = 157 but is held at 162, so the offset becomes 165 - 162 =
  // 3. With the old offset of 8, the next move to 166 would leave the thumb stuck at the top
  // instead of at 163.
  drag_to(165);  // 5 above the top of the track
  EXPECT_EQ(get_thumb_position(bar_prompt), 0u);
  EXPECT_EQ(bar().value_area.y, 162);
  EXPECT_EQ(task.grab_offset, 3) << "the mouse is 3 pixels into the thumb now";
  drag_to(166);
  EXPECT_EQ(bar().value_area.y, 163) << "the thumb follows the mouse back from there";

  drag_to(170 + 108 + 6);  // 6 past the end of the track (grab offset 3)
  EXPECT_EQ(get_thumb_position(bar_prompt), 100u);
  EXPECT_EQ(bar().value_area.y, 270);
  // The top would be 284 - 3 = 281 but is held at 270. The 11 pixels of overshoot go into the
  // offset, giving 284 - 270 = 14.
  EXPECT_EQ(task.grab_offset, 3 + 11);
  // Here 400 - 270 would be 130, so the offset is capped at the thumb's height of 20.
  drag_to(400);
  EXPECT_EQ(task.grab_offset, 20) << "never more than the thumb is high";

  // A horizontal bar lets the offset be.
  prompt_item& b = bar();
  b.attribute_word |= attribute::scroll_horizontal;
  // Clears the vertical arrows in `e1` and `e2` along with the old place. The new track starts at
  // 100 + 16 = 116 and is 200 - 32 - 20 = 148 pixels long.
  b.label_area = {};
  b.label_area.x = 100;
  b.label_area.y = 520;
  b.label_area.width = 200;
  b.label_area.height = 16;
  b.label_area.e3 = b.label_area.e4 = 16;
  b.value_area.y = 520;
  b.value_area.width = 20;
  b.value_area.height = 16;
  task.button_held = 0;
  set_thumb_position(bar_prompt, 0, 100);
  hold();
  // With no grabbed prompt, the next `drag_thumb` starts a new grab and measures its own offset,
  // 126 - 116 = 10, rather than carrying over the vertical drag's 20.
  task.grab_prompt = 0;
  task.mouse_y = 528;
  task.mouse_x = 126;  // 10 into the thumb at x 116
  drag_thumb(bar_prompt);
  ASSERT_EQ(task.grab_offset, 10);
  task.mouse_x = 110;
  drag_thumb(bar_prompt);
  EXPECT_EQ(get_thumb_position(bar_prompt), 0u);
  EXPECT_EQ(task.grab_offset, 10);
  // The offset is still 10, so the thumb's left edge goes to 200 - 10 = 190, which is 74 of 148
  // pixels into the track and thus position 50.
  task.mouse_x = 126 + 74;  // half of the track of 148
  drag_thumb(bar_prompt);
  EXPECT_EQ(get_thumb_position(bar_prompt), 50u);
  EXPECT_EQ(b.value_area.x, 116 + 74);
}

TEST_F(ScrollBars, AReversedBarStoresTheRangeLessThePosition) {
  // This bit reverses the bar: the thumb stands at the top while the stored position is 100.
  // Dragging it down 27 of 108 pixels is a quarter of the range from the top, stored as 100 - 25 =
  // 75.
  bar().attribute_word |= 0x10000;
  set_thumb_position(bar_prompt, 0, 100);
  ASSERT_EQ(get_thumb_position(bar_prompt), 100u);
  hold();
  task.mouse_y = 170;
  drag_thumb(bar_prompt);
  EXPECT_EQ(task.grab_position, 0u) << "seen from the top";
  drag_to(170 + 27);
  EXPECT_EQ(get_thumb_position(bar_prompt), 75u);
}

TEST_F(ScrollBars, AThumbThatFillsItsTrackStaysAtTheStartWithPosition0) {
  hold();
  // The track is 160 - 32 less the thumb's height. A position is a share of the track's length, so
  // a length of 0 or below has to be handled apart from that division.
  for (const uint16_t height : {128, 140}) {  // a track of 0, and of -12
    for (const int mouse : {100, 170, 300}) {
      SCOPED_TRACE(join(height, " at ", mouse));
      bar().value_area.height = height;
      bar().value_area.y = 162;
      // Makes each round a fresh grab, so no offset or origin is carried over from the previous
      // height or mouse place.
      task.grab_prompt = 0;
      task.mouse_y = 150;
      drag_thumb(bar_prompt);
      drag_to(mouse);
      EXPECT_EQ(get_thumb_position(bar_prompt), 0u);
      EXPECT_EQ(bar().value_area.y, 162);
    }
  }
}

TEST_F(ScrollBars, TheSnapBackPutsTheThumbWhereTheDragBegan) {
  set_thumb_position(bar_prompt, 20, 100);
  // Read back rather than written as a number, because position 20 falls at 21.6 pixels into the
  // track and the result depends on rounding.
  const uint16_t start = bar().value_area.y;
  hold();
  task.mouse_y = static_cast<int16_t>(start + 5);
  drag_thumb(bar_prompt);
  drag_to(start + 5 + 54);
  ASSERT_NE(get_thumb_position(bar_prompt), 20u);
  // A stop is set beforehand to show that zone 9 is not blocked by it and clears it.
  task.scroll_stop = 1;
  do_scrollbar(bar_prompt, 9);
  EXPECT_EQ(task.exit_code, 49);
  EXPECT_EQ(task.scroll_stop, 0);
  EXPECT_EQ(get_thumb_position(bar_prompt), 20u);
  EXPECT_EQ(bar().value_area.y, start);
  EXPECT_EQ(task.snapped_prompt, bar_prompt);
  EXPECT_EQ(task.drag_scrollbar, bar_prompt);
  EXPECT_EQ(task.grab_offset, 5) << "kept for the drag that goes on";
}

// The list's group (prompts 5 to 8) with the scroll bar as its block bar.
struct BlockBar : ScrollBars {
  // The base constructor has laid out the bar already; this adds the link to the group's first
  // prompt and puts the current prompt inside the group.
  BlockBar() {
    bar().attribute_word |= attribute::no_stop;
    bar().link_leader = 5;
    task.cur_prompt = 5;
    task.active_scrollbar = bar_prompt;
  }
};

TEST_F(BlockBar, TheExitCodeMovesTheCurrentLine) {
  struct block_case {
    uint16_t exit;
    uint32_t position;
    uint16_t line;  // before
    uint32_t position_after;
    uint16_t line_after;
    bool moved;  // the thumb set and `goto_prompt`
  };
  const block_case cases[] = {
      {46, 95, 96, 100, 101, true},    {46, 20, 21, 30, 31, true}, {45, 5, 6, 0, 1, true},
      {45, 30, 31, 20, 21, true},      {41, 7, 8, 6, 7, true},     {42, 7, 8, 8, 9, true},
      {42, 100, 101, 100, 101, false}, {41, 0, 1, 0, 1, false},    {40, 30, 4, 30, 31, true},
      {44, 30, 4, 30, 4, true},
  };
  item(5).rows = 10;
  for (const block_case& c : cases) {
    SCOPED_TRACE(join(c.exit, " at ", c.position));
    set_thumb_position(bar_prompt, c.position, 100);
    task.cur_line = c.line;
    task.exit_code = c.exit;
    clear_flag(task, goto_prompt);
    task.thumb_prompt = 0;
    vert_scrollbar_block();
    EXPECT_EQ(get_thumb_position(bar_prompt), c.position_after);
    EXPECT_EQ(task.cur_line, c.line_after);
    EXPECT_EQ(has_flag(task, goto_prompt), c.moved);
    EXPECT_EQ(task.thumb_prompt, c.moved ? bar_prompt : 0);
  }

  task.prev_prompt = bar_prompt;
  task.exit_code = 42;
  vert_scrollbar_block();
  EXPECT_EQ(task.prev_prompt, 0);
  EXPECT_EQ(task.prev_line, task.cur_line);

  // The exit code is still 42, which would otherwise step the thumb and change the line.
  bar().attribute_word |= attribute::mouse_only;  // left alone
  task.cur_line = 5;
  vert_scrollbar_block();
  EXPECT_EQ(task.cur_line, 5);
}

TEST_F(BlockBar, TheRangeIsTheLongestShownColumnBeforeTheBar) {
  for (int line = 1; line <= 12; ++line) field::fld_put(0, 7, line, join("P", line));
  for (int line = 1; line <= 20; ++line) field::fld_put(0, 8, line, "9");
  item(8).attribute_word |= attribute::hidden;
  task.cur_line = 4;
  connect_scrollbar();
  EXPECT_EQ(get_thumb_range(bar_prompt), 12u);
  EXPECT_EQ(get_thumb_position(bar_prompt), 3u);

  // A range of 0 connects the bar first.
  set_scrollbar_range(bar_prompt, 0);
  task.cur_line = 6;
  task.exit_code = 42;
  vert_scrollbar_block();
  EXPECT_EQ(get_thumb_range(bar_prompt), 12u);
  EXPECT_EQ(task.cur_line, 7);

  bar().attribute_word |= attribute::mouse_only;
  task.cur_line = 2;
  connect_scrollbar();
  EXPECT_EQ(get_thumb_position(bar_prompt), 6u) << "an excluded bar is not connected";
  task.cur_prompt = 2;  // outside the group
  // Lifted so that the current prompt outside the group is the sole reason left for not
  // connecting.
  bar().attribute_word &= ~attribute::mouse_only;
  connect_scrollbar();
  EXPECT_EQ(get_thumb_position(bar_prompt), 6u);
}

// The paint screen with its own two scroll bars.
struct OwnBars : ScrollBars {
  OwnBars() : ScrollBars(with_reserved_bars()) {}
  // Static because it runs before the base class is constructed. Replacing the first `flags 0x10`
  // by `flags 0` gives the screen its own bars, which take its last two prompts: the vertical one
  // last, the horizontal one before it.
  static std::string with_reserved_bars() {
    std::string text = paint_screen_text();
    const size_t at = text.find("flags 0x10");
    if (at != std::string::npos) text.replace(at, 10, "flags 0");
    return text;
  }
};

TEST_F(OwnBars, MakeScrollbarPlacesTheBarItsArrowsAndItsThumb) {
  const uint16_t vertical = task.prompt_count;
  task.cur_page = 1;
  display_area place{};
  place.x = 500;
  place.y = 20;
  place.width = 16;
  place.height = 300;
  // Taken before the bar exists, so the comparison after the call shows that something was painted
  // there.
  const std::vector<COLORREF> before = pixels(place);
  ASSERT_EQ(make_scrollbar(1, 0, 500, 20, 300, 16), vertical);
  // A reference, not a copy, so the checks after the bar is taken away again see the item's new
  // state.
  const prompt_item& v = item(vertical);
  EXPECT_EQ(v.attribute_word, 0x80004000 | attribute::high(0x2));
  EXPECT_NE(v.page_state, page_state_hidden);
  EXPECT_EQ(v.page_number, 1);
  const display_area& bar = v.label_area;
  EXPECT_EQ(std::vector<int>({bar.x, bar.y, bar.width, bar.height}),
            std::vector<int>({500, 20, 16, 300}));
  // The arrows of 16 are in the first pair for a vertical bar and in the second for a horizontal
  // one; the other pair holds 2. The thumb starts right after the first arrow, at 20 + 16 = 36
  // here and at 100 + 16 = 116 below.
  EXPECT_EQ(std::vector<int>({bar.e1, bar.e2, bar.e3, bar.e4}), std::vector<int>({16, 16, 2, 2}));
  EXPECT_EQ(bar.style_values[0], 0x8108108u);
  const display_area& thumb = v.value_area;
  EXPECT_EQ(std::vector<int>({thumb.x, thumb.y, thumb.width, thumb.height}),
            std::vector<int>({500, 36, 16, 20}));
  EXPECT_EQ(thumb.e1, 9);
  EXPECT_EQ(thumb.style_values[1], 0x4C000000 | attribute::high(0x8000));
  EXPECT_NE(pixels(place), before) << "the bar is painted";
  EXPECT_NE(at(508, 46), at(508, 200)) << "the thumb on its track";
  EXPECT_TRUE(window_is_back_buffer(place));

  const uint16_t horizontal = static_cast<uint16_t>(vertical - 1);
  ASSERT_EQ(make_scrollbar(1, 1, 100, 570, 400, 16), horizontal);
  const prompt_item& h = item(horizontal);
  EXPECT_TRUE(attribute::is_horizontal_bar(h.attribute_word));
  EXPECT_EQ(
      std::vector<int>({h.label_area.width, h.label_area.height, h.label_area.e3, h.label_area.e1}),
      std::vector<int>({400, 16, 16, 2}));
  EXPECT_EQ(
      std::vector<int>({h.value_area.x, h.value_area.y, h.value_area.width, h.value_area.height}),
      std::vector<int>({116, 570, 20, 16}));

  // A first argument of 0 takes the bar away. The result is 0 even though the bar existed, so it
  // cannot tell a removal from a screen without bars.
  EXPECT_EQ(make_scrollbar(0, 0, 500, 20, 300, 16), 0);
  EXPECT_EQ(v.attribute_word, 0x20002u);
  EXPECT_EQ(v.page_state, page_state_hidden);
}

TEST_F(ScrollBars, AScreenWithoutItsOwnBarsMakesNone) {
  // On this screen the last prompt is an ordinary one. Its word and place are saved because both
  // calls, to show and to remove, must leave it untouched.
  const uint16_t last = task.prompt_count;
  const uint64_t word = item(last).attribute_word;
  const uint16_t x = item(last).label_area.x;
  EXPECT_EQ(make_scrollbar(1, 0, 500, 20, 300, 16), 0);
  EXPECT_EQ(make_scrollbar(0, 1, 500, 20, 300, 16), 0);
  EXPECT_EQ(item(last).attribute_word, word) << "the record's last prompt is left alone";
  EXPECT_EQ(item(last).label_area.x, x);
}

}  // namespace
