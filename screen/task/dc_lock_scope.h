// Holds the task's device-context lock for a scope, as `lock_DC` grants it: a lock the calling
// thread holds already is used and left held, and once the run is ending the scope goes on without
// the lock.
#pragma once

#include "platform/basecore/wait.h"
#include "screen/task/work_space.h"

namespace screen {

class dc_lock_scope {
 public:
  explicit dc_lock_scope(PWS& pws) : pws_(pws) {
    dc_lock_result result;
    while ((result = lock_DC(&pws)) == dc_lock_result::busy) basecore::wait_ms(1);
    taken_ = result == dc_lock_result::taken;
  }
  ~dc_lock_scope() {
    if (taken_) unlock_DC(&pws_);
  }
  dc_lock_scope(const dc_lock_scope&) = delete;
  dc_lock_scope& operator=(const dc_lock_scope&) = delete;

 private:
  PWS& pws_;
  bool taken_ = false;
};

}  // namespace screen
