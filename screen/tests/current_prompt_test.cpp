/*
 * Drives the painting of the current prompt and the input step against a real screen, then judges
 * the result by the pixels, the task's state and the stored field values. The fixture paints the
 * whole screen once, and a test then sets cur_prompt and cur_line and calls display_prompt,
 * redisplay, hi_lo_bar or paint_under_msg. Input is taken inside display_prompt(work_at), so an
 * input source has to be installed before that call; what the screen looks like while it waits can
 * be seen only from within the source. Window and back buffer have to agree after a paint, which
 * several tests check.
 */
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/paint/under_message.h"
#include "screen/prompt/input_step.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;

constexpr COLORREF white = gfx::RGB(255, 255, 255);
constexpr uint32_t value_hot = 0xB;      // label and value, highlighted
constexpr uint32_t work_at = 0x5B;       // the prompt loop's paint and input
// This is value_hot without bit 0x8: the same label and value, painted in the plain colours.
constexpr uint32_t plain = 0x3;
constexpr uint16_t sowing_date = 15, remark = 16;  // the date prompt, the enlarged one

// The paint screen of tests/screens, painted whole once, with the cursor on Customer.
struct CurrentPrompt : screen_test {
  // The order counts: colours and screen text have to be there before build, and build before the
  // full paint. The display log is emptied afterwards so that a test finds only its own calls in
  // it. The current prompt is set last, so Customer is still plain when a test begins.
  CurrentPrompt() {
    color_scheme();
    use_screen_text(paint_screen_text());
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
    task.cur_prompt = 2;
    task.cur_line = 1;
  }
  // The sources installed by the tests refer to locals of the test body, which are gone by now.
  // The source is removed and leftover keys are dropped, so nothing reaches the next test.
  ~CurrentPrompt() override {
    keyentry::set_input_source({});
    keyentry::flush_keys();
  }

  COLORREF at(int x, int y) const { return gfx::GetPixel(task.window_dc, x, y); }
  // Samples the middle column 10 pixels down, which is the centre of a row 20 pixels high. A glyph
  // crossing that point would give the text colour instead of the patch.
  COLORREF patch(const display_area& a) const { return at(a.x + a.width / 2, a.y + 10); }
  // Row `row` of list column k: 20 pixels a row.
  display_area row_of(int k, int row) const {
    // Works on a copy, so the item keeps its area. Rows count from 1: row 3 starts 20 * 2 = 40
    // pixels below the top of the column.
    display_area a = item(static_cast<size_t>(k)).value_area;
    a.y = static_cast<uint16_t>(a.y + 20 * (row - 1));
    a.height = 20;
    return a;
  }
  // The station's input for the next steps: `typed`, then Enter, each step's; `look` runs when
  // the engine first asks, with the value line drawn.
  void answer(std::vector<keyentry::input_event> typed, std::function<void()> look = {}) {
    // The Enter is appended here, so the queue is not empty even when nothing is typed, and `look`
    // still gets its one run before the first event. Once the queue is used up the source answers
    // with no event.
    typed.push_back({keyentry::input_kind::key, keyentry::key_code::enter});
    keyentry::set_input_source(
        [queue = std::move(typed), look = std::move(look),
         next = size_t{0}](PWS&) mutable -> std::optional<keyentry::input_event> {
          if (next == 0 && look) look();
          if (next == queue.size()) return std::nullopt;
          return queue[next++];
        });
  }
  // Compares all 800 columns of the even rows from 0 to 598; the odd rows are not read.
  bool back_is_window() const {
    for (int y = 0; y < 600; y += 2) {
      for (int x = 0; x < 800; ++x) {
        if (at(x, y) != gfx::GetPixel(task.back_dc, x, y)) return false;
      }
    }
    return true;
  }
  // Only exact matches count, so a shade blended between text and background is left out.
  int ink(const display_area& a, COLORREF colour) const {
    int count = 0;
    for (int y = a.y; y < a.y + a.height; ++y) {
      for (int x = a.x; x < a.x + a.width; ++x) count += at(x, y) == colour;
    }
    return count;
  }
  // The rightmost column of the area holding `colour`, and how many pixels of it do.
  std::pair<int, int> last_column(const display_area& a, COLORREF colour) const {
    // Scanning starts at the right because the caret stands after the text. The count tells a
    // caret, which fills a column for the height of the font, from the edge of a glyph. An area
    // without the colour gives {-1, 0}.
    for (int x = a.x + a.width - 1; x >= a.x; --x) {
      int count = 0;
      for (int y = a.y; y < a.y + a.height; ++y) count += at(x, y) == colour;
      if (count) return {x, count};
    }
    return {-1, 0};
  }
};

