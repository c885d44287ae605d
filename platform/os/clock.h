#pragma once

#include <chrono>
#include <cstdint>

#include "common/export.h"

namespace os {

// A steadily rising millisecond count. It wraps, so compare readings with `ms_since`.
OMBRIX_EXPORT uint32_t ticks_ms();
inline int32_t ms_since(uint32_t then) { return static_cast<int32_t>(ticks_ms() - then); }

// The same count, read more cheaply and up to a few milliseconds behind: for waits of seconds.
OMBRIX_EXPORT uint32_t coarse_ticks_ms();
inline int32_t coarse_ms_since(uint32_t then) {
  return static_cast<int32_t>(coarse_ticks_ms() - then);
}

OMBRIX_EXPORT std::chrono::sys_seconds utc_now();
OMBRIX_EXPORT void sleep_ms(uint32_t ms);

// A clock that one thread can put in place of the real one, to play long waits through at once.
struct OMBRIX_EXPORT thread_clock {
  virtual ~thread_clock() = default;
  virtual uint32_t ticks_ms() = 0;
  virtual std::chrono::sys_seconds utc_now() = 0;
  virtual void sleep_ms(uint32_t ms) = 0;
};

// Null gives the calling thread the real clock back.
OMBRIX_EXPORT void set_thread_clock(thread_clock* clock);

// Whether the calling thread has a clock of its own.
OMBRIX_EXPORT bool has_thread_clock();

}  // namespace os
