#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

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

}  // namespace os
