#include "platform/keyentry/mouse_input.h"

#include <array>
#include <cstdlib>
#include <mutex>

#include "common/find_pws.h"
#include "platform/keyentry/task_block.h"

namespace keyentry {
namespace {

// The events one gesture makes: at most a 507 and its own.
struct made_events {
  std::array<queued_key, 2> entries{};
  size_t count = 0;

  void add(uint16_t code, int16_t x, int16_t y, uint8_t flags = 0) {
    entries[count++] = queued_key{code, entry_kind::mouse, flags, x, y};
  }
};

bool further_than(int16_t a, int16_t b, int pixels) { return std::abs(int{a} - int{b}) > pixels; }

// Whether a held press is to be reported now, the cursor standing at `x`, `y`.
bool press_now_held(const window_state& window, int16_t x, int16_t y, uint32_t time_ms) {
  return window.now.left_down && !window.held_sent &&
         (time_ms - window.press_ms >= held_after_ms ||
          further_than(x, window.press_x, held_after_pixels) ||
          further_than(y, window.press_y, held_after_pixels));
}

void left_press(window_state& window, const gesture& done, made_events& made) {
  const bool second = window.click_open && done.time_ms - window.press_ms <= double_click_ms &&
                      !further_than(done.x, window.press_x, double_click_pixels) &&
                      !further_than(done.y, window.press_y, double_click_pixels);
  made.add(mouse_event::click, done.x, done.y, second ? entry_double_click : 0);
  window.now.left_down = true;
  window.press_x = done.x;
  window.press_y = done.y;
  window.press_ms = done.time_ms;
  window.held_sent = 0;
  window.click_open = second ? 0 : 1;
}

// The events of a gesture, with the window state changed by it.
made_events events_of(window_state& window, const gesture& done) {
  made_events made;
  window.now.shift_down = done.shift;
  const bool moves = done.kind != gesture_kind::tick;
  const int16_t x = moves ? done.x : window.now.x, y = moves ? done.y : window.now.y;
  bool made_held = false;
  if (done.kind != gesture_kind::left_down && press_now_held(window, x, y, done.time_ms)) {
    made.add(mouse_event::held, x, y);
    window.held_sent = 1;
    made_held = true;
  }
  window.now.x = x;
  window.now.y = y;
  switch (done.kind) {
    case gesture_kind::move:
      if (!made_held) made.add(window.now.left_down ? mouse_event::drag : mouse_event::move, x, y);
      break;
    case gesture_kind::left_down: left_press(window, done, made); break;
    case gesture_kind::left_up:
      if (window.now.left_down) made.add(mouse_event::release, x, y);
      window.now.left_down = false;
      break;
    case gesture_kind::right_down:
      made.add(mouse_event::right_click, x, y);
      window.now.right_down = true;
      break;
    case gesture_kind::right_up: window.now.right_down = false; break;
    case gesture_kind::wheel: made.add(mouse_event::wheel, x, y); break;
    case gesture_kind::tick: break;
  }
  return made;
}

}  // namespace

uint16_t click_exit_of(uint16_t event) {
  switch (event) {
    case mouse_event::click: return click_exit::click;
    case mouse_event::right_click: return click_exit::right_click;
    case mouse_event::held: return click_exit::held;
    case mouse_event::release: return click_exit::release;
    default: return click_exit::moved;
  }
}

bool queue_gesture(PWS& task, const gesture& done) {
  task_block* const block = block_of(task);
  if (!block) return false;
  const std::scoped_lock guard(block->queue_lock);
  window_state after = block->window;
  const made_events made = events_of(after, done);
  if (!push_locked(*block, made.entries.data(), made.count)) return false;
  block->window = after;
  return true;
}

void set_shift_down(PWS& task, bool down) {
  if (task_block* const block = block_of(task)) {
    const std::scoped_lock guard(block->queue_lock);
    block->window.now.shift_down = down;
  }
}

void input_focus_update(PWS& task, bool focused) {
  task_block* const block = block_of(task);
  if (!block) return;
  const std::scoped_lock guard(block->queue_lock);
  window_state& window = block->window;
  window.now.focused = focused;
  if (focused) return;
  if (window.now.left_down) {
    const queued_key release{mouse_event::release, entry_kind::mouse, 0, window.now.x,
                             window.now.y};
    push_locked(*block, &release, 1);
  }
  window.now.left_down = window.now.right_down = window.now.shift_down = false;
  window.click_open = 0;
}

input_state window_input(PWS& task) {
  task_block* const block = block_of(task);
  if (!block) return {};
  const std::scoped_lock guard(block->queue_lock);
  return block->window.now;
}

input_state window_input() {
  PWS* const task = find_pws();
  return task ? window_input(*task) : input_state{};
}

bool left_button_down() { return window_input().left_down; }

bool shift_down() { return window_input().shift_down; }

int input_sync() {
  if (PWS* const task = find_pws()) {
    const input_state now = window_input(*task);
    task->mouse_x = now.x;
    task->mouse_y = now.y;
  }
  return 0;
}

}  // namespace keyentry
