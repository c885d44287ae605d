// The locks that guard memory shared by threads: a 32-bit word whose bit 0 means held. Both kinds
// work with std::scoped_lock and std::unique_lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/basecore/wait.h"
#include "platform/os/thread.h"

class spin_lock {
 public:
  bool try_lock() { return (word_.exchange(held, std::memory_order_acquire) & held) == 0; }
  void lock() {
    while (!try_lock()) basecore::wait_ms(1);
  }
  void unlock() { word_.store(0, std::memory_order_release); }

 private:
  static constexpr uint32_t held = 1;
  std::atomic<uint32_t> word_{0};
};

// A spin lock that its owner may take again.
class reentrant_spin_lock {
 public:
  bool try_lock() {
    const uint32_t self = os::thread_id();
    if (owner_.load(std::memory_order_relaxed) != self) {
      if (!lock_.try_lock()) return false;
      owner_.store(self, std::memory_order_relaxed);
    }
    ++depth_;
    return true;
  }
  void lock() {
    while (!try_lock()) basecore::wait_ms(1);
  }
  void unlock() {
    if (--depth_ > 0) return;
    owner_.store(0, std::memory_order_relaxed);
    lock_.unlock();
  }

 private:
  spin_lock lock_;
  std::atomic<uint32_t> owner_{0};
  int depth_ = 0;
};
