/*
 * Keeps each event as a flag under a mutex, with a condition variable to wake waiters; because the
 * flag holds the signal, a `set` made before the `wait` begins still lets it through.
 */
#include "seed_orders/filing_events.h"

#include <chrono>
#include <new>
#include <utility>

#include "common/gbl.h"

namespace seed_orders {
namespace {
constexpr int stop_poll_ms = 20;
}  // namespace

void manual_event::set() {
  const std::scoped_lock guard(mutex_);
  signalled_ = true;
  changed_.notify_all();
}

void manual_event::reset() {
  const std::scoped_lock guard(mutex_);
  signalled_ = false;
}

bool manual_event::wait(uint32_t ms) {
  std::unique_lock guard(mutex_);
  if (ms == forever) {
    // Without limit, but not past the end of the process's run.
    while (!changed_.wait_for(guard, std::chrono::milliseconds(stop_poll_ms),
                              [this] { return signalled_; })) {
      // Checked only after a 20 ms slice passes unsignalled, so a pending signal wins over the
      // run's end.
      if (gbl().run_state.load() != run_state_running) return false;
    }
    return true;
  }
  return changed_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled_; });
}

filing_events* make_filing_events() { return new (std::nothrow) filing_events; }

// The caller's pointer becomes null before the delete, so a repeated call does nothing.
void close_filing_events(filing_events*& events) { delete std::exchange(events, nullptr); }

}  // namespace seed_orders
