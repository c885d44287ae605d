#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/os/clock.h"

namespace os {

// An auto-reset event: each signal lets one wait through.
class event {
 public:
  void signal() {
    const std::scoped_lock guard(mutex_);
    signalled_ = true;
    changed_.notify_one();
  }

  // False when the time ran out.
  bool wait(uint32_t ms) {
    std::unique_lock guard(mutex_);
    changed_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled_; });
    return std::exchange(signalled_, false);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

// A count of changes that threads wait for: each `announce` wakes every thread that waits.
class change_signal {
 public:
  uint64_t count() {
    const std::scoped_lock guard(mutex_);
    return count_;
  }

  void announce() {
    const std::scoped_lock guard(mutex_);
    ++count_;
    changed_.notify_all();
  }

  // Waits at most `ms` until the count has passed `seen`; false when the time ran out first. A
  // thread with a clock of its own waits on that clock, which plays the time through at once.
  bool wait_past(uint64_t seen, uint32_t ms) {
    if (has_thread_clock()) {
      if (count() == seen) sleep_ms(ms);
      return count() != seen;
    }
    std::unique_lock guard(mutex_);
    return changed_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return count_ != seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t count_ = 0;
};

}  // namespace os
