/*
 * Puts single mouse events through the standard mouse handling of a painted screen and checks the
 * mouse_result that comes back, the target and line handed out, and what is left in task. A hit
 * states which prompt, line and zone lie under the mouse, so a test picks them apart from the
 * coordinates, which matter where the handling measures distances or rows. Steps on a scroll bar
 * are collected in `scrolled`, and paint calls are read back through displayed(). Much of the
 * handling depends on what earlier events left in task (the pressed prompt, the held button, the
 * anchor, the dragged bar), so the order of events counts and loops set these fields again for
 * each case.
 */
#include "common/shared_block.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/task_block.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/paint_flags.h"
#include "screen/tests/mouse_fixture.h"

namespace {

using namespace screen;
using namespace paint_prompt;

// Both move codes can begin and extend a selection: the tests below start one with 510 as well as
// with 525.
constexpr uint16_t press = 501, right_press = 503, release = 504, held = 507, moved = 510,
                   drag_moved = 525;

struct Mouse : mouse_test {
  Mouse() {
    task.screen_painted = 1;
    task.cur_prompt = customer;
    task.cur_line = 1;
  }
};

// The values 77, 88 and 7 are markers that no handling of a press on terms would produce. Finding
// them unchanged shows that the early return comes before the outputs, the hot prompt and the
// cursor are touched. standard_mouse is called directly here, with the hit placed in `under` by
// hand.
TEST_F(Mouse, NothingHappensUntilTheScreenIsPainted) {
  task.screen_painted = -1;
  task.hot_prompt = 7;
  under = {terms, 1, hit_zone::value_inside};
  task.mouse_event = press;
  target = 77;
  line = 88;
  EXPECT_EQ(standard_mouse(&target, &line), mouse_result::nothing);
  EXPECT_EQ(target, 77);
  EXPECT_EQ(line, 88);
  EXPECT_EQ(task.cur_prompt, customer);
  EXPECT_EQ(task.hot_prompt, 7);
}

// Only the event code says that a button went down; button_held is not set. The cursor and the hot
// prompt go to terms all the same, but pressed_prompt stays 0, as it depends on the button being
// reported held.
TEST_F(Mouse, APressMovesTheCursorAndKeepsItsZone) {
  EXPECT_EQ(send(press, {terms, 1, hit_zone::value_inside}), mouse_result::move_cursor);
  EXPECT_EQ(target, terms);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(task.cur_prompt, terms);
  EXPECT_EQ(task.click_kind, hit_zone::value_inside);
  EXPECT_EQ(task.hot_prompt, terms);
  EXPECT_EQ(task.pressed_prompt, 0) << "the button is not held";
}

// A row of a button comes from the hit test as a negative line: -3 here is kept as context_line 3.
// The result is move_cursor although the target is 0, so a caller can't take that result as proof
// that there is a prompt to go to.
TEST_F(Mouse, ARightPressOverARowOfAButtonKeepsWhereItWas) {
  EXPECT_EQ(send(right_press, {1000, -3, 0}), mouse_result::move_cursor);
  EXPECT_EQ(target, 0);
  EXPECT_EQ(task.context_prompt, 1000);
  EXPECT_EQ(task.context_line, 3);
}

TEST_F(Mouse, APressOnTheArrowOfARowOpensThatLinesList) {
  prompt_item& column = item(paint_prompt::item_column);
  column.attribute_word |= attribute::no_default;
  column.value_area.e4 = 12;
  column.top_line = 5;  // lines 5 to 12 show
  // The row's area is worked out with cur_prompt on the column. It is put back to customer
  // afterwards, so that the press itself starts from another prompt.
  task.cur_prompt = paint_prompt::item_column;
  display_area row2{};
  get_display_xywd(0, 0, &column.value_area, whole_cells, 2, &row2);
  task.cur_prompt = customer;
  // Ten pixels in from the right edge lies on the arrow. The second press, 20 pixels further left,
  // is in the same row and zone but misses it, so the x position alone decides.
  const int16_t x = static_cast<int16_t>(column.value_area.x + column.value_area.width - 10);
  const auto y = static_cast<int16_t>(row2.y + 2);
  EXPECT_EQ(send(press, {paint_prompt::item_column, 6, hit_zone::value_band}, x, y),
            mouse_result::move_cursor);
  EXPECT_EQ(task.exit_code, 52);
  EXPECT_EQ(task.lbx_prompt, paint_prompt::item_column);
  EXPECT_EQ(task.lbx_line, 6);
  EXPECT_TRUE(task.flag_word_3.has(0x800000)) << "the arrow is drawn pressed";

  // Both fields still hold what the first press left. Without clearing them the checks below could
  // not tell that the second press opens nothing.
  task.lbx_prompt = 0;
  task.exit_code = 0;
  send(press, {paint_prompt::item_column, 6, hit_zone::value_band}, x - 20, y);
  EXPECT_EQ(task.exit_code, 0) << "beside the arrow";
  EXPECT_EQ(task.lbx_prompt, 0);
}

TEST_F(Mouse, AClickOutsideAnOpenListClosesItAndComesBack) {
  // The queue is read through the task's key block, so one has to exist before the pointer is
  // dereferenced.
  if (!keyentry::block_of(task)) keyentry::ini_G_input();
  keyentry::task_block& keys = *keyentry::block_of(task);
  for (const auto& [event, exit] : {std::pair{press, 6}, {held, 33}}) {
    SCOPED_TRACE(event);
    // The previous round left its press in the queue; without the flush the second round would
    // count 2.
    keyentry::flush_keys();
    task.lbx_prompt = delivery;
    task.lbx_line = 1;
    task.button_held = 1;
    EXPECT_EQ(send(event, {terms, 1, hit_zone::value_inside}), mouse_result::repaint);
    EXPECT_EQ(target, 0);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(task.exit_code, exit);
    EXPECT_EQ(task.button_held, 0);
    EXPECT_EQ(task.lbx_prompt, 0);
    EXPECT_EQ(task.lbx_closed_prompt, delivery);
    EXPECT_EQ(task.lbx_closed_line, 1);
    ASSERT_EQ(keys.queue_count, 1);
    EXPECT_EQ(keys.queue[keys.queue_head].code, press) << "the click is put back";
    EXPECT_EQ(task.cur_prompt, customer);
  }
  // The last press put back would otherwise still be queued when this test ends.
  keyentry::flush_keys();
}

// While an anchor is set, the event in task.mouse_event is replaced by a scroll code that depends
// on the side the mouse left by: 300 left, 301 right, 302 above, 303 below. The prompt under the
// mouse (11) and the cursor's prompt (terms) do not count; target and line stay those of the
// anchor.
TEST_F(Mouse, SelectingPastTheAnchorScrollsTheWayTheMouseWent) {
  // "NA"'s value area: x 120 to 420, y 40 to 60, margins of 1.
  struct scroll_case {
    int16_t x, y;
    uint16_t event;
  };
  // At (100, 30) the mouse is both left of 120 and above 40. The answer is 302, so the vertical
  // check has to win over the horizontal one.
  const scroll_case cases[] = {
      {200, 30, 302},   {200, 70, 303}, {100, 50, 300},
      {430, 50, 301},   {100, 30, 302},  // above wins over left
      {200, 50, moved},                  // inside: the event stays
  };
  for (const scroll_case& c : cases) {
    SCOPED_TRACE(join(c.x, ",", c.y));
    task.anchor_prompt = customer;
    task.anchor_line = 1;
    task.button_held = 1;
    task.cur_prompt = terms;
    EXPECT_EQ(send(moved, {11, 1, hit_zone::value_inside}, c.x, c.y), mouse_result::nothing);
    EXPECT_EQ(task.mouse_event, c.event);
    EXPECT_EQ(target, customer);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(task.selecting, 1);
  }
}

// Zone 0 keeps the thumb with the mouse and zone 9 sends it back. The limit of 30 belongs to the
// allowed range: x 508 (538 - 30) still drags and 507 snaps back, and on the other side 583 drags
// and 584 does not. The same distance holds above and below the track. The hit names terms, yet
// the target is the bar, because drag_scrollbar decides where the move goes.
TEST_F(Mouse, AThumbDragSnapsBackBeyondThirtyPixels) {
  // The bar's track: x 538 to 553, y 146 to 305.
  struct drag_case {
    int16_t x, y;
    uint16_t zone;
  };
  const drag_case cases[] = {
      {538 - 30, 200, 0}, {538 - 31, 200, 9}, {553 + 30, 200, 0}, {553 + 31, 200, 9},
      {545, 146 - 31, 9}, {545, 305 + 31, 9}, {545, 305 + 30, 0},
  };
  for (const drag_case& c : cases) {
    SCOPED_TRACE(join(c.x, ",", c.y));
    scrolled.clear();
    task.drag_scrollbar = bar;
    task.button_held = 1;
    EXPECT_EQ(send(drag_moved, {terms, 1, hit_zone::value_inside}, c.x, c.y),
              mouse_result::repaint);
    EXPECT_EQ(target, bar);
    EXPECT_THAT(scrolled, ElementsAre(std::pair<uint16_t, uint16_t>{bar, c.zone}));
  }
}

// The hit test sees the thumb where it stood before the move: the mouse on the track beside it
// drags on, it does not page.
TEST_F(Mouse, AThumbDragGoesOnOverItsOwnTrack) {
  for (const int16_t y : {int16_t{250}, int16_t{150}}) {
    SCOPED_TRACE(y);
    scrolled.clear();
    task.drag_scrollbar = bar;
    task.button_held = 1;
    EXPECT_EQ(send(drag_moved, {bar, 1, hit_zone::label_inside}, 545, y), mouse_result::repaint);
    EXPECT_THAT(scrolled, ElementsAre(std::pair<uint16_t, uint16_t>{bar, 0}));
  }
}

// An arrow covers 16 pixels, so y 146 to 161 is the upper one (zone 7) and 161 its last row.
// Between the arrow and the thumb's top at 200 the zone is 5, as at 180; from 200 on it is 6,
// until the lower arrow gives 8.
TEST_F(Mouse, APressOnAVerticalBarPicksItsZone) {
  // Arrows of 16 at both ends of the track (146 to 306), the thumb moved to y 200.
  item(bar).value_area.y = 200;
  struct bar_case {
    int16_t y;
    uint16_t zone, hit;
  };
  // The last case sits at y 170, above the thumb, but its hit is value_inside and the zone is 0.
  // The hit zone is therefore looked at before the position.
  const bar_case cases[] = {
      {150, 7, hit_zone::label_inside}, {300, 8, hit_zone::label_inside},
      {161, 7, hit_zone::label_inside}, {180, 5, hit_zone::label_inside},
      {200, 6, hit_zone::label_inside}, {250, 6, hit_zone::label_inside},
      {170, 0, hit_zone::value_inside},
  };
  for (const bar_case& c : cases) {
    SCOPED_TRACE(c.y);
    scrolled.clear();
    task.button_held = 1;
    EXPECT_EQ(send(held, {bar, 1, c.hit}, 545, c.y), mouse_result::repaint);
    EXPECT_THAT(scrolled, ElementsAre(std::pair<uint16_t, uint16_t>{bar, c.zone}));
  }
}

// The next entry of the list "YN" replaces the value, and the last wraps round to the first: N
// gives Y, Y gives N. An empty value and one that is not in the list, such as X, begin at the
// first entry. This needs the mask "*", the attribute bit set below and the cursor already on the
// prompt.
TEST_F(Mouse, AClickCyclesTheValueThroughItsList) {
  put(screen_field::mask, terms, "*");
  put(29, terms, "YN");
  item(terms).attribute_word |= 0x8;
  task.cur_prompt = terms;
  for (const auto& [before, after] :
       {std::pair{"N", "Y"}, {"", "Y"}, {"Y", "N"}, {"n", "Y"}, {"X", "Y"}}) {
    SCOPED_TRACE(before);
    field::fld_put(field::screen_data, terms, 1, before);
    // Cleared in each round so that the flag seen afterwards was set by this click.
    clear_flag(task, data_changed);
    send(held, {terms, 1, hit_zone::value_inside});
    EXPECT_EQ(value(terms, 1), after);
    EXPECT_TRUE(has_flag(task, data_changed));
    EXPECT_EQ(task.cur_prompt, terms);
  }
  put(screen_field::mask, terms, "X(20)");
  field::fld_put(field::screen_data, terms, 1, "N");
  send(held, {terms, 1, hit_zone::value_inside});
  EXPECT_EQ(value(terms, 1), "N") << "another mask does not cycle";
}

TEST_F(Mouse, ASelectionStartsOnceTheMouseMovedMoreThanThreePixels) {
  for (const auto& [dx, starts] : {std::pair{3, false}, {4, true}}) {
    SCOPED_TRACE(dx);
    task.anchor_prompt = 0;
    task.drag_started = 0;
    task.cur_prompt = task.pressed_prompt = paint_prompt::item_column;
    task.button_held = 1;
    task.press_x = 200;
    task.press_y = 170;
    send(moved, {paint_prompt::item_column, 2, hit_zone::value_inside},
         static_cast<int16_t>(200 + dx), 170);
    EXPECT_EQ(task.anchor_prompt, starts ? paint_prompt::item_column : 0);
    EXPECT_EQ(task.anchor_line, starts ? 2 : 0);
    EXPECT_EQ(task.drag_started, starts ? 1 : 0);
    // The anchor's line is put back here, while its prompt and drag_started are reset at the top
    // of the loop.
    task.anchor_line = 0;
  }
}

// Dragging over a list selects the lines the mouse goes over: they are drawn with the text and
// patch colours swapped, across the list's columns. Past the list's bottom the selection goes on
// a line at a time and the list scrolls with it.
TEST_F(Mouse, ADragOverAListSelectsItsLinesAndScrollsPastItsEdge) {
  for (const uint16_t column : {item_column, quantity}) {
    for (int n = 1; n <= 12; ++n) field::fld_put(0, column, n, join("L", n));
  }
  const display_area& area = item(item_column).value_area;
  const auto cell_of = [&](uint16_t column, uint16_t row) {
    display_area cell{};
    get_display_xywd(0, 0, &item(column).value_area, item(column).rows, row, &cell);
    return cell;
  };
  // A selected cell has the text colour as its background, so more than half of its pixels have
  // that colour. In a normal cell only the strokes of the letters do, which stay well below half.
  const auto selected = [&](uint16_t column, uint16_t row) {
    const display_area cell = cell_of(column, row);
    int swapped = 0;
    for (const COLORREF pixel :
         pixels(rectangle{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height})) {
      swapped += pixel == task.style_value[style_field::text];
    }
    return swapped > cell.width * cell.height / 2;
  };
  const auto middle = [&](uint16_t row) {
    const display_area cell = cell_of(item_column, row);
    return static_cast<int16_t>(cell.y + cell.height / 2);
  };
  task.cur_prompt = task.pressed_prompt = item_column;
  task.cur_line = 2;
  task.button_held = 1;
  task.press_x = 200;
  task.press_y = middle(2);
  send(drag_moved, {item_column, 2, hit_zone::value_inside}, 206, middle(2));
  EXPECT_EQ(task.anchor_line, 2) << "the selection begins at the line pressed";
  send(drag_moved, {item_column, 4, hit_zone::value_inside}, 206, middle(4));
  EXPECT_EQ(task.select_from, 2);
  EXPECT_EQ(task.select_to, 4);
  for (const uint16_t column : {item_column, quantity}) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(selected(column, 3)) << "between the ends: the cursor's and the mouse's lines";
    EXPECT_FALSE(selected(column, 5));
  }
  // Below the list, six moves: the end goes from line 4 to 10, and the list shows lines 3 to 10.
  for (int n = 0; n < 6; ++n) {
    send(drag_moved, {delivery, 1, hit_zone::value_inside}, 200,
         static_cast<int16_t>(area.y + area.height + 10));
  }
  EXPECT_EQ(task.select_to, 10);
  EXPECT_EQ(item(item_column).top_line, 3);
  EXPECT_TRUE(selected(quantity, 1)) << "line 3 in the first row";
  EXPECT_TRUE(selected(quantity, 8)) << "line 10 in the last";
  EXPECT_TRUE(window_is_back_buffer(area));
}

