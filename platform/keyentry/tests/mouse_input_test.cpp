/*
 * Feeds timed gestures into a task through queue_gesture and checks both results: the numbered
 * mouse events in the key queue and the window's input state. Some cases take the raw entries out
 * with take_queued, others read through get_key and look at the exit code and the mouse fields it
 * sets in the task. Time comes from the gestures themselves, so holds and double clicks are tested
 * without waiting. The last case queues from a second thread while the test thread takes entries
 * out.
 */
#include "platform/keyentry/mouse_input.h"

#include <thread>
#include <vector>

#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/task_block.h"
#include "tests/support/fixtures.h"

namespace {

using namespace keyentry;
using MouseInput = task_test;

gesture at(gesture_kind kind, int16_t x, int16_t y, uint32_t time_ms) {
  return {kind, x, y, time_ms};
}
// The position is a filler: a tick brings only the time forward and leaves the cursor where it
// was.
gesture tick(uint32_t time_ms) { return {gesture_kind::tick, 0, 0, time_ms}; }

constexpr gesture_kind down = gesture_kind::left_down, up = gesture_kind::left_up,
                       move = gesture_kind::move, rdown = gesture_kind::right_down,
                       rup = gesture_kind::right_up, wheel = gesture_kind::wheel;

struct made {
  uint16_t code;
  int16_t x, y;
  bool second = false;  // a double click
  bool operator==(const made&) const = default;
};

std::ostream& operator<<(std::ostream& out, const made& m) {
  return out << m.code << "@" << m.x << "," << m.y << (m.second ? " double" : "");
}

// The mouse events in the queue, taken out with everything else.
std::vector<made> drain(PWS& task) {
  std::vector<made> taken;
  queued_key entry{};
  // Typed text and plain keys are taken out as well but not returned, so the queue is empty
  // afterwards whatever it held.
  while (take_queued(*block_of(task), entry)) {
    if (entry.kind != entry_kind::mouse) continue;
    taken.push_back({entry.code, entry.x, entry.y, (entry.flags & entry_double_click) != 0});
  }
  return taken;
}

struct gesture_case {
  const char* what;
  std::vector<gesture> gestures;
  std::vector<made> queued;
};

TEST_F(MouseInput, GesturesBecomeTheMouseEventsOfTheQueue) {
  // Distance counts on each axis by itself: from (10,20) to (13,17) is 3 and 3, still no hold, and
  // x = 14 makes it 4. The move that reaches the limit is queued as 507 in place of 525. The
  // double click time runs from press to press: presses at 0 and 400 pair up although the release
  // came at 50, and 401 is too late. In the wrapping case the unsigned difference 0x10 -
  // 0xFFFFFF00 is 0x110, or 272 ms, which is past the 250 ms of a hold.
  const gesture_case cases[] = {
      {"a quick click", {at(down, 10, 20, 0), at(up, 10, 20, 100)}, {{501, 10, 20}, {504, 10, 20}}},
      {"moves without a button", {at(move, 5, 6, 0), at(move, 7, 8, 10)},
       {{510, 5, 6}, {510, 7, 8}}},
      {"held 250 ms: one 507 at the tick, then the release",
       {at(down, 10, 20, 0), tick(249), tick(250), tick(900), at(up, 10, 20, 1000)},
       {{501, 10, 20}, {507, 10, 20}, {504, 10, 20}}},
      {"a release after 250 ms without a tick reports the hold first",
       {at(down, 10, 20, 0), at(up, 11, 20, 300)},
       {{501, 10, 20}, {507, 11, 20}, {504, 11, 20}}},
      {"3 pixels is no hold, 4 is; the moves after it are drags",
       {at(down, 10, 20, 0), at(move, 13, 17, 10), at(move, 14, 17, 20), at(move, 30, 40, 30),
        at(up, 30, 40, 40)},
       {{501, 10, 20}, {525, 13, 17}, {507, 14, 17}, {525, 30, 40}, {504, 30, 40}}},
      {"a second press within 400 ms and 4 pixels is a double click",
       {at(down, 10, 20, 0), at(up, 10, 20, 50), at(down, 14, 16, 400), at(up, 14, 16, 450)},
       {{501, 10, 20}, {504, 10, 20}, {501, 14, 16, true}, {504, 14, 16}}},
      {"401 ms is too late, 5 pixels too far, and a third press starts anew",
       {at(down, 10, 20, 0), at(up, 10, 20, 50), at(down, 10, 20, 401), at(up, 10, 20, 420),
        at(down, 15, 20, 500), at(up, 15, 20, 520), at(down, 15, 20, 600), at(up, 15, 20, 620),
        at(down, 15, 20, 700)},
       {{501, 10, 20}, {504, 10, 20}, {501, 10, 20}, {504, 10, 20}, {501, 15, 20},
        {504, 15, 20}, {501, 15, 20, true}, {504, 15, 20}, {501, 15, 20}}},
      {"the right button and the wheel",
       {at(rdown, 3, 4, 0), at(rup, 3, 4, 10), at(wheel, 5, 6, 20)},
       {{503, 3, 4}, {526, 5, 6}}},
      {"a release without a press makes nothing", {at(up, 1, 1, 0)}, {}},
      {"the clock may wrap", {at(down, 1, 1, 0xFFFFFF00u), tick(0x10u), at(up, 1, 1, 0x20u)},
       {{501, 1, 1}, {507, 1, 1}, {504, 1, 1}}},
  };
  for (const gesture_case& each : cases) {
    SCOPED_TRACE(each.what);
    for (const gesture& done : each.gestures) EXPECT_TRUE(queue_gesture(task, done));
    EXPECT_EQ(drain(task), each.queued);
    // A case may end with the left button still down, as the one with the third press does. Losing
    // the focus then queues a 504, which the second drain removes so that it does not show up in
    // the next case.
    input_focus_update(task, false);  // lets go of everything for the next case
    drain(task);
  }
}

TEST_F(MouseInput, TheWindowStateFollowsTheGestures) {
  queue_gesture(task, {down, 40, 50, 0, true});
  input_state now = window_input();
  EXPECT_TRUE(now.left_down && now.shift_down);
  EXPECT_EQ(now.x, 40);
  EXPECT_EQ(now.y, 50);
  EXPECT_TRUE(left_button_down());
  // The shift state comes with each press: this gesture leaves the last member out, so it is false
  // and the shift of the first press is gone.
  queue_gesture(task, {gesture_kind::right_down, 41, 51, 10});
  EXPECT_TRUE(window_input(task).right_down);
  EXPECT_FALSE(shift_down());
  set_shift_down(task, true);
  EXPECT_TRUE(shift_down());
  queue_gesture(task, tick(20));
  EXPECT_EQ(window_input(task).x, 41) << "a tick does not move the cursor";

  // Losing the focus lets go of the buttons, and the held left button is released.
  drain(task);
  // Both buttons are down here, yet only the left one leaves an event, a 504 at the last known
  // position (41,51). The second loss of focus finds nothing held and queues nothing.
  input_focus_update(task, false);
  now = window_input(task);
  EXPECT_FALSE(now.left_down || now.right_down || now.shift_down || now.focused);
  EXPECT_EQ(drain(task), (std::vector<made>{{504, 41, 51}}));
  input_focus_update(task, false);
  EXPECT_TRUE(drain(task).empty()) << "nothing was held any more";
  input_focus_update(task, true);
  EXPECT_TRUE(window_input(task).focused);

  // Cleared first, so that 41 and 51 can only have been copied from the window state by
  // input_sync.
  task.mouse_x = task.mouse_y = 0;
  EXPECT_EQ(input_sync(), 0);
  EXPECT_EQ(task.mouse_x, 41);
  EXPECT_EQ(task.mouse_y, 51);
}

TEST_F(MouseInput, AFullQueueRefusesTheGestureWhole) {
  ASSERT_TRUE(type_text(std::string(queue_capacity - 2, 'a')));
  // The text and this press leave one place. The release at 300 ms needs two, because the hold has
  // to be reported before it, so neither event goes in and the window state stays at the press.
  // Taking one entry out makes the room, and the same gesture can be given again.
  ASSERT_TRUE(queue_gesture(task, at(down, 1, 1, 0)));
  EXPECT_FALSE(queue_gesture(task, at(up, 9, 9, 300))) << "507 and 504 need two places";
  EXPECT_TRUE(window_input(task).left_down);
  EXPECT_EQ(window_input(task).x, 1);
  queued_key entry{};
  ASSERT_TRUE(take_queued(*block_of(task), entry));
  EXPECT_TRUE(queue_gesture(task, at(up, 9, 9, 300))) << "given again once there is room";
  EXPECT_FALSE(window_input(task).left_down);
  std::vector<made> tail = drain(task);
  // Guards the index below: with fewer than two events, size() - 2 would wrap round to a huge
  // number.
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail[tail.size() - 2], (made{507, 9, 9}));
  EXPECT_EQ(tail.back(), (made{504, 9, 9}));
}

