// The mouse of a task's window: its input state, and the gesture entry through which whoever
// drives the window (the key script, the real window) turns what the mouse does into the mouse
// events of the task's queue. `get_key` hands them to the screen with their click exits.
#pragma once

#include <cstdint>

#include "common/export.h"

struct PWS;

namespace keyentry {

// The mouse events of the queue, in the input library's numbering.
namespace mouse_event {
inline constexpr uint16_t click = 501;        // the left button went down
inline constexpr uint16_t right_click = 503;  // the right button went down
inline constexpr uint16_t release = 504;      // the left button came up
inline constexpr uint16_t held = 507;         // the left button stays down (once per press)
inline constexpr uint16_t move = 510;         // the cursor moved, no button held
inline constexpr uint16_t drag = 525;         // the cursor moved with the left button held
inline constexpr uint16_t wheel = 526;        // the wheel turned
inline constexpr uint16_t hover_poll = 529;   // made by the input step, never queued
inline constexpr uint16_t first = 501;
inline constexpr uint16_t last = 531;
}  // namespace mouse_event

inline constexpr bool is_mouse_event(uint16_t code) {
  return code >= mouse_event::first && code <= mouse_event::last;
}

// The exit code with which a mouse event ends the edit of `get_key`:
//
//   event                        exit
//   501 click                    33
//   503 right click              34
//   507 held                     35
//   504 release                  36
//   510, 525, 526 and the rest   0 (only the hover handling runs, no function list)
namespace click_exit {
inline constexpr uint16_t click = 33;
inline constexpr uint16_t right_click = 34;
inline constexpr uint16_t held = 35;
inline constexpr uint16_t release = 36;
inline constexpr uint16_t moved = 0;
}  // namespace click_exit
OMBRIX_EXPORT uint16_t click_exit_of(uint16_t event);

// The thresholds of the gesture entry.
inline constexpr uint32_t held_after_ms = 250;    // a press still down this long is held
inline constexpr int held_after_pixels = 3;       // a press moved further than this is held
inline constexpr uint32_t double_click_ms = 400;  // a second press within this time...
inline constexpr int double_click_pixels = 4;     // ...and this distance is a double click

// The state of one window's mouse and Shift key, as the one who feeds its task's queue last set it.
struct input_state {
  int16_t x, y;  // the cursor, in the window's pixels
  bool left_down, right_down, shift_down;
  bool focused;
};

enum class gesture_kind : uint8_t {
  move,        // the cursor moved to `x`, `y`
  left_down,   // at `x`, `y`; so are the others
  left_up,
  right_down,
  right_up,
  wheel,
  tick,        // only time passed: `x` and `y` are not read
};

// One thing the mouse did. `time_ms` is the feeder's clock in milliseconds (any start, wrapping);
// it must not run backwards between the gestures of one window.
struct gesture {
  gesture_kind kind;
  int16_t x = 0, y = 0;
  uint32_t time_ms = 0;
  bool shift = false;  // Shift was down
};

// Applies a gesture to the window state of the task and queues the mouse events it makes:
//   left_down  -> 501 (the press position is kept); 501 marked as a double click when it comes
//                 within `double_click_ms` and `double_click_pixels` (each way) of the press before,
//                 which itself was no second click;
//   any gesture with the left button down, once per press, when `held_after_ms` have passed since
//   the press or the cursor is more than `held_after_pixels` away from it (each way) -> 507 first;
//   move       -> 525 while the left button is down (not for the move that made the 507), else 510;
//   left_up    -> 504 (nothing when the button was not down);
//   right_down -> 503; right_up -> nothing; wheel -> 526; tick -> only the held test.
// When the queue has no room for all its events the gesture is refused whole: nothing is queued,
// the window state stays as it was, and the answer is false (the feeder may give it again).
OMBRIX_EXPORT bool queue_gesture(PWS& task, const gesture& done);

// Sets the Shift state of the task's window (the keyboard's side of the state).
OMBRIX_EXPORT void set_shift_down(PWS& task, bool down);

// The window was given the focus, or lost it. Losing it lets go of the buttons: a left button that
// was down queues 504 at the cursor, so that no press stays held in a window that no longer sees
// the mouse.
OMBRIX_EXPORT void input_focus_update(PWS& task, bool focused);

// The state of the task's window; of the calling task's for the second (all clear without one).
OMBRIX_EXPORT input_state window_input(PWS& task);
OMBRIX_EXPORT input_state window_input();
OMBRIX_EXPORT bool left_button_down();
OMBRIX_EXPORT bool shift_down();

// Brings the calling task's `mouse_x` and `mouse_y` up to where its window's cursor is now, so
// that a hit test sees the mouse where it stands even between events. Returns 0.
OMBRIX_EXPORT int input_sync();

}  // namespace keyentry