// With button_mode set, a release that hits nothing still answers: target is 1000 plus the
// button's place in task.buttons, and line carries the character of its key. yes_default 1 gives
// 1000 and 'Y', 0 gives 1001 and 'N'.
TEST_F(Mouse, InButtonModeAReleaseOverNothingTakesTheDefaultButton) {
  // Two buttons side by side, as `button` would have made them; nothing lies under the mouse.
  button_record yes{}, no{};
  yes.area = {.x = 600, .y = 500, .width = 60, .height = 24};
  no.area = {.x = 680, .y = 500, .width = 60, .height = 24};
  yes.shown_row = no.shown_row = 1;
  task.buttons[0] = &yes;
  task.buttons[1] = &no;
  set_flag(task, button_mode);
  for (const auto& [default_yes, button, key] : {std::tuple{1, 1000, 'Y'}, {0, 1001, 'N'}}) {
    task.yes_default = static_cast<uint8_t>(default_yes);
    EXPECT_EQ(send(release, {0, 0, 0}), mouse_result::move_cursor);
    EXPECT_EQ(target, button);
    EXPECT_EQ(line, key);
  }
  // The two records live on this function's stack, so task must not keep pointers to them after
  // the return.
  clear_flag(task, button_mode);
  task.buttons[0] = task.buttons[1] = nullptr;
}

