// Running a screen by name on the calling thread, in the calling task: what a test or the host's
// single-screen run needs before screens are handed to workers.
#pragma once

#include <string_view>

#include "common/export.h"

namespace screen {

// Loads the screen named `name` (from database 1 up) into the calling task with an empty data
// record, and runs it with `scrnexec` in a frame that hands a fault to `fault_filter`. The task
// keeps the screen's records afterwards, for the caller to read; `release_screen_here` frees them.
// False, after "?Can't find screen " and the name, when no database has it.
OMBRIX_EXPORT bool run_screen_here(std::string_view name);
OMBRIX_EXPORT void release_screen_here();

}  // namespace screen
