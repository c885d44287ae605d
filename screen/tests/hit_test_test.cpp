/*
 * Checks is_hot_spot, which turns the mouse position held in the task into a packed target and
 * writes a zone through a pointer. The fixture sets the areas of five prompts by hand, so an
 * expected result can be worked out from the rectangles. One test walks a table of positions on a
 * single fixture; a case may change prompts, buttons or flags, and the loop restores them
 * afterwards. The other reads the host's log to see when a new cursor is asked for.
 */
#include "screen/mouse/hit_test.h"

#include <functional>

#include "common/button_record.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/host/host.h"
#include "platform/keyentry/keyentry.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;

constexpr uint16_t unwritten = 99;  // the zone a case sets before the call
constexpr task_flag report_covered{&PWS::flag_word_5, 0x800};
constexpr cursor_handle arrow = keyentry::load_cursor(keyentry::cursor_shape::arrow);
constexpr cursor_handle ibeam = keyentry::load_cursor(keyentry::cursor_shape::ibeam);

display_area area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t margin_y = 0,
                  uint16_t margin_x = 0) {
  // The value-initialised area has zeros in the members not set here. One margin serves both
  // sides: area(70, 10, 100, 20, 2, 3) has 2 in e1 and e2 and 3 in e3 and e4.
  display_area made{};
  made.x = x;
  made.y = y;
  made.width = width;
  made.height = height;
  made.e1 = made.e2 = margin_y;
  made.e3 = made.e4 = margin_x;
  return made;
}

// Five prompts laid out by hand:
//   1  label 10,10 50x20; value 70,10 100x20 with margins 2 (top, bottom) and 3 (left, right)
//   2  a list of 3 rows of 20 pixels at 70,40 100x60, its group's top line 5
//   3  display-only, 150,5 60x15: over the right end of 1's value
//   4  no areas (the big-prompt cases give it some)
//   5  a single value at 300,200, the last prompt
// a free area at 300,300 100x100, and buttons made by the cases.
struct HitTest : screen_test {
  HitTest() {
    prompts(5);
    build();
    item(1).label_area = area(10, 10, 50, 20);
    item(1).value_area = area(70, 10, 100, 20, 2, 3);
    item(2).value_area = area(70, 40, 100, 60);
    item(2).rows = 3;
    item(2).top_line = 5;
    item(3).value_area = area(150, 5, 60, 15);
    item(3).attribute_word |= attribute::display_only;
    item(4).value_area = item(4).label_area = {};
    item(5).value_area = area(300, 200, 80, 20);
    task.prompt_count = 5;
    task.free_area = {300, 300, 100, 100};
    task.screen_painted = 1;
    // Starting from the arrow makes the first move into an editable value a change of cursor.
    gbl().shown_cursor = arrow;
  }
  // The slots point to records on a test's stack, which are gone by now, so they are emptied
  // before the base class takes the task down.
  ~HitTest() override { task.buttons = {}; }

  void button(size_t slot, button_record& made) { task.buttons[slot] = &made; }
  PWS& pws() { return task; }

  uint32_t hit_at(int16_t x, int16_t y, uint16_t& zone) {
    task.mouse_x = x;
    task.mouse_y = y;
    return is_hot_spot(&zone);
  }
};

// The line is in the high half: target(2, 6) is 0x60002. Prompts appear under their own number,
// buttons as 1000 plus the slot. Widening before the shift keeps a line such as 0xFFFE out of
// signed arithmetic.
uint32_t target(uint16_t target, uint16_t line) { return uint32_t{line} << 16 | target; }

struct hit_case {
  const char* what;
  int16_t x, y;
  uint32_t result;
  uint16_t zone;
  uint16_t list_owner = 0;
  std::function<void(HitTest&)> set_up = {};
};