// `get_key` on the input block, with nothing else to read.
uint16_t read_input(PWS& task) {
  // Text and block are set anew for each read, so nothing from the read before counts as input.
  task.input_text[0] = '\0';
  task.input_block = {task.input_text, sizeof task.input_text, 1, 0, 0, 0, 0, 0};
  return get_key(task.input_block);
}

TEST_F(MouseInput, GetKeyEndsTheEditAtAMouseEventWithItsClickExit) {
  const std::pair<uint16_t, uint16_t> exits[] = {{501, 33}, {503, 34}, {507, 35}, {504, 36},
                                                 {510, 0},  {525, 0},  {526, 0},  {531, 0}};
  for (const auto& [event, exit] : exits) {
    SCOPED_TRACE(event);
    EXPECT_EQ(click_exit_of(event), exit);
    task.mouse_x = 70;
    task.mouse_y = 80;
    ASSERT_TRUE(press_key(event)) << "a mouse code goes in at the task's mouse position";
    // The position is wiped after queuing, so the 70 and 80 seen after the read must come from the
    // queued entry.
    task.mouse_x = task.mouse_y = 0;
    EXPECT_EQ(read_input(task), exit);
    EXPECT_EQ(task.exit_code, exit);
    EXPECT_EQ(task.mouse_event, event);
    EXPECT_EQ(task.last_key, event);
    EXPECT_EQ(task.mouse_x, 70);
    EXPECT_EQ(task.mouse_y, 80);
  }
}

