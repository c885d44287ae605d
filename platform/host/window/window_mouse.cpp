/*
 * Translates SDL mouse events into gestures: motion, the left and right buttons and the wheel give
 * one with a position, the shift state and the event's time, and other events give none.
 */
#include "platform/host/window/window_mouse.h"

namespace window {
namespace {

// SDL's mouse events carry no modifier keys, so this is the state when the event is handled.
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
      // The x and y of a wheel event are scroll amounts, so the pointer's position is asked for
      // separately.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      return mouse_gesture{mouse_action::wheel, x, y, shift_held(), event.wheel.timestamp};
    }
    default: return std::nullopt;
  }
}

mouse_feed task_mouse_feed() { return {}; }

}  // namespace window