// With nothing under the mouse, the pressed prompt falls back to the cursor's prompt, as do the
// target and the hot prompt. The old one, terms, has to be painted again, which the logged
// display_prompt call shows.
TEST_F(Mouse, MovingOffEveryPromptWithTheButtonHeldLetsThePressedPromptGo) {
  task.cur_prompt = customer;
  task.pressed_prompt = terms;
  task.button_held = 1;
  // Drops the calls logged so far, so that the repaint found below belongs to the move.
  displayed();
  EXPECT_EQ(send(moved, {0, 0, 0}), mouse_result::nothing);
  EXPECT_EQ(target, customer);
  EXPECT_EQ(task.hot_prompt, customer);
  EXPECT_EQ(task.pressed_prompt, customer);
  EXPECT_THAT(displayed(), Contains(join("display_prompt 3 ", terms)));
  EXPECT_EQ(task.cur_prompt, customer);
}

// A press and release on different prompts still ends as a cursor move: the place of the release
// decides, not that of the press.
TEST_F(Mouse, AReleaseOnAnotherPromptMovesTheCursorThere) {
  task.cur_prompt = customer;
  task.pressed_prompt = customer;
  EXPECT_EQ(send(release, {terms, 1, hit_zone::value_inside}), mouse_result::move_cursor);
  EXPECT_EQ(task.cur_prompt, terms);
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(target, terms);
}

