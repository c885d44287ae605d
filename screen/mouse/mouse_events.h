// The mouse events of a task: what a press, a release, a move or a right click does on the screen.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Results of `standard_mouse`.
namespace mouse_result {
inline constexpr int nothing = 0;
inline constexpr int move_cursor = 1;  // to the returned target and line
inline constexpr int repaint = 2;      // a scroll-bar action or a list closing happened
inline constexpr int other_event = 3;  // events 530 and 531 with nothing else to do
}  // namespace mouse_result

// Handles the task's `mouse_event`. `target` and `line` are written at the end; a negative value
// passed in through `target` (read as a signed 16-bit word) forces the frame step.
OMBRIX_EXPORT int standard_mouse(uint16_t* target, uint16_t* line);

}  // namespace screen
