// The lock that a thread holds while it paints into a task's device contexts.
#include "common/find_pws.h"

namespace screen {

dc_lock_result lock_DC(PWS* pws) {
  if (pws->dc_lock.try_lock()) {
    pws->dc_lock_owner = os::thread_id();
    return dc_lock_result::taken;
  }
  if (pws->dc_lock_owner == os::thread_id()) return dc_lock_result::already_own;
  return gbl().run_state == run_state_running ? dc_lock_result::busy : dc_lock_result::bypassed;
}

void unlock_DC(PWS* pws) {
  if (pws->dc_lock_owner != os::thread_id()) return;
  pws->dc_lock_owner = 0;
  pws->dc_lock.unlock();
}

}  // namespace screen
