// The thread that keeps the station's lines in the lock registry fresh.
#include <thread>

#include "record/engine.h"
#include "record/lock/registry.h"
#include "record/locks.h"

namespace record {
namespace {

constexpr uint16_t keep_alive_id = 669;
constexpr uint32_t interval_ms = 4000;

// It runs until the process ends, and is stopped in good order then so that it never leaves a
// write half done.
class keep_alive_thread {
 public:
  keep_alive_thread() : thread_([this] { run(); }) {}
  ~keep_alive_thread() {
    stop_.signal();
    thread_.join();
  }

 private:
  void run() {
    try {
      const basecore::trace_scope trace(keep_alive_id);
      PWS* task = nullptr;
      while (!stop_.wait(interval_ms)) {
        if (!task && (task = find_pws())) screen::use_pws(task);
        refresh_lock_registry();
      }
    } catch (...) {
      error::fault_filter(std::current_exception());
    }
  }

  os::event stop_;
  std::thread thread_;
};

}  // namespace

void start_keep_alive() {
  if (gbl().keepalive_started || gbl().keepalive_started.exchange(true)) return;
  static keep_alive_thread thread;
}

}  // namespace record