// Codes 530 and 531 are passed on as other_event whether or not a prompt is under the mouse, while
// 599 gives nothing even over a prompt.
TEST_F(Mouse, EventsWithoutHandlingGiveThreeOrNothing) {
  EXPECT_EQ(send(530, {terms, 1, 0}), mouse_result::other_event);
  EXPECT_EQ(send(531, {0, 0, 0}), mouse_result::other_event);
  EXPECT_EQ(send(599, {terms, 1, 0}), mouse_result::nothing);
}

}  // namespace

namespace {

// The frame's sides are objects held by the item. They must be gone, with the pointers null, as
// soon as the mouse is on another prompt or on none, or the old frame would stay with a prompt
// that is no longer hot.
TEST_F(Mouse, TheHoverFrameFollowsTheMouse) {
  task.cur_prompt = customer;
  item(terms).value_area.style_values[1] = 0x20000;  // a hot top side
  send(moved, {terms, 1, hit_zone::value_band});
  EXPECT_EQ(task.hot_prompt, terms);
  EXPECT_EQ(task.mouse_prompt, terms);
  EXPECT_NE(item(terms).item_objects[4], nullptr) << "the frame's top side";
  send(moved, {11, 1, hit_zone::value_band});
  EXPECT_EQ(task.hot_prompt, 11);
  for (buf_block* side : item(terms).item_objects) EXPECT_EQ(side, nullptr);
  send(moved, {0, 0, 0});
  EXPECT_EQ(task.hot_prompt, 0);
  for (buf_block* side : item(11).item_objects) EXPECT_EQ(side, nullptr);
}

// drag_scrollbar, not the hit, names the bar to finish: the release is over nothing and the target
// is still the bar. Clearing the field ends the drag; otherwise later moves would go on pulling
// the thumb.
TEST_F(Mouse, AReleaseEndsAThumbDragOnItsBar) {
  item(bar).attribute_word |= attribute::no_stop;  // a block scroll bar
  task.drag_scrollbar = bar;
  task.active_thumb_pos = 95;
  EXPECT_EQ(send(release, {0, 0, 0}), mouse_result::repaint);
  EXPECT_EQ(target, bar);
  EXPECT_EQ(task.drag_scrollbar, 0);
  EXPECT_EQ(task.cur_prompt, customer) << "the cursor stays";
}

// The end of a held click on an arrow or the track: the bar is no prompt for the cursor, which
// the prompt loop would otherwise try to stop at for ever.
TEST_F(Mouse, AReleaseOverABarKeepsTheCursor) {
  // The result is repaint, not move_cursor, although the release hits the very item that was
  // pressed. Compare a release on an ordinary prompt, which takes the cursor along.
  task.pressed_prompt = bar;
  EXPECT_EQ(send(release, {bar, 1, hit_zone::label_inside}, 545, 300), mouse_result::repaint);
  EXPECT_EQ(target, bar);
  EXPECT_EQ(task.cur_prompt, customer);
  EXPECT_EQ(task.cur_line, 1);
}

// Two conditions must hold together for the escape: list_owner is 0 and popup_depth is not 0.
// Owner 3 at depth 1 and owner 0 at depth 0 each fail one of them and leave popup_escape at 0.
TEST_F(Mouse, AClickOnNothingInAPopupEscapesIt) {
  for (const auto& [owner, depth, escape] : {std::tuple{0, 1, 1}, {3, 1, 0}, {0, 0, 0}}) {
    task.popup_mode = 1;
    task.list_owner = static_cast<uint16_t>(owner);
    task.popup_depth = static_cast<uint8_t>(depth);
    send(press, {0, 0, 0});
    EXPECT_EQ(task.popup_escape, escape) << owner << "," << depth;
  }
  task.popup_mode = 0;
}

TEST_F(Mouse, AHotAreaLightsUpUnderTheMouseOnTheCurrentPrompt) {
  // The flag lies in the upper half of a 64-bit style value. The constant is widened before the
  // shift because shifting a 32-bit value by 32 is undefined.
  item(terms).label_area.style_values[0] |= uint64_t{0x40000} << 32;
  task.cur_prompt = terms;
  send(moved, {terms, 1, hit_zone::value_inside});
  EXPECT_EQ(task.hot_picture_prompt, terms);
  ASSERT_NE(task.hot_picture_rect, nullptr);
  send(moved, {customer, 1, hit_zone::value_inside});
  EXPECT_EQ(task.hot_picture_prompt, 0) << "another prompt drops it";
  EXPECT_EQ(task.hot_picture_rect, nullptr);
}

}  // namespace

