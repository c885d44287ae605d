// Running a screen's lists outside the ordinary prompt step.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Runs the screen's list for `event` (as the exit code); 1 when the screen has no list, else what
// `run_screen_entries` answers. `exit_code` is put back afterwards.
OMBRIX_EXPORT int16_t scr_exec(uint16_t event);

// Opens the Task prompt. Until it exists the prompt is always cancelled: 1.
OMBRIX_EXPORT int16_t jmpscreen(int y, int x, int width, int selector);

}  // namespace screen
