#pragma once

#include <cstdint>

#include "common/export.h"

namespace basecore {

// Yields for about `ms` milliseconds.
OMBRIX_EXPORT void wait_ms(uint32_t ms);

// A pause after a notice.
OMBRIX_EXPORT void delay_ms(uint32_t ms);

// Waits up to `ms` until the calling thread has a window message (see `host_pump_messages`).
OMBRIX_EXPORT void wait_input(uint32_t ms);

}  // namespace basecore
