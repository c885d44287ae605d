/*
 * Gives each thread a trace cell of its own and lists it in the global block's slots, under their
 * lock, until the thread ends or asks for its release. A thread that finds no free slot still
 * traces, but is not listed.
 */
#include "platform/basecore/trace.h"

#include <algorithm>
#include <mutex>

#include "common/gbl.h"

namespace basecore {
namespace {

void replace_slot(trace_cell* from, trace_cell* to) {
  const std::scoped_lock guard(gbl().trace_slots_lock);
  const auto slot = std::ranges::find(gbl().trace_cell_slots, from);
  if (slot != gbl().trace_cell_slots.end()) *slot = to;
}

struct slot_registration {
  explicit slot_registration(trace_cell* cell) : cell(cell) { replace_slot(nullptr, cell); }
  ~slot_registration() { replace_slot(cell, nullptr); }
  trace_cell* cell;
};

}  // namespace

trace_cell& own_trace_cell() {
  // The cell itself has no destructor, so code that runs while the thread ends can still trace.
  thread_local trace_cell cell;
  thread_local const slot_registration registration(&cell);
  return cell;
}

void release_trace_slot() { replace_slot(&own_trace_cell(), nullptr); }

trace_cell* trace_enter(uint16_t routine_id) {
  trace_cell& cell = own_trace_cell();
  const int level = cell.depth / 2;
  // Depth counts in twos: 4 means level 2. Past the last level nothing is stored, yet depth still
  // rises, because `trace_scope` always takes 2 off again.
  if (level < trace_cell::max_levels) cell.stack[level] = {routine_id, cell.step};
  cell.depth += 2;
  return &cell;
}

}  // namespace basecore