// One pixel near the right end, clear of the name, shows the patch, while the ink counts show the
// text. Going plain, hot and plain again proves that each paint replaces the one before.
TEST_F(CurrentPrompt, TheCurrentValueIsPaintedHotAndPlainAgain) {
  const display_area box = item(2).value_area;
  // In these tests entry 0 of a style is read as the patch colour and entry 3 as the text colour.
  // If the two text colours were equal the ink counts below would prove nothing, hence the
  // assertion.
  const COLORREF hot_text = task.style_value_hot[3], plain_text = task.style_value[3];
  ASSERT_NE(hot_text, plain_text);
  EXPECT_EQ(at(box.x + box.width - 20, box.y + 5), white);
  EXPECT_EQ(display_prompt(value_hot), 1);
  EXPECT_EQ(at(box.x + box.width - 20, box.y + 5), task.style_value_hot[0]) << "the hot patch";
  EXPECT_GT(ink(box, hot_text), 20) << "the name in the hot text colour";
  EXPECT_EQ(ink(box, plain_text), 0);
  EXPECT_TRUE(back_is_window());
  EXPECT_EQ(display_prompt(plain), 1);
  EXPECT_EQ(at(box.x + box.width - 20, box.y + 5), white);
  EXPECT_EQ(ink(box, hot_text), 0);
  EXPECT_GT(ink(box, plain_text), 20);
  // Prompt 0 and a number without an item both make display_prompt return 0 instead of 1.
  task.cur_prompt = 0;
  EXPECT_EQ(display_prompt(value_hot), 0) << "no current prompt";
  task.cur_prompt = 14;
  EXPECT_EQ(display_prompt(value_hot), 0) << "no item";
}

