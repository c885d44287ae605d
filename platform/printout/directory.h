// The printer-directory service: a task named "directory" on a thread of its own that, when
// asked, builds a new printer list for this station and swaps it in under the selection lock.
#pragma once

#include <cstdint>

#include "common/export.h"

struct buf_block;

namespace printout {

inline constexpr uint32_t directory_wait_ms = 10000;

// Asks for a new list of the database's profiles and waits until it is in place, the system
// shuts down, or `directory_wait_ms` have passed (with a message). True when it is in place.
OMBRIX_EXPORT bool request_printer_directory(int db);

}  // namespace printout
