// The word that says a work space is in a handler call. One thread owns it at a time; that thread
// claims it again when a handler runs a nested list on the same work space, which would otherwise
// wait for itself for ever.
#include <mutex>

#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/dispatcher.h"

namespace basecore {
namespace {

// Makes the test of `call_busy` and its setting one step for all work spaces.
spin_lock handler_call_lock;

}  // namespace

bool claim_call_busy(PWS& pws) {
  const uint32_t self = os::thread_id();
  for (;;) {
    {
      const std::scoped_lock guard(handler_call_lock);
      if (pws.call_busy == 0) {
        pws.call_busy = 1;
        pws.call_busy_owner = self;
        pws.call_busy_depth = 1;
        return true;
      }
      if (pws.call_busy_owner == self) {
        ++pws.call_busy_depth;
        return true;
      }
    }
    if (gbl().run_state == run_state_shutdown) return false;
    wait_ms(1);
  }
}

void release_call_busy(PWS& pws) {
  const std::scoped_lock guard(handler_call_lock);
  if (pws.call_busy == 0 || pws.call_busy_owner != os::thread_id()) return;
  if (--pws.call_busy_depth > 0) return;
  pws.call_busy_owner = 0;
  pws.call_busy = 0;
}

}  // namespace basecore
