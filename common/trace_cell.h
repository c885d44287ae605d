#pragma once

#include <array>
#include <atomic>
#include <cstdint>

struct PWS;

// A thread's record of the routines it is in, for fault reports.
struct trace_cell {
  struct level {
    uint16_t routine_id;
    uint16_t caller_step;
  };
  static constexpr int max_levels = 100;  // deeper levels are counted but not recorded

  int16_t depth = 0;  // in 16-bit words: two per level
  uint16_t step = 0;
  std::atomic<PWS*> pws{nullptr};  // the clean-up clears it from another thread
  std::array<level, max_levels> stack{};
};