TEST_F(MouseInput, APressKeepsItsPlaceAndADoubleClickIsKind3) {
  ASSERT_TRUE(type_text("ab"));
  // The move goes 8 and 6 pixels from the press, past the limit of 4, so it is queued as 507 at
  // (20,40). The second press is 30 ms after the first and 1 pixel away on each axis, so it is a
  // double click in spite of the drag between them. The reads below therefore exit with 33, 35, 36
  // and 33.
  queue_gesture(task, at(down, 12, 34, 0));
  queue_gesture(task, at(move, 20, 40, 10));
  queue_gesture(task, at(up, 20, 40, 20));
  queue_gesture(task, at(down, 13, 35, 30));  // near the first press: a double click
  // A value other than 3, to show that the single click leaves it alone and the double click
  // replaces it.
  task.click_kind = 4;

  EXPECT_EQ(read_input(task), 33);
  EXPECT_STREQ(task.input_text, "ab") << "the typed keys before the click are taken first";
  EXPECT_EQ(task.press_x, 12);
  EXPECT_EQ(task.press_y, 34);
  EXPECT_EQ(task.double_click, 0);
  EXPECT_EQ(task.click_kind, 4) << "a single click leaves the zone to the mouse handling";
  EXPECT_EQ(read_input(task), 35);
  EXPECT_EQ(task.mouse_x, 20);
  EXPECT_EQ(task.press_x, 12) << "only a click moves the press position";
  EXPECT_EQ(read_input(task), 36);
  EXPECT_EQ(read_input(task), 33);
  EXPECT_EQ(task.press_x, 13);
  EXPECT_EQ(task.double_click, 1);
  EXPECT_EQ(task.click_kind, 3);

  EXPECT_EQ(read_input(task), 6) << "an empty queue answers Esc";
  EXPECT_EQ(task.mouse_event, 0);
}

TEST_F(MouseInput, AWindowFeedsGesturesWhileTheTaskReads) {
  constexpr int clicks = 2000;  // well beyond the queue's capacity
  std::thread window([&] {
    for (int i = 0; i < clicks; ++i) {
      // Presses 1000 ms apart are too late for a double click and a release after 10 ms is too
      // early for a hold, so each round queues exactly one 501 and one 504. That is what lets the
      // reader expect them by turns.
      const auto time = static_cast<uint32_t>(i * 1000);
      while (!queue_gesture(task, at(down, int16_t(i % 100), 5, time))) std::this_thread::yield();
      while (!queue_gesture(task, at(up, int16_t(i % 100), 5, time + 10)))
        std::this_thread::yield();
    }
  });
  int seen = 0;
  for (int taken = 0; taken < 2 * clicks;) {
    queued_key entry{};
    // An empty queue only means that the window thread is behind; the loop ends by the count of
    // entries taken.
    if (!take_queued(*block_of(task), entry)) {
      std::this_thread::yield();
      continue;
    }
    EXPECT_EQ(entry.code, taken % 2 == 0 ? 501 : 504);
    if (entry.code == 501) {
      // The x of a press is its number modulo 100, so a lost, repeated or reordered press breaks
      // the sequence.
      EXPECT_EQ(entry.x, seen++ % 100);
    }
    ++taken;
    (void)window_input(task);
  }
  window.join();
  EXPECT_EQ(seen, clicks);
}

}  // namespace