TEST_F(CurrentPrompt, AListScrollsSoThatTheCurrentLineShows) {
  for (int line = 1; line <= 12; ++line) field::fld_put(0, 6, line, std::to_string(line * 11));
  const struct {
    uint16_t line, top_before, top_after;
  } cases[] = {{12, 1, 5}, {3, 5, 3}, {4, 3, 3}, {9, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The top line is kept on item 5, whose number is also the link group, although the current
    // prompt is column 6.
    item(5).top_line = c.top_before;
    task.cur_prompt = 6;
    task.cur_line = c.line;
    display_prompt(value_hot);
    EXPECT_EQ(item(5).top_line, c.top_after);
    EXPECT_EQ(task.list_top, c.top_after);
    if (c.top_after != c.top_before) {
      EXPECT_EQ(field::fld_text(task.screen_record, screen_field::top_line, 5),
                std::to_string(c.top_after));
    }
  }
  EXPECT_EQ(task.link_group, 5);
}

TEST_F(CurrentPrompt, TypedTextIsDrawnWithItsCaretAndStoredWithoutOneTrailingBlank) {
  field::fld_put(0, 2, 1, "");
  // Paints the emptied value plain first, so that hot pixels found later come from the input step.
  display_prompt(plain);
  const display_area box = item(2).value_area;
  const COLORREF hot_text = task.style_value_hot[3];
  std::optional<std::pair<int, int>> caret_before, caret_after;
  int answers = 0;
  // The source doubles as a probe: each time the engine asks, the value line is as the previous
  // event left it. Call 0 sees the empty value with its caret, call 1 sees "Oats " with the caret
  // moved on, and the Enter then ends the step.
  keyentry::set_input_source([&](PWS&) -> std::optional<keyentry::input_event> {
    switch (answers++) {
      case 0:
        caret_before = last_column(box, hot_text);
        return keyentry::input_event{keyentry::input_kind::text, 0, 0, "Oats "};
      case 1:
        caret_after = last_column(box, hot_text);
        EXPECT_GT(ink(box, hot_text), 30) << "the typed text, hot";
        EXPECT_TRUE(back_is_window()) << "and in the back buffer";
        return keyentry::input_event{keyentry::input_kind::key, keyentry::key_code::enter};
      default: return std::nullopt;
    }
  });
  display_prompt(work_at);
  ASSERT_TRUE(caret_before && caret_after);
  EXPECT_LT(caret_before->first, box.x + 6) << "a caret at the start of the empty value";
  EXPECT_GE(caret_before->second, 8) << "as high as the font";
  EXPECT_GT(caret_after->first, caret_before->first + 20) << "after the text";
  EXPECT_GE(caret_after->second, 8);
  EXPECT_EQ(value(2, 1), "Oats") << "one trailing blank dropped";
  // A changed value sets the result to 1; an Enter on an unchanged value leaves it at 0, as the
  // last test of this fixture shows.
  EXPECT_EQ(gbl().lookup_result.bits(), 1u);
  EXPECT_EQ(ink(box, hot_text), 0) << "the line left is drawn plain";
  EXPECT_GT(ink(box, task.style_value[3]), 20);
}

// With right alignment the last digit ends at the area's right edge, just where a caret placed
// after the text would fall outside. It has to land in the last five columns of the area instead.
TEST_F(CurrentPrompt, TheCaretOfARightAlignedValueStaysInsideItsArea) {
  field::fld_put(0, 3, 1, "");
  task.cur_prompt = 3;
  display_prompt(plain);
  const display_area box = item(3).value_area;
  const COLORREF hot_text = task.style_value_hot[3];
  // Text-coloured pixels in the few columns just right of the area.
  const auto beyond = [&](COLORREF colour) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
      for (int x = box.x + box.width; x < box.x + box.width + 8; ++x) count += at(x, y) == colour;
    }
    return count;
  };
  std::optional<std::pair<int, int>> caret;
  int answers = 0;
  keyentry::set_input_source([&](PWS&) -> std::optional<keyentry::input_event> {
    switch (answers++) {
      case 0: return keyentry::input_event{keyentry::input_kind::text, 0, 0, "42"};
      case 1:
        caret = last_column(box, hot_text);
        return keyentry::input_event{keyentry::input_kind::key, keyentry::key_code::enter};
      default: return std::nullopt;
    }
  });
  display_prompt(work_at);
  ASSERT_TRUE(caret);
  EXPECT_LT(caret->first, box.x + box.width) << "after the last digit, inside the area";
  EXPECT_GT(caret->first, box.x + box.width - 6);
  EXPECT_GE(caret->second, 8);
  EXPECT_EQ(value(3, 1), "42");
  EXPECT_EQ(beyond(hot_text), 0) << "nothing of the caret is left past the area";
  EXPECT_EQ(beyond(task.style_value[3]), 0);
}

