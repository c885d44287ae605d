// Points between two steps of a write at which a test can make its station die, as a crash would.
//
// `OMBRIX_STOP_AT=STEP` in the environment, or STEP:N, ends the process with SIGKILL the Nth time
// (the first by default) that a write reaches STEP. The steps are named where `stop_point` is
// called.
#pragma once

#include <string_view>

#include "common/export.h"

namespace record {

// The same for a process that is running: a later call replaces an earlier one.
OMBRIX_EXPORT void stop_at(std::string_view step, int pass = 1);

// Ends the process when a test has asked for it here.
void stop_point(std::string_view step);

}  // namespace record
