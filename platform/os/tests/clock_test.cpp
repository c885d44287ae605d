/*
 * Checks the coarse tick count against the fine one on the real clock, then that a clock set for
 * the thread replaces it.
 */
#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace {

struct fixed_clock final : os::thread_clock {
  uint32_t ticks_ms() override { return 123'456; }
  std::chrono::sys_seconds utc_now() override { return {}; }
  void sleep_ms(uint32_t) override {}
};

TEST(Clock, TheCoarseCountKeepsUpWithTheFineOneAndFollowsTheThreadsClock) {
  const uint32_t before = os::ticks_ms();
  const uint32_t coarse = os::coarse_ticks_ms();
  const uint32_t after = os::ticks_ms();
  // The signed difference stays right across a wrap of the 32-bit count: 5 less 0xFFFFFFFB is 10.
  EXPECT_LE(static_cast<int32_t>(before - coarse), 20);  // at most a few ticks of the kernel behind
  EXPECT_LE(static_cast<int32_t>(coarse - after), 0);

  fixed_clock fixed;
  os::set_thread_clock(&fixed);
  EXPECT_EQ(os::coarse_ticks_ms(), 123'456u);
  EXPECT_EQ(os::coarse_ms_since(123'000), 456);
  // Taken away before `fixed` goes out of scope, so that no pointer to it remains.
  os::set_thread_clock(nullptr);
}

}  // namespace
