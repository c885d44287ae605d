// The three events between the seed order screen and its filing thread: `done`, `busy` and `go`,
// each manual-reset: a signalled event lets every wait through until it is reset.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace seed_orders {

class manual_event {
 public:
  void set();
  void reset();
  // False when `ms` ran out with the event unsignalled; `forever` waits until it is signalled or
  // the process's run ends (`run_state` not 0).
  bool wait(uint32_t ms);
  static constexpr uint32_t forever = UINT32_MAX;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = true;  // made signalled
};

struct filing_events {
  manual_event done, busy, go;
};

// Made signalled; null when it cannot be had.
filing_events* make_filing_events();
void close_filing_events(filing_events*& events);

}  // namespace seed_orders