TEST_F(CurrentPrompt, RedisplayRepaintsTheMarkedPromptsInAscendingOrder) {
  // Marked out of order on purpose: the ascending result has to come from the set of marks, not
  // from the order of marking.
  for (const int k : {13, 2, 8, 5}) mark_prompt_dirty(task, static_cast<size_t>(k));
  redisplay();
  std::vector<uint16_t> painted;
  for (const display_call& call : take_display_log(task)) {
    if (call.call == "display_prompt") painted.push_back(call.prompt);
  }
  EXPECT_EQ(painted, (std::vector<uint16_t>{2, 5, 8, 13}));
  EXPECT_EQ(task.cur_prompt, 2) << "put back";
  EXPECT_EQ(task.dirty_prompts[0], 0);

  // The marks are bits, eight prompts to a byte: 512 / 8 = 64 with remainder 0, so prompt 512 is
  // bit 0 of byte 64.
  mark_prompt_dirty(task, 512);
  EXPECT_EQ(task.dirty_prompts[64], 1) << "the last prompt can be marked";
  // Clears the mark of 512, so that the next check starts from an empty set.
  task.dirty_prompts.fill(0);

  mark_prompt_dirty(task, 4);
  set_flag(task, full_paint_running);
  redisplay();
  EXPECT_TRUE(take_display_log(task).empty()) << "nothing while the full paint runs";
  // Prompt 4 is bit 4 of byte 0, which is 0x10; bit 0 is set in that byte as well, giving 0x11.
  EXPECT_EQ(task.dirty_prompts[0], 0x11) << "the mark stays";
  clear_flag(task, full_paint_running);
}

// A value stored without a mark serves as the probe. It stays invisible while the cursor moves
// from column 5 to column 6 of one group, and appears once leaving the group repaints its columns.
TEST_F(CurrentPrompt, EnteringAnotherGroupRepaintsBothAndAColumnOfTheSameGroupNone) {
  const display_area price = item(7).value_area;
  const display_area row5{price.x, static_cast<uint16_t>(price.y + 80), price.width, 20};
  const COLORREF plain_text = task.style_value[3];
  task.cur_prompt = 5;
  display_prompt(value_hot);
  EXPECT_EQ(task.link_group, 5);
  field::fld_store(0, 7, 5, "99.99");  // stored, not marked: seen only when the column repaints
  task.cur_prompt = 6;
  display_prompt(value_hot);
  EXPECT_EQ(task.link_group_hit, 1);
  EXPECT_EQ(ink(row5, plain_text), 0) << "no group repainted";
  task.cur_prompt = 2;
  display_prompt(value_hot);
  EXPECT_EQ(task.link_group, 0);
  EXPECT_EQ(task.link_group_hit, 0);
  EXPECT_GT(ink(row5, plain_text), 10) << "the group left is painted plain";
}

TEST_F(CurrentPrompt, TheBarLightsItsLineInEveryVisibleColumnOnce) {
  for (int line = 1; line <= 12; ++line) {
    for (const int k : {5, 6, 7, 8}) field::fld_put(0, k, line, std::to_string(line));
  }
  item(5).top_line = 3;  // lines 3 to 10 shown
  task.cur_prompt = 6;
  scrndspl(display_flag::whole);
  const COLORREF bar = gbl().style_line_hot[0];
  ASSERT_NE(bar, white);
  const auto row_patch = [&](int k, int row) {
    const display_area a = item(static_cast<size_t>(k)).value_area;
    return at(a.x + a.width / 2, a.y + 20 * (row - 1) + 10);
  };
  task.cur_line = 7;
  hi_lo_bar(1, 0);
  for (const int k : {5, 6, 7, 8}) {
    EXPECT_EQ(row_patch(k, 5), bar) << "line 7 is row 5 of column " << k;
    EXPECT_EQ(row_patch(k, 4), white) << k;
  }
  EXPECT_TRUE(back_is_window());
  EXPECT_EQ(task.bar_line, 7);
  field::fld_store(0, 7, 7, "88");  // the same bar asked again paints nothing: not seen
  const display_area price = item(7).value_area;
  const display_area row5{price.x, static_cast<uint16_t>(price.y + 80), price.width, 20};
  const int before = ink(row5, gbl().style_line_hot[3]);
  hi_lo_bar(1, 0);
  EXPECT_EQ(task.bar_state, 1);
  EXPECT_EQ(ink(row5, gbl().style_line_hot[3]), before);
  hi_lo_bar(0, 0);
  for (const int k : {5, 6, 7, 8}) EXPECT_EQ(row_patch(k, 5), white) << k;
  EXPECT_EQ(task.bar_state, 0);
  task.cur_line = 11;  // not shown: nothing lit
  hi_lo_bar(1, 0);
  for (const int k : {5, 6, 7, 8}) {
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(row_patch(k, row), white) << k << "," << row;
  }
}