TEST_F(HitTest, FindsWhatLiesUnderTheMouse) {
  button_record plain{area(340, 310, 20, 20), 7};
  button_record list{area(500, 100, 40, 60), 9, 0, 3};
  list.flags = button_flag::list_button;
  const auto big_over_1 = [](bool display_only) {
    // display_only is captured by value because the returned function outlives the call that made
    // it.
    return [display_only](HitTest& t) {
      t.item(4).value_area = area(60, 5, 150, 40);
      if (display_only) t.item(4).attribute_word |= attribute::display_only;
      t.pws().big_prompt = 4;
    };
  };
  const hit_case cases[] = {
      {"inside the value's margins", 100, 20, target(1, 1), hit_zone::value_inside},
      {"the right and bottom edges are inside, in the band", 170, 30, target(1, 1),
       hit_zone::value_band},
      {"one pixel past them is nothing", 171, 31, 0, unwritten},
      {"on the left margin's edge is the band", 73, 20, target(1, 1), hit_zone::value_band},
      {"one further is inside", 74, 20, target(1, 1), hit_zone::value_inside},
      {"on the top margin's edge is the band", 100, 12, target(1, 1), hit_zone::value_band},
      {"the label's corner is its band", 10, 10, target(1, 1), hit_zone::label_band},
      {"inside the label", 11, 11, target(1, 1), hit_zone::label_inside},
      {"row 2 of the list is line 6", 100, 65, target(2, 6), hit_zone::value_inside},
      {"its bottom edge is row 3, line 7", 100, 100, target(2, 7), hit_zone::value_band},
      {"a prompt under a display-only one, which owns the list", 160, 15, target(1, 1),
       hit_zone::value_inside, 3},
      {"only the display-only prompt: nothing", 200, 10, 0, hit_zone::value_inside, 3},
      {"with 0x800 it is reported as covered", 200, 10, target(3, 1),
       hit_zone::value_inside | hit_zone::covered, 3,
       [](HitTest& t) { set_flag(t.pws(), report_covered); }},
      {"a display-only big prompt over 1: nothing, 1 the owner", 100, 20, 0,
       hit_zone::value_inside, 1, big_over_1(true)},
      {"with 0x800 the covered 1 is reported", 100, 20, target(1, 1),
       hit_zone::value_inside | hit_zone::covered, 1,
       [&](HitTest& t) {
         // Makes the setup of the previous case and runs it at once, so the two cases differ by
         // the flag alone.
         big_over_1(true)(t);
         set_flag(t.pws(), report_covered);
       }},
      {"a big prompt that takes input is itself the result", 100, 20, target(4, 1),
       hit_zone::value_inside, 0, big_over_1(false)},
      {"a display-only big prompt of another level covers nothing", 100, 20, target(1, 1),
       hit_zone::value_inside, 4,
       [&](HitTest& t) {
         big_over_1(true)(t);
         // A style byte unlike that of prompt 1 puts the big prompt on another level. It no longer
         // covers prompt 1 but is still noted as list owner.
         t.item(4).prompt_style_byte = 1;
       }},
      {"the free area leaves the zone unwritten", 350, 340, target(10050, 40), unwritten},
      {"a button over the free area wins", 350, 320, target(1002, 7), hit_zone::none, 0,
       [&](HitTest& t) { t.button(2, plain); }},
      {"a button in slot 0 is tried after a prompt below it", 100, 20, target(1000, 7),
       hit_zone::none, 0,
       [&](HitTest& t) {
         plain.area = area(90, 15, 20, 10);
         t.button(0, plain);
       }},
      {"but not over the last prompt", 310, 210, target(5, 1), hit_zone::value_inside, 0,
       [&](HitTest& t) {
         // The button has exactly the area of prompt 5, the last one, and loses to it, while the
         // same slot wins over prompt 1.
         plain.area = area(300, 200, 80, 20);
         t.button(0, plain);
       }},
      {"row 2 of a list button is line -2", 510, 125, target(1005, 0xFFFE), hit_zone::none, 0,
       [&](HitTest& t) { t.button(5, list); }},
      {"its bottom edge is below its last row: line 0", 510, 160, target(1005, 0),
       hit_zone::none, 0, [&](HitTest& t) { t.button(5, list); }},
      {"while the screen is painted: nothing, zone 0", 100, 20, 0, hit_zone::none, 0,
       [](HitTest& t) { t.pws().screen_painted = 0; }},
  };
  for (const hit_case& each : cases) {
    SCOPED_TRACE(each.what);
    const uint64_t attribute4 = item(4).attribute_word;
    const button_record plain_before = plain;
    if (each.set_up) each.set_up(*this);
    // 77 and 0 tell a call that returned early from one that ran: a full pass writes list_owner,
    // even if with 0, and sets the mark to 3.
    task.list_owner = 77;
    gbl().hit_test_mark = 0;
    uint16_t zone = unwritten;
    EXPECT_EQ(hit_at(each.x, each.y, zone), each.result);
    EXPECT_EQ(zone, each.zone);
    if (task.screen_painted) {
      EXPECT_EQ(task.list_owner, each.list_owner);
      EXPECT_EQ(gbl().hit_test_mark, 3);
    } else {
      EXPECT_EQ(task.list_owner, 77) << "nothing else changes";
      EXPECT_EQ(gbl().hit_test_mark, 0);
    }
    // Back to the fixture.
    item(4).value_area = {};
    item(4).attribute_word = attribute4;
    item(4).prompt_style_byte = 0;
    plain = plain_before;
    task.big_prompt = 0;
    task.buttons = {};
    task.screen_painted = 1;
    clear_flag(task, report_covered);
  }
  // The mouse is still at 100,20 from the last row and the screen counts as painted again, so
  // prompt 1 is found.
  EXPECT_EQ(is_hot_spot(nullptr), target(1, 1)) << "the zone pointer may be null";
}

