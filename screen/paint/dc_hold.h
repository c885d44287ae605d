// Holding the task's device-context lock for a scope.
#pragma once

#include <utility>

#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/wait.h"
#include "screen/task/work_space.h"

namespace screen {

// Takes `dc_lock` for the calling thread, waiting 1 ms between tries while another thread holds
// it; once the run is ending it goes on without it. Lets go at the end only of what it took.
class dc_hold {
 public:
  explicit dc_hold(PWS& pws) : pws_(pws) { take(); }
  ~dc_hold() { release(); }
  dc_hold(const dc_hold&) = delete;
  dc_hold& operator=(const dc_hold&) = delete;

  bool taken() const { return result_ == dc_lock_result::taken; }

  // Lets go for a while, when it was taken here.
  void release() {
    if (taken()) unlock_DC(&pws_);
    released_ = taken();
    result_ = dc_lock_result::bypassed;
  }
  // Takes back what `release` let go.
  void retake() {
    if (std::exchange(released_, false)) take();
  }

 private:
  void take() {
    for (;;) {
      result_ = lock_DC(&pws_);
      if (result_ != dc_lock_result::busy || gbl().run_state != run_state_running) break;
      basecore::wait_ms(1);
    }
  }

  PWS& pws_;
  dc_lock_result result_ = dc_lock_result::bypassed;
  bool released_ = false;
};

}  // namespace screen
