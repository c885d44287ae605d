/*
 * Translates SDL mouse events into gestures and queues them for a task. gesture_of reads the
 * event, entry_gesture converts the result to the key entry's own type, and the feed from
 * task_mouse_feed does the queueing. The feed's tick adds time-only gestures while the left button
 * is down.
 */
#include "host/window/window_mouse.h"

#include <algorithm>

#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/mouse_input.h"

namespace window {
namespace {

// SDL's mouse events carry no modifiers, so Shift is read from the keyboard state at the time of
// translation.
bool shift_held() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

}  // namespace

std::optional<mouse_gesture> gesture_of(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return mouse_gesture{mouse_action::move, event.motion.x, event.motion.y, shift_held(),
                           event.motion.timestamp};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      mouse_action action;
      if (button.button == SDL_BUTTON_LEFT) {
        action = down ? mouse_action::left_down : mouse_action::left_up;
      } else if (button.button == SDL_BUTTON_RIGHT) {
        action = down ? mouse_action::right_down : mouse_action::right_up;
      } else {
        return std::nullopt;
      }
      return mouse_gesture{action, button.x, button.y, shift_held(), button.timestamp};
    }
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      // The position comes from SDL's current mouse state, as the event's own x and y are scroll
      // amounts.
      SDL_GetMouseState(&x, &y);
      return mouse_gesture{mouse_action::wheel, x, y, shift_held(), event.wheel.timestamp};
    }
    default: return std::nullopt;
  }
}

keyentry::gesture entry_gesture(const mouse_gesture& done) {
  const auto clamp = [](int32_t v) {
    // Narrowing without the clamp could wrap a far coordinate to the opposite side: 40000 becomes
    // 32767 here, not -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
  };
  keyentry::gesture_kind kind = keyentry::gesture_kind::move;
  switch (done.action) {
    case mouse_action::move: kind = keyentry::gesture_kind::move; break;
    case mouse_action::left_down: kind = keyentry::gesture_kind::left_down; break;
    case mouse_action::left_up: kind = keyentry::gesture_kind::left_up; break;
    case mouse_action::right_down: kind = keyentry::gesture_kind::right_down; break;
    case mouse_action::right_up: kind = keyentry::gesture_kind::right_up; break;
    case mouse_action::wheel: kind = keyentry::gesture_kind::wheel; break;
  }
  return {kind, clamp(done.x), clamp(done.y), done.ms, done.shift};
}

mouse_feed task_mouse_feed() {
  return {
      [](PWS& task, const mouse_gesture& done) {
        // A move not yet taken gives way to the one that follows it.
        if (done.action == mouse_action::move) keyentry::drop_untaken_move(task);
        keyentry::queue_gesture(task, entry_gesture(done));
      },
      [](PWS& task, uint32_t now_ms) {
        // Without a left press there is nothing to time, so idle loop rounds do not fill the
        // queue. The tick's position is a plain 0, 0; what it brings is the time.
        if (!keyentry::window_input(task).left_down) return;
        keyentry::queue_gesture(task, {keyentry::gesture_kind::tick, 0, 0, now_ms, false});
      },
  };
}

}  // namespace window