// A repaint by redisplay has to take the bar into account for the lit line of a list column, and
// for that line alone.
TEST_F(CurrentPrompt, AColumnRepaintedOnTheLitLineKeepsTheBar) {
  for (int line = 1; line <= 3; ++line) {
    for (const int k : {5, 6, 7, 8}) field::fld_put(0, k, line, std::to_string(line));
  }
  scrndspl(display_flag::whole);
  const COLORREF bar = gbl().style_line_hot[0];
  ASSERT_NE(bar, white);
  task.cur_prompt = 6;
  task.cur_line = 2;
  hi_lo_bar(1, 0);
  // What a handler at column 6 does: a value of the line changed in column 7, and a prompt
  // outside the list, both marked for the repaint.
  field::fld_put(0, 7, 2, "9");
  mark_prompt_dirty(task, 7);
  mark_prompt_dirty(task, 2);
  redisplay();
  EXPECT_EQ(patch(row_of(7, 2)), bar) << "the repainted column keeps the bar";
  EXPECT_EQ(patch(row_of(8, 2)), bar);
  EXPECT_EQ(patch(row_of(7, 1)), white) << "the other lines stay plain";
  EXPECT_EQ(patch(row_of(7, 3)), white);
  EXPECT_NE(patch(item(2).value_area), bar) << "outside the list no bar";
  EXPECT_TRUE(back_is_window());

  // The bar is switched off and the same column repainted, which shows that the bar's colour came
  // from the current bar state and not from what was on the window before.
  hi_lo_bar(0, 0);
  mark_prompt_dirty(task, 7);
  redisplay();
  EXPECT_EQ(patch(row_of(7, 2)), white) << "without the bar the line is plain";
}

// The arguments of paint_under_msg are top, bottom, left and right. With no current prompt
// everything in the strip comes back plain, even the Customer value that was hot before; with a
// list line current, its row comes back hot in all four columns.
TEST_F(CurrentPrompt, WhatAMessageCoveredIsRepaintedWithTheCurrentGroupHot) {
  const display_area customer = item(2).value_area;
  display_prompt(value_hot);
  task.cur_prompt = 0;
  paint_under_msg(30, 60, 0, 799);
  EXPECT_EQ(at(customer.x + customer.width - 20, customer.y + 5), white) << "plain on line 1";
  EXPECT_GT(ink(customer, task.style_value[3]), 20);
  EXPECT_EQ(task.cur_prompt, 0) << "put back";

  // A message over the list: black where it lay, then the list comes back.
  const display_area item_list = item(5).value_area;
  const rectangle covered{item_list.x, item_list.y, 540, item_list.y + 60};
  const gdi_handle black = gfx::CreateSolidBrush(gfx::RGB(0, 0, 0));
  gfx::FillRect(task.window_dc, &covered, black);
  // The brush was only passed to FillRect and not selected into a context, so it can be deleted at
  // once.
  gfx::DeleteObject(black);
  task.cur_prompt = 6;
  task.cur_line = 2;
  paint_under_msg(covered.top, covered.bottom, covered.left, covered.right);
  const auto row_patch = [&](int k, int row) {
    const display_area a = item(static_cast<size_t>(k)).value_area;
    return at(a.x + a.width / 2, a.y + 20 * (row - 1) + 10);
  };
  for (const int k : {5, 6, 7, 8}) {
    EXPECT_EQ(row_patch(k, 1), white) << k;
    EXPECT_EQ(row_patch(k, 2), task.style_value_hot[0]) << "the hot row of column " << k;
  }
  EXPECT_EQ(std::pair(task.cur_prompt, task.cur_line), std::pair(uint16_t{6}, uint16_t{2}));
}

