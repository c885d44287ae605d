// Letting the calling task's input catch up with what the window has already reported.
#pragma once

#include "common/export.h"

namespace keyentry {

// Takes in the input events that the window has queued for the calling task. The headless host
// queues every event at once, so there is nothing to take in.
OMBRIX_EXPORT void input_sync();

}  // namespace keyentry
