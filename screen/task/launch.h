// Starting work from a running screen, and asking the host to bring its window up to date.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

struct PWS;

namespace screen {

// `kind` 0: starts the screen `name`, modally when `wait` is nonzero (the call returns once it
// has ended). Any other kind: `name` goes into `entry_arg` and to `run_report`, which runs it as a
// child task, waiting for it when `wait` is nonzero (`report_running` 0, else 1); its answer is
// given back. 0 for a screen.
OMBRIX_EXPORT int launch(std::string_view name, int16_t kind, int16_t wait);

// The host's answer to command 212 for the task's window.
OMBRIX_EXPORT int force_display(PWS* pws);

}  // namespace screen