TEST_F(CurrentPrompt, ADateValueInBracketsIsStoredAsEightDigitsBeforeItIsPainted) {
  field::fld_put(0, sowing_date, 1, "[T+1]");
  field::fld_put(0, sowing_date, 2, "03/04/2026");
  task.cur_prompt = sowing_date;
  display_prompt(value_hot);
  // The expected digits are computed by the same text functions instead of being written out. The
  // size check beside it makes sure that the two sides are not equal merely by both being empty.
  EXPECT_EQ(value(sowing_date, 1), text::date_to_digits8(text::text_to_date2("[T+1]")));
  EXPECT_EQ(value(sowing_date, 1).size(), 8u);
  EXPECT_EQ(value(sowing_date, 2), "03/04/2026") << "a value without brackets stays";

  // Typed at the date prompt: a letter is dropped, the bracket form taken and settled when the
  // prompt is painted next.
  field::fld_put(0, sowing_date, 1, "");
  // The T of the bracket form is kept while the x is dropped, so "[T+x1]" is stored as "[T+1]".
  // The input step leaves it in that form; the digits come with the next paint.
  answer({keyentry::input_event{keyentry::input_kind::text, 0, 0, "[T+x1]"}});
  display_prompt(work_at);
  EXPECT_EQ(value(sowing_date, 1), "[T+1]");
  display_prompt(plain);
  EXPECT_EQ(value(sowing_date, 1), text::date_to_digits8(text::text_to_date2("[T+1]")));
}

// Flags 0x80B are value_hot with bit 0x800 added. Without that bit the current line is hot in all
// columns of the group, as in the message test above; with it, only in the current column.
TEST_F(CurrentPrompt, WithFlags808OnlyTheCurrentLinesRowIsHotAndEveryColumnScrolls) {
  for (int line = 1; line <= 12; ++line) {
    for (const int k : {5, 6, 7, 8}) {
      field::fld_put(0, k, line, line < 5 ? std::string() : std::to_string(line));
    }
  }
  scrndspl(display_flag::whole);  // lines 1 to 8 shown: rows 1 to 4 empty
  const COLORREF plain_text = task.style_value[3];
  EXPECT_EQ(ink(row_of(8, 1), plain_text), 0);
  task.link_group = 5;  // the group is current already: only the scroll repaints its columns
  task.cur_prompt = 6;
  task.cur_line = 12;
  display_prompt(0x80B);
  EXPECT_EQ(item(5).top_line, 5);
  EXPECT_EQ(field::fld_text(task.screen_record, screen_field::top_line, 5), "5");
  for (const int k : {5, 7, 8}) {
    EXPECT_GT(ink(row_of(k, 1), plain_text), 4) << "line 5 now on row 1 of column " << k;
    EXPECT_EQ(patch(row_of(k, 8)), white) << "line 12 plain in column " << k;
  }
  EXPECT_EQ(patch(row_of(6, 8)), task.style_value_hot[0]) << "hot in the current column only";
  EXPECT_EQ(patch(row_of(6, 7)), white);
}

TEST_F(CurrentPrompt, ArrivingAtAListLineDrawsTheBarAcrossItsColumns) {
  for (int line = 1; line <= 3; ++line) {
    for (const int k : {5, 6, 7, 8}) field::fld_put(0, k, line, std::to_string(line));
  }
  const COLORREF bar = gbl().style_line_hot[0], hot = task.style_value_hot[0];
  ASSERT_NE(bar, white);
  std::vector<COLORREF> seen;
  // The colours are taken while the engine waits for its first event, because the row being typed
  // is hot only then. After the Enter that row takes the bar's colour like its neighbours.
  answer({}, [&] {
    for (const int k : {5, 6, 7, 8}) seen.push_back(patch(row_of(k, 2)));
  });
  task.cur_prompt = 6;
  task.cur_line = 2;
  display_prompt(work_at);
  EXPECT_EQ(seen, (std::vector<COLORREF>{bar, hot, bar, bar}))
      << "the bar in the other columns, the line being typed hot";
  EXPECT_EQ(std::tuple(task.bar_state, task.bar_group, task.bar_line), std::tuple(1, 5, 2));
  EXPECT_EQ(patch(row_of(6, 2)), bar) << "the line left keeps the bar";

  // To another line: the bar follows; out of the list: it goes.
  task.cur_line = 3;
  answer({});
  display_prompt(work_at);
  EXPECT_EQ(patch(row_of(7, 2)), white);
  EXPECT_EQ(patch(row_of(7, 3)), bar);
  task.cur_prompt = 2;
  task.cur_line = 1;
  answer({});
  display_prompt(work_at);
  EXPECT_EQ(task.bar_state, 0);
  for (const int k : {5, 6, 7, 8}) EXPECT_EQ(patch(row_of(k, 3)), white) << k;
}

