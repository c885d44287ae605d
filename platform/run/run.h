// Running a report or program as a child task.
#pragma once

#include <string_view>

#include "common/export.h"

namespace run {

// Reports cannot run yet: the request is given as the notice "run_report(NAME)".
OMBRIX_EXPORT void run_report(std::string_view name);

}  // namespace run