namespace {

TEST_F(Mouse, DraggingOverAListMovesItsBarAndTheSelectionEnd) {
  task.cur_prompt = customer;
  task.pressed_prompt = item_column;
  task.button_held = 1;
  task.bar_group = task.bar_line = 0;
  task.select_to = 0;
  displayed();
  EXPECT_EQ(send(drag_moved, {item_column, 3, hit_zone::value_band}, 300, 190),
            mouse_result::nothing);
  EXPECT_EQ(task.bar_group, item_column);
  EXPECT_EQ(task.bar_line, 3);
  EXPECT_EQ(task.select_to, 3);
  EXPECT_EQ(task.hover_x, 300);
  const std::vector<std::string> calls = displayed();
  EXPECT_THAT(calls, Contains(join("display_prompt 3 ", item_column)));   // the selection's end
  EXPECT_THAT(calls, Contains(join("display_prompt 11 ", item_column)));  // the line pressed
  EXPECT_THAT(calls, Contains(StartsWith("hi_lo_bar on 8")));
  EXPECT_EQ(task.cur_prompt, customer) << "only for the repaint";
  EXPECT_EQ(task.pressed_prompt, item_column);
}

// While the flag is set, the prompt that the shared block names paints its bar itself: the bar's
// place moves, nothing is painted for it.
TEST_F(Mouse, TheBarOfThePromptTheSharedBlockNamesIsLeftToIt) {
  // The block is a local variable, and its address goes into a slot of task. The old pointer must
  // be put back before the function returns, and the flag cleared, or later code would read a dead
  // object.
  shared_block shared{};
  shared.link_prompt = item_column;
  void*& slot = task.lib_slots[lib_slot::shared_block];
  void* const before = std::exchange(slot, &shared);
  task.flag_word_3.set(0x20000000);
  task.cur_prompt = customer;
  task.pressed_prompt = item_column;
  task.button_held = 1;
  task.bar_group = task.bar_line = 0;
  displayed();
  send(drag_moved, {item_column, 3, hit_zone::value_band}, 300, 190);
  EXPECT_EQ(task.bar_group, item_column);
  EXPECT_EQ(task.bar_line, 3);
  EXPECT_THAT(displayed(), Not(Contains(StartsWith("hi_lo_bar on"))));
  task.flag_word_3.clear(0x20000000);
  slot = before;
}

}  // namespace

