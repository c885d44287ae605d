#include "screen/mouse/input_mouse.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

#include "common/task_flags.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/mouse_input.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/mouse/hit_test.h"
#include "screen/mouse/mouse_events.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/tool_tip.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/paint/patch_text.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
using keyentry::input_event;
using keyentry::input_kind;

constexpr uint32_t work_at = 0x5B;  // the prompt loop's paint and input
constexpr uint16_t customer = 2, quantity = 6, item_column = 5;

std::string paint_screen_text() {
  std::ifstream file(std::string(SOURCE_DIR) + "/tests/screens/PAINTDEMO.screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A point of the window where no prompt lies.
constexpr int16_t nothing_x = 5, nothing_y = 595;

input_event mouse(uint16_t event, uint16_t exit = 0, int16_t x = nothing_x,
                  int16_t y = nothing_y) {
  return {input_kind::mouse, event, exit, {}, x, y};
}

// The paint screen, painted whole, the cursor on Customer; the station's input comes from
// `station`, and `before` runs (once) as the first input is asked for.
struct InputMouse : screen_test {
  InputMouse() {
    color_scheme();
    use_screen_text(paint_screen_text());
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
    task.cur_prompt = customer;
    task.cur_line = 1;
    keyentry::set_input_source([this](PWS&) -> std::optional<input_event> {
      ++asked;
      if (before) std::exchange(before, {})();
      if (station.empty()) return {};
      input_event next = station.front();
      station.pop_front();
      return next;
    });
  }
  ~InputMouse() override {
    keyentry::set_input_source({});
    keyentry::flush_keys();
  }

  std::deque<input_event> station;
  std::function<void()> before;
  int asked = 0;
};

TEST_F(InputMouse, AClickOnALineOfAnotherListMovesTheCursorThere) {
  for (const auto& [exit, becomes] : {std::pair{56, 3}, std::pair{57, 2}}) {
    SCOPED_TRACE(exit);
    task.cur_prompt = customer;
    task.cur_line = 1;
    clear_flag(task, lines_by_two);
    // The engine ends the edit over quantity's third row; the mouse handling finds the row
    // there and leaves the cursor to the step.
    const display_area& rows = item(quantity).value_area;
    const int16_t row_height = static_cast<int16_t>(rows.height / item(quantity).rows);
    station = {mouse(510, exit, static_cast<int16_t>(rows.x + rows.width / 2),
                     static_cast<int16_t>(rows.y + 2 * row_height + row_height / 2))};
    before = [this] {
      task.input_block.target = quantity;
      task.input_block.target_line = 3;
    };
    EXPECT_EQ(display_prompt(work_at), 1);
    EXPECT_EQ(task.exit_code, becomes);
    EXPECT_EQ(task.cur_prompt, quantity);
    EXPECT_EQ(task.cur_line, 3);
    EXPECT_EQ(task.prev_prompt, 0);
    EXPECT_TRUE(has_flag(task, lines_by_two));
    EXPECT_EQ(task.mouse_event, 510);
  }
}

TEST_F(InputMouse, AClickOnTheFreeAreaEndsTheInputWith27) {
  input_cycles cycles{customer, 1};
  task.cur_prompt = 9;
  task.exit_code = click_exit_code::click;
  task.mouse_event = keyentry::mouse_event::click;
  EXPECT_TRUE(take_click(task, cycles, mouse_result::move_cursor, 10050, 40));
  EXPECT_EQ(task.exit_code, 27);
  EXPECT_EQ(task.mouse_event, 501);
  EXPECT_EQ(task.prev_prompt, 0) << "a free-area target is no prompt";
  EXPECT_EQ(task.clicked_line, 40);
  EXPECT_EQ(task.cur_prompt, customer) << "the cursor stays at the step's prompt";

  // The same exit with a prompt target is recorded as it is.
  task.exit_code = click_exit_code::click;
  EXPECT_TRUE(take_click(task, cycles, mouse_result::move_cursor, item_column, 2));
  EXPECT_EQ(task.exit_code, 33);
  EXPECT_EQ(task.prev_prompt, item_column);
  EXPECT_EQ(task.prev_line, 2);
}

TEST_F(InputMouse, MovesAndAClickOnNothingLetTheEditGoOn) {
  field::fld_store(0, customer, 1, "");
  station = {mouse(510), mouse(525), {input_kind::text, 0, 0, "Acme"}, mouse(501),
             {input_kind::key, keyentry::key_code::enter}};
  EXPECT_EQ(display_prompt(work_at), 1);
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_EQ(task.mouse_event, 0) << "a key ended the input";
  EXPECT_EQ(task.cur_prompt, customer);
  EXPECT_EQ(field::fld_text(0, customer, 1), "Acme");
  EXPECT_EQ(task.mouse_x, nothing_x);
  EXPECT_EQ(task.mouse_y, nothing_y);
  EXPECT_EQ(is_hot_spot(nullptr), 0u) << "the click was on nothing";
  EXPECT_STREQ(task.old_input, "Acme") << "what was typed before the click";
}

// A click on a scroll-bar arrow scrolled and armed the repeat: the next step waits for the button
// and, once it is up, ends the click with one release; a button held throughout sends none.
TEST_F(InputMouse, TheStepAfterAHeldArrowClickSendsOneRelease) {
  for (const bool held_on : {false, true}) {
    SCOPED_TRACE(held_on);
    std::vector<uint16_t> events;
    set_mouse_hooks({.hit_test =
                         [&](uint16_t* zone) {
                           events.push_back(task.mouse_event);
                           if (zone) *zone = 0;
                           return uint32_t{0};
                         },
                     .left_button_down = [&] { return held_on; }});
    task.scroll_repeat = 1;
    task.repeat_armed = 1;
    task.repeat_waited = 0;
    station = {{input_kind::key, keyentry::key_code::enter}};
    EXPECT_EQ(display_prompt(work_at), 1);
    set_mouse_hooks({});
    EXPECT_EQ(std::count(events.begin(), events.end(), keyentry::mouse_event::release),
              held_on ? 0 : 1);
    EXPECT_EQ(task.repeat_waited, 1) << "waited for once";
  }
}

// A tool tip of quantity's first line ends with a click on its second: the tip follows the mouse
// there, and the next input step raises it, as quantity's entries (here `tooltip`) run for the
// hover at that line.
TEST_F(InputMouse, TheToolTipFollowsTheMouseToAnotherLine) {
  field::fld_put(task.screen_record, screen_field::prompt_modules, quantity, "96");
  field::fld_put(task.screen_record, screen_field::prompt_modules + 1, quantity, "2");  // tooltip
  // A hover entry: the key entry of key 387.
  const auto hover_entry = static_cast<int32_t>(0x2000u | (387u - 311u) << 25);
  field::fld_put(task.screen_record, screen_field::prompt_whens, quantity,
                 std::to_string(hover_entry));
  const int tips = quantity + 98;  // the field of quantity's tips, one a line
  field::fld_put(task.screen_record, tips, 1, "Bags of fifty pounds");
  field::fld_put(task.screen_record, tips, 2, "Pallets of forty bags");
  gbl().char_width = 8;
  set_mouse_hooks({.hit_test = [](uint16_t* zone) {
    if (zone) *zone = hit_zone::value_inside;
    return uint32_t{2} << 16 | quantity;
  }});
  error::take_transcript();
  task.tooltip_prompt = quantity;
  task.tooltip_line = 1;
  keyentry::press_key(task, keyentry::mouse_event::click);
  tooltip();
  EXPECT_EQ(task.exit_code, tip_follows_exit);
  EXPECT_TRUE(has_flag(task, tip_pending));
  EXPECT_EQ(task.tooltip_prompt, quantity);
  EXPECT_EQ(task.tooltip_line, 2);

  station = {{input_kind::key, keyentry::key_code::enter}};
  EXPECT_EQ(display_prompt(work_at), 1);
  set_mouse_hooks({});
  gbl().char_width = 0;
  std::vector<std::string> notes;
  for (const error::message& each : error::take_transcript()) notes.push_back(each.text);
  EXPECT_THAT(notes, testing::ElementsAre("Bags of fifty pounds", "Pallets of forty bags"));
  EXPECT_FALSE(has_flag(task, tip_pending));
}

TEST_F(InputMouse, APatchedLabelIsDrawnAgainWithItsText) {
  const display_area& box = item(customer).label_area;
  const auto ink = [&] {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
      for (int x = box.x; x < box.x + box.width; ++x)
        count += gfx::GetPixel(task.window_dc, x, y) == task.style_label[3];
    }
    return count;
  };
  const auto blank = [&] {
    gfx::PatBlt(task.window_dc, box.x, box.y, box.width + 1, box.height + 1, gfx::WHITENESS);
  };
  const int painted = ink();
  ASSERT_GT(painted, 20) << "\"Customer\" in the label colour";
  blank();
  ASSERT_EQ(ink(), 0);
  const field_request kept = task.paint_block;
  display_patch_text(customer);
  EXPECT_GT(ink(), painted / 2) << "the label text is back";
  EXPECT_EQ(task.paint_block.text, kept.text) << "the paint block is put back";
  EXPECT_EQ(task.label_text_width, 0);

  blank();
  field::fld_put(task.screen_record, screen_field::label_text, customer, "Client");
  display_patch_text(customer);
  EXPECT_GT(ink(), 10) << "the label's text as the record has it now";
  EXPECT_LT(ink(), painted);
}

TEST_F(InputMouse, ARunawayEngineEndsAfter1000Cycles) {
  keyentry::set_input_source([this](PWS&) -> std::optional<input_event> {
    ++asked;
    return mouse(510);
  });
  EXPECT_EQ(display_prompt(work_at), 1);
  EXPECT_EQ(asked, max_input_cycles);
  EXPECT_EQ(task.cur_prompt, customer);
}

}  // namespace
