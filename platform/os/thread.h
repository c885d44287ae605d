#pragma once

#include <cstdint>

#include "common/export.h"

namespace os {

// The calling thread's id: never 0 or -1, and never given to a second thread, so that a new thread
// cannot inherit what tables still say about one that has ended.
OMBRIX_EXPORT uint32_t thread_id();

}  // namespace os