namespace {

// A quick click (press and release, the button never reported held) on an arrow or the track
// steps once on the release; a held press has already scrolled and its release adds nothing.
TEST_F(Mouse, AQuickClickOnABarStepsOnceOnTheRelease) {
  // The real scroll-bar action, so that the exit code is the one the prompt loop gets.
  screen::set_mouse_hooks({
      [this](uint16_t* zone) {
        if (zone) *zone = under.zone;
        // The hit is packed into one word, the target in the low 16 bits and the line in the high
        // 16. The line goes through uint16_t first, so a negative one keeps its 16-bit pattern and
        // does not spill over the target.
        return uint32_t{under.target} | uint32_t{static_cast<uint16_t>(under.line)} << 16;
      },
      [this](uint16_t prompt, uint16_t zone) {
        scrolled.emplace_back(prompt, zone);
        do_scrollbar(prompt, zone);
      },
      [this] { return left_down; },
  });
  item(bar).value_area.y = 200;  // the thumb; the track runs from 146 to 306, arrows of 16
  const hit on_track{bar, 1, hit_zone::label_inside}, on_thumb{bar, 1, hit_zone::value_inside};
  const hit on_terms{terms, 1, hit_zone::value_inside};
  struct step {
    uint16_t event;
    hit h;
    int16_t y;
  };
  struct click_case {
    const char* name;
    std::vector<step> steps;
    int result;  // of the last step
    std::vector<uint16_t> zones;
    uint16_t exit_code;
  };
  // The zone is fixed by the press: pressed at 300 and released at 150 gives 8, not 7. Both ends
  // must be on the bar's track, and a step made while the button was held uses up the click. On
  // the thumb nothing steps, since the thumb is for dragging.
  const click_case cases[] = {
      {"down arrow", {{press, on_track, 300}, {release, on_track, 300}}, mouse_result::repaint,
       {8}, 42},
      {"up arrow", {{press, on_track, 150}, {release, on_track, 150}}, mouse_result::repaint,
       {7}, 41},
      {"track below the thumb", {{press, on_track, 250}, {release, on_track, 250}},
       mouse_result::repaint, {6}, 46},
      {"released on the bar's other arrow", {{press, on_track, 300}, {release, on_track, 150}},
       mouse_result::repaint, {8}, 42},
      {"held", {{press, on_track, 300}, {held, on_track, 300}, {release, on_track, 300}},
       mouse_result::repaint, {8}, 0},
      {"released elsewhere", {{press, on_track, 300}, {release, on_terms, 300}},
       mouse_result::move_cursor, {}, 0},
      {"pressed elsewhere", {{press, on_terms, 300}, {release, on_track, 300}},
       mouse_result::repaint, {}, 0},
      {"the thumb", {{press, on_thumb, 210}, {release, on_thumb, 210}}, mouse_result::repaint, {},
       0},
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.name);
    scrolled.clear();
    task.cur_prompt = customer;
    task.cur_line = 1;
    task.button_held = 0;
    task.drag_scrollbar = 0;
    task.scroll_stop = 0;
    int result = mouse_result::nothing;
    for (const step& s : c.steps) {
      if (s.event == held) task.button_held = 1;
      // In the "held" case the held event has already scrolled and set an exit code. Clearing it
      // here makes the expected 0 prove that the release issued none of its own.
      if (s.event == release) task.exit_code = 0;  // what the release itself issues
      result = send(s.event, s.h, 545, s.y);
      if (s.event == press) {
        EXPECT_TRUE(scrolled.empty()) << "nothing scrolls at the press";
      }
    }
    EXPECT_EQ(result, c.result);
    std::vector<std::pair<uint16_t, uint16_t>> expected;
    for (uint16_t zone : c.zones) expected.emplace_back(bar, zone);
    EXPECT_EQ(scrolled, expected);
    EXPECT_EQ(task.exit_code, c.exit_code);
    EXPECT_EQ(task.click_bar, 0) << "the release forgets the press";
  }
}

}  // namespace
