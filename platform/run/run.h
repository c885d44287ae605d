// Running a report or program as a child task.
#pragma once

#include <string_view>

#include "common/export.h"

namespace run {

// Runs what `name` names, waiting for it while the calling task's `report_running` is 0: a report
// screen (found as `screen` finds screens) as a child task, modal when waited for; else a program
// of the installation (`os::start_program`: its words are the argument vector, no shell). Else
// "?Can't find report NAME" (0x30). Observers hear "run_report(NAME)" first. 1 when it ran.
OMBRIX_EXPORT int run_report(std::string_view name);

}  // namespace run
