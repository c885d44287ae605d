// Work spaces: making them, tying them to threads and freeing the ones nobody uses.
#pragma once

#include "common/export.h"

struct PWS;
class reentrant_spin_lock;

namespace screen {

// Makes a root work space (`parent` null) or a child, and makes it the calling thread's. Null when
// the thread table has no room for the thread.
extern "C" OMBRIX_EXPORT PWS* CreatePWS(PWS* parent);

// Makes `pws` the calling thread's work space. Null and -1 only clear the thread's trace cell.
extern "C" OMBRIX_EXPORT void PutPWS(PWS* pws);

// One pass over all work spaces. A thread that frees one is left without a work space of its own,
// and calls `PutPWS` if it wants its old one back.
extern "C" OMBRIX_EXPORT void CleanupPWS();

// What a work space being destroyed gives back of its screen: the stock objects selected into
// its contexts and its back buffer, its pens and brushes, pictures, buttons and prompt items.
OMBRIX_EXPORT void release_prompt_tools(PWS& pws);

// Count a user of a work space in and out. `use_pws` is refused once the clean-up has claimed it.
OMBRIX_EXPORT bool use_pws(PWS* pws);
OMBRIX_EXPORT void release_pws(PWS* pws);

enum class dc_lock_result : int {
  already_own = -1,  // go on; do not release
  taken = 0,         // go on, and release with `unlock_DC`
  busy = 1,          // another thread holds it: wait 1 ms and try again
  bypassed = 2,      // another thread holds it but the run is ending: go on; do not release
};

// Tries the lock on the task's device contexts. Never waits.
OMBRIX_EXPORT dc_lock_result lock_DC(PWS* pws);

// Does nothing unless the calling thread holds the lock.
OMBRIX_EXPORT void unlock_DC(PWS* pws);

}  // namespace screen
