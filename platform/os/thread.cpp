/*
 * Gives each thread the next value of a shared atomic counter on its first call and keeps it
 * thread-local.
 */
#include "platform/os/thread.h"

#include <atomic>

namespace os {

uint32_t thread_id() {
  static std::atomic<uint32_t> last_id{0};
  thread_local uint32_t id = 0;
  if (id == 0) id = ++last_id;
  return id;
}

}  // namespace os
