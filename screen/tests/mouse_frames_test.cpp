#include <chrono>
#include <future>
#include <thread>

#include "common/gbl.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/choice_list.h"
#include "screen/mouse/mouse_frames.h"
#include "screen/task/work_space.h"
#include "screen/tests/mouse_fixture.h"

namespace {

using namespace screen;
using paint_prompt::customer;
using paint_prompt::item_column;

constexpr uint32_t hot = 0x8;
// Test 1 of the frame bits on every side: the hot frame draws them all.
constexpr uint64_t all_sides = 0x20000 | 0x80000 | 0x40000 | 0x100000;

struct Frames : mouse_test {
  // Around both areas of a prompt, two pixels further out.
  rectangle around(uint16_t prompt) const {
    const prompt_item& p = *task.prompt_items.at(prompt);
    const display_area& l = p.label_area;
    const display_area& v = p.value_area;
    return {std::min(l.x, v.x) - 2, std::min(l.y, v.y) - 2,
            std::max(l.x + l.width, v.x + v.width) + 2,
            std::max(l.y + l.height, v.y + v.height) + 2};
  }
};

TEST_F(Frames, AHoverFrameDrawnAndErasedLeavesTheWindowAsItWas) {
  for (const uint16_t prompt : {customer, item_column}) {  // alone, and a column of a linked list
    SCOPED_TRACE(prompt);
    task.cur_prompt = prompt;  // no other frame to put back
    prompt_item& p = this->item(prompt);
    p.label_area.style_values[1] = all_sides;
    p.value_area.style_values[1] = all_sides;
    const rectangle r = prompt == item_column ? rectangle{100, 120, 560, 310} : around(prompt);
    const std::vector<COLORREF> before = pixels(r);
    prompt_mouse_turnon(hot, prompt);
    EXPECT_NE(pixels(r), before) << "the frame shows";
    EXPECT_TRUE(task.flag_word_10.has(0x4000));
    prompt_mouse_turnon(hot, prompt);  // drawn twice, erased once
    prompt_mouse_turnon(0, prompt);
    EXPECT_EQ(pixels(r), before);
    for (buf_block* entry : p.item_objects) EXPECT_EQ(entry, nullptr);
  }
}

TEST_F(Frames, NoFrameForAHiddenPromptOrAnotherLevel) {
  task.cur_prompt = customer;
  const rectangle r = around(customer);
  const std::vector<COLORREF> before = pixels(r);
  this->item(customer).attribute_word |= attribute::hidden;
  prompt_mouse_turnon(hot, customer);
  EXPECT_EQ(pixels(r), before);
  this->item(customer).attribute_word &= ~attribute::hidden;
  ++task.cur_level;
  prompt_mouse_turnon(hot, customer);
  EXPECT_EQ(pixels(r), before);
  --task.cur_level;
}

TEST_F(Frames, TakingTheHighlightAwayWithNothingHotOnlyClearsTheTwoWords) {
  task.hot_prompt = task.pressed_prompt = 0;
  mouse_highlight(0);
  EXPECT_THAT(displayed(), IsEmpty());
  EXPECT_EQ(task.hot_prompt, 0);

  task.cur_prompt = paint_prompt::terms;
  task.cur_line = 1;
  task.hot_prompt = task.pressed_prompt = customer;
  mouse_highlight(0);
  EXPECT_THAT(displayed(), ElementsAre(join("display_prompt 3 ", customer)));
  EXPECT_EQ(task.hot_prompt, 0);
  EXPECT_EQ(task.pressed_prompt, 0);
  EXPECT_EQ(task.cur_prompt, paint_prompt::terms);
}

TEST_F(Frames, TheHighlightFramesThePromptUnderTheMouse) {
  task.cur_prompt = customer;
  under = {paint_prompt::terms, 1, hit_zone::value_band};
  task.mouse_event = 504;
  mouse_highlight(1);
  EXPECT_EQ(task.mouse_event, 504) << "510 only for the hit test";
  EXPECT_NE(this->item(paint_prompt::terms).item_objects[4], nullptr);
  prompt_mouse_turnon(0, paint_prompt::terms);
}

TEST_F(Frames, TheHotPictureIsDroppedOnce) {
  EXPECT_EQ(unhot_bitmap(), 0);
  for (const auto& [attribute, answer] : {std::pair{uint64_t{0}, 1}, {uint64_t{0x4000}, 0}}) {
    this->item(customer).attribute_word |= attribute;
    task.hot_picture_prompt = customer;
    task.hot_picture_rect = basecore::object_op(basecore::make_area, nullptr, 1, 2, 3, 4);
    EXPECT_EQ(unhot_bitmap(), answer);
    EXPECT_EQ(task.hot_picture_prompt, 0);
    EXPECT_EQ(task.hot_picture_rect, nullptr);
    EXPECT_EQ(unhot_bitmap(), 0);
    this->item(customer).attribute_word &= ~attribute;
  }
}

TEST_F(Frames, AtShutDownTheFrameDoesNotWaitForAnotherThreadsLock) {
  std::promise<void> held, done;
  std::thread holder([&] {
    lock_DC(&task);
    held.set_value();
    done.get_future().wait();
    unlock_DC(&task);
  });
  held.get_future().wait();
  gbl().run_state = run_state_shutdown;
  const auto start = std::chrono::steady_clock::now();
  prompt_mouse_turnon(hot, customer);  // the test's own thread: the task's
  prompt_mouse_turnon(0, customer);
  const auto waited = std::chrono::steady_clock::now() - start;
  gbl().run_state = run_state_running;
  done.set_value();
  holder.join();
  EXPECT_LT(waited, std::chrono::milliseconds(500));
  EXPECT_FALSE(task.flag_word_12.has(0x8));
}

}  // namespace

namespace {

TEST_F(Frames, AListButtonHandsItsHoveredRowToTheChoiceList) {
  button_record list{};
  list.area = this->item(customer).value_area;
  list.flags = button_flag::list_button | button_flag::rows_by_select;
  list.level = static_cast<uint8_t>(task.cur_level);
  list.shown_row = 1;
  task.buttons[3] = &list;
  task.button_row = 2;
  dbselect::take_list_hovers();
  prompt_mouse_turnon(0x1, 1003);
  prompt_mouse_turnon(0, 1003);
  EXPECT_THAT(
      dbselect::take_list_hovers(),
      ElementsAre(dbselect::list_hover_call{1003, &task.style_value_hot, &task.style_value, 2},
                  dbselect::list_hover_call{1003, &task.style_value, &task.style_value, 2}));
  EXPECT_EQ(list.shown_row, 2);
  task.buttons[3] = nullptr;
}

}  // namespace