TEST_F(HitTest, AsksForTheCursorOnlyWhenItsShapeChanges) {
  // Empties the log, so that requests made while the fixture was built are not counted.
  host::take_log();
  uint16_t zone = 0;
  const auto cursors = [] {
    std::vector<uint32_t> asked;
    for (const host::logged_call& call : host::take_log())
      if (call.call == "cursor") asked.push_back(call.value);
    return asked;
  };
  hit_at(100, 20, zone);
  hit_at(101, 21, zone);
  EXPECT_EQ(cursors(), std::vector<uint32_t>{static_cast<uint32_t>(ibeam)})
      << "one I-beam inside an editable value";
  EXPECT_EQ(gbl().shown_cursor, ibeam);
  EXPECT_EQ(gbl().ibeam_cursor, ibeam);
  hit_at(100, 65, zone);
  EXPECT_TRUE(cursors().empty()) << "still the I-beam";
  hit_at(20, 20, zone);
  hit_at(11, 11, zone);
  EXPECT_EQ(cursors(), std::vector<uint32_t>{static_cast<uint32_t>(arrow)}) << "over a label";
  EXPECT_EQ(gbl().arrow_cursor, arrow);

  // Over nothing the task's own cursors become the arrow too.
  task.task_cursors = {};
  // This point lies outside the areas of the fixture. The arrow is already shown, so no request is
  // logged, yet the two task cursors are filled in.
  hit_at(600, 500, zone);
  EXPECT_TRUE(cursors().empty());
  EXPECT_EQ(task.task_cursors[0], arrow);
  EXPECT_EQ(task.task_cursors[1], arrow);

  // An area that takes no typing, or a button in slot 0, keeps the arrow.
  item(1).attribute_word |= 0x4000;
  hit_at(100, 20, zone);
  EXPECT_TRUE(cursors().empty());
  // The attribute bit is removed first, so that the flag set next is the one reason for the cursor
  // staying as it is.
  item(1).attribute_word &= ~uint64_t{0x4000};
  set_flag(task, {&PWS::flag_word_9, 0x1000});
  hit_at(100, 20, zone);
  EXPECT_TRUE(cursors().empty()) << "the hit test leaves the cursor alone";
}

}  // namespace
