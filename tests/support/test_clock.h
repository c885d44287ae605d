#pragma once

#include <functional>

#include "platform/os/clock.h"

// The calling thread's clock while it lives: waits take no time, and `on_wait` runs after each.
class test_clock : os::thread_clock {
 public:
  test_clock() { os::set_thread_clock(this); }
  ~test_clock() override { os::set_thread_clock(nullptr); }

  uint32_t elapsed_ms = 0;
  std::function<void()> on_wait = [] {};

  uint32_t ticks_ms() override { return first_tick_ + elapsed_ms; }
  std::chrono::sys_seconds utc_now() override {
    using namespace std::chrono;
    return sys_days(2026y / March / 2) + 9h + seconds(elapsed_ms / 1000);
  }
  void sleep_ms(uint32_t ms) override {
    elapsed_ms += ms;
    on_wait();
  }

 private:
  const uint32_t first_tick_ = os::ticks_ms();
};
