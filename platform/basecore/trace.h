// The routine trace: which routines a thread is in, and at which step of each.
#pragma once

#include "common/export.h"
#include "common/trace_cell.h"

namespace basecore {

// The calling thread's cell. It is made at the first call, and stands in one of the global block's
// `trace_cell_slots`, if one is free, until the thread ends.
OMBRIX_EXPORT trace_cell& own_trace_cell();

// Takes the calling thread's cell out of `trace_cell_slots` before the thread ends.
OMBRIX_EXPORT void release_trace_slot();

// Pushes the routine id and the current step. Callers use `trace_scope`.
OMBRIX_EXPORT trace_cell* trace_enter(uint16_t routine_id);

// Enters a routine at step 1, and restores depth and step on every way out of it.
class trace_scope {
 public:
  explicit trace_scope(uint16_t routine_id)
      : cell_(*trace_enter(routine_id)), caller_step_(cell_.step) {
    cell_.step = 1;
  }
  ~trace_scope() {
    cell_.depth -= 2;
    cell_.step = caller_step_;
  }
  trace_scope(const trace_scope&) = delete;
  trace_scope& operator=(const trace_scope&) = delete;

  void step(uint16_t number) { cell_.step = number; }
  trace_cell& cell() const { return cell_; }

 private:
  trace_cell& cell_;
  uint16_t caller_step_;
};

}  // namespace basecore
