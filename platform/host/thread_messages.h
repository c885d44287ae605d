// The window messages of the host's threads. A message is work that the host wants done on one
// thread, the menu thread as a rule; the thread does it when it pumps its messages.
#pragma once

#include <cstdint>
#include <functional>

#include "common/export.h"

namespace host {

using thread_message = std::function<void()>;

// Queues `message` for the thread with this id (`os::thread_id`).
OMBRIX_EXPORT void post_thread_message(uint32_t thread, thread_message message);

// Runs every message queued for the calling thread, in the order they came, those that the
// messages queue included. Answers how many ran.
OMBRIX_EXPORT int host_pump_messages();

// Waits up to `ms` until the calling thread has a message; true when it has one.
OMBRIX_EXPORT bool wait_message(uint32_t ms);

}  // namespace host