TEST_F(CurrentPrompt, AValueThatFitsStaysAndAWiderOneIsShownAndTypedEnlarged) {
  // This and the next line are copies taken before anything is enlarged. The item's own area
  // changes later, and the copy is what the shrunk area is compared with.
  const display_area designed = item(remark).value_area;
  const display_area price_row6 = row_of(7, 6);  // under the enlarged value
  field::fld_put(0, remark, 1, "Early");
  task.cur_prompt = remark;
  answer({});
  display_prompt(work_at);
  EXPECT_EQ(task.big_prompt, 0);
  // "Early" fits, so the prompt is noted as fitting and is not enlarged. Once the longer text is
  // enlarged, fit_prompt is back at 0.
  EXPECT_EQ(std::pair(task.fit_prompt, task.fit_width), std::pair(uint16_t{remark}, uint16_t{96}));

  field::fld_put(0, remark, 1, "Treat the seed before sowing");
  std::optional<display_area> enlarged;
  COLORREF enlarged_patch = 0, list_under = 0;
  answer({keyentry::input_event{keyentry::input_kind::text, 0, 0, ", in dry weather only"}}, [&] {
    enlarged = item(remark).value_area;
    // The enlarged value spans x 380 to 779 and y 242 to 265, so this point is near its right end.
    enlarged_patch = at(770, 250);
    list_under = patch(price_row6);
  });
  display_prompt(work_at);
  EXPECT_EQ(task.big_prompt, remark);
  EXPECT_EQ(task.fit_prompt, 0);
  ASSERT_TRUE(enlarged);
  EXPECT_EQ(std::tuple(enlarged->x, enlarged->y, enlarged->width, enlarged->height),
            std::tuple(380, 242, 400, 24)) << "fields 45, 44, 82 and 83";
  EXPECT_EQ(std::tuple(item(remark).label_area.x, item(remark).label_area.y),
            std::tuple(380, 220)) << "fields 42 and 41";
  EXPECT_EQ(enlarged_patch, task.style_value_hot[0]) << "the enlarged value, hot";
  EXPECT_NE(list_under, white) << "over the list's line 6";
  // The 28 characters already there and the 21 typed make 49: too many for a mask of 12, within
  // one of 60.
  EXPECT_EQ(value(remark, 1), "Treat the seed before sowing, in dry weather only")
      << "typed under the enlarged mask X(60), not X(12)";

  // The cursor goes on: the remark shrinks back and the list under it is painted again.
  task.cur_prompt = 2;
  answer({});
  display_prompt(work_at);
  EXPECT_EQ(task.big_prompt, 0);
  const display_area back = item(remark).value_area;
  EXPECT_EQ(std::tuple(back.x, back.y, back.width, back.height),
            std::tuple(designed.x, designed.y, designed.width, designed.height));
  EXPECT_EQ(patch(price_row6), white);
  EXPECT_TRUE(back_is_window());
}

