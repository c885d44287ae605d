#include "printers/select_lock.h"

#include <strings.h>
#include <atomic>

#include "platform/basecore/wait.h"
#include "platform/os/thread.h"

namespace printers {
namespace {

constexpr uint32_t held = 1;
std::atomic<uint32_t> printer_select_lock{0};
std::atomic<uint32_t> printer_lock_owner{0};

constexpr const char* directory_task = "directory";

bool try_take() {
  return (printer_select_lock.fetch_or(held, std::memory_order_acquire) & held) == 0;
}

}  // namespace

selection_lock::selection_lock(const PWS& pws, printer_state& state) {
  const uint32_t self = os::thread_id();
  while (true) {
    if (try_take()) {
      printer_lock_owner.store(self, std::memory_order_relaxed);
      took_ = true;
      return;
    }
    if (printer_lock_owner.load(std::memory_order_relaxed) == self) return;  // nested
    // The directory service serves a selection that waits for it: it must not wait in turn. It
    // enters without becoming the owner, so the holder's release stays the holder's.
    if (state.select_busy && strcasecmp(pws.screen_name, directory_task) == 0) {
      state.select_busy = 0;
      return;
    }
    basecore::wait_ms(1);
  }
}

selection_lock::~selection_lock() {
  if (!took_) return;
  printer_lock_owner.store(0, std::memory_order_relaxed);
  printer_select_lock.store(0, std::memory_order_release);
}

bool selection_lock_held_here() {
  return (printer_select_lock.load() & held) && printer_lock_owner.load() == os::thread_id();
}

}  // namespace printers
