// What the mouse of a window gives the task: SDL's button and motion events as gestures at window
// positions, handed to the gesture entry of the task's input.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

struct PWS;

namespace window {

enum class mouse_action : uint8_t { move, left_down, left_up, right_down, right_up, wheel };

struct mouse_gesture {
  mouse_action action;
  int32_t x, y;     // in the window's pixels
  bool shift;       // Shift was held
  uint32_t ms;      // SDL's time stamp of the event

  bool operator==(const mouse_gesture&) const = default;
};

// The gesture of an SDL mouse event; nothing for an event that is none (the middle button, a
// key). A second press is a press: the gesture entry knows a double click by its time and place.
std::optional<mouse_gesture> gesture_of(const SDL_Event& event);

// Where the display sends each gesture, on the UI thread; `tick` runs once a loop round so that a
// press held long enough becomes a held press without a further event.
struct mouse_feed {
  std::function<void(PWS& task, const mouse_gesture& gesture)> gesture;
  std::function<void(PWS& task, uint32_t now_ms)> tick;
};

// The feed into the task's own input queue, through keyentry's gesture entry.
mouse_feed task_mouse_feed();

}  // namespace window