// Painting another prompt normally shrinks the enlarged one. While redisplay works through its
// marks the flag big_prompt_stays prevents that, so prompt 2, painted first, leaves the remark
// enlarged.
TEST_F(CurrentPrompt, RedisplayKeepsTheEnlargedPromptWhileTheCursorIsOnIt) {
  task.cur_prompt = remark;  // its default does not fit
  answer({});
  display_prompt(work_at);
  ASSERT_EQ(task.big_prompt, remark);
  mark_prompt_dirty(task, 2);
  mark_prompt_dirty(task, remark);
  redisplay();
  EXPECT_EQ(task.big_prompt, remark) << "the cursor is on it";
  EXPECT_EQ(item(remark).value_area.width, 400);
  EXPECT_FALSE(has_flag(task, big_prompt_stays)) << "kept for the repaint only";

  task.cur_prompt = 2;
  // Any marked prompt will do: the repaint of prompt 3 shrinks the remark, though the remark
  // itself is not marked.
  mark_prompt_dirty(task, 3);
  redisplay();
  EXPECT_EQ(task.big_prompt, 0) << "the cursor has left it";
  EXPECT_EQ(item(remark).value_area.width, 100);
}

TEST_F(CurrentPrompt, APromptIsPaintedHiddenAndShownAgain) {
  const display_area box = item(2).value_area;
  const COLORREF window_patch = task.style_label[0];
  ASSERT_NE(window_patch, white);
  // Bit 0x80 added to the plain flags hides the prompt, and bit 0x100 shows it again. While it is
  // hidden every pixel of value and label has to be the window's patch, so no text or edge line
  // may remain.
  display_prompt(0x83);
  EXPECT_EQ(item(2).page_state, page_state_hidden);
  EXPECT_EQ(ink(box, window_patch), box.width * box.height) << "the window shows where it was";
  EXPECT_EQ(ink(item(2).label_area, window_patch),
            item(2).label_area.width * item(2).label_area.height);
  display_prompt(0x103);
  EXPECT_EQ(item(2).page_state, page_state_shown);
  EXPECT_EQ(at(box.x + box.width - 20, box.y + 5), white);
  EXPECT_GT(ink(box, task.style_value[3]), 20);
  EXPECT_TRUE(back_is_window());
}

// A single black pixel on the edge line tells whether the area was painted. With bit 0x4000 only
// the rows are drawn and the pixel survives; without it the area covers the pixel. The order
// matters, since the second call destroys the probe.
TEST_F(CurrentPrompt, AListWhoseAreaIsPaintedAlreadyGetsItsRowsOnly) {
  const display_area list = item(6).value_area;
  const int x = list.x, y = list.y + list.height / 2;  // on the area's left edge line
  ASSERT_NE(at(x, y), white) << "an edge line";
  const auto blacken = [&] {
    const rectangle dot{x, y, x + 1, y + 1};
    const gdi_handle black = gfx::CreateSolidBrush(gfx::RGB(0, 0, 0));
    gfx::FillRect(task.window_dc, &dot, black);
    gfx::DeleteObject(black);
  };
  blacken();
  task.cur_prompt = 6;
  display_prompt(0x404A);
  EXPECT_EQ(at(x, y), gfx::RGB(0, 0, 0)) << "the area is not painted again";
  display_prompt(0x4A);
  EXPECT_NE(at(x, y), gfx::RGB(0, 0, 0)) << "painted again";
}

TEST_F(CurrentPrompt, TheInputStepStoresWhatChangedAndStopsARunawayEngine) {
  field::fld_put(0, 2, 1, "Green Valley");
  answer({});
  display_prompt(work_at);
  EXPECT_EQ(gbl().lookup_result.bits(), 0u) << "nothing changed";
  // old_input holds the value as it was on entry, which is what the input is compared with.
  EXPECT_STREQ(task.old_input, "Green Valley");
  EXPECT_EQ(value(2, 1), "Green Valley");

  // An engine that answers every time with a mouse move and never with a key.
  static int calls;
  calls = 0;
  set_input_engine([](field_request&) -> uint16_t {
    ++calls;
    PWS& pws = *find_pws();
    pws.mouse_event = 510;
    pws.exit_code = 0;
    return 0;
  });
  EXPECT_EQ(display_prompt(work_at), 1);
  // The own engine is taken out again before the checks, so that it cannot serve a later test.
  set_input_engine(nullptr);
  // The step gives up after 1000 answers without a key, yet display_prompt still returns 1 and
  // in_input is reset.
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(task.in_input, 0);
}

}  // namespace
