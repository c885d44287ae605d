// The host keeps `now_stamp` of the global block current while it runs screens: the clean-up of
// the work spaces of ended screens makes its passes by it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace host {

// The unit of `now_stamp` while the host runs: a hundredth of a second. The clean-up passes at
// most every 3 units, so that a work space nobody uses any more is freed within some 150 ms.
inline constexpr int64_t stamp_unit_ms = 10;

// While it lives, `now_stamp` rises by one every `stamp_unit_ms`, from where it stood.
class stamp_clock {
 public:
  stamp_clock();
  ~stamp_clock();
  stamp_clock(const stamp_clock&) = delete;
  stamp_clock& operator=(const stamp_clock&) = delete;

 private:
  std::atomic<bool> stopping_{false};
  std::thread ticking_;
};

}  // namespace host
