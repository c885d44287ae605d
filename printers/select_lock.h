// The lock under which printer selection changes the process's printer words.
#pragma once

#include "common/pws.h"
#include "printers/printer_state.h"

namespace printers {

// Taken for a selection and released on every way out. The owning thread enters again without
// taking anything; the printer-directory task, asked from inside a selection it serves, enters
// at once. Only the call that took the lock releases it.
class OMBRIX_EXPORT selection_lock {
 public:
  selection_lock(const PWS& pws, printer_state& state);
  ~selection_lock();
  selection_lock(const selection_lock&) = delete;
  selection_lock& operator=(const selection_lock&) = delete;

  bool took() const { return took_; }

 private:
  bool took_ = false;
};

// Whether the calling thread holds the lock (for tests and checks).
OMBRIX_EXPORT bool selection_lock_held_here();

}  // namespace printers
