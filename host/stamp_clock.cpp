/*
 * A thread of its own stores the global stamp until the destructor sets the flag and joins it.
 */
#include "host/stamp_clock.h"

#include <chrono>

#include "common/gbl.h"

namespace host {

stamp_clock::stamp_clock() {
  ticking_ = std::thread([this] {
    using std::chrono::steady_clock;
    const steady_clock::time_point start = steady_clock::now();
    const int64_t from = gbl().now_stamp.load();
    while (!stopping_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(stamp_unit_ms));
      // Measured from the start, not added up per sleep, so late wake-ups do not pile up: 57 ms
      // give from + 5.
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start)
              .count();
      gbl().now_stamp.store(from + elapsed / stamp_unit_ms);
    }
  });
}

stamp_clock::~stamp_clock() {
  stopping_ = true;
  ticking_.join();
}

}  // namespace host
