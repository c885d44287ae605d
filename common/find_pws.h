// How every exported entry point reaches the work space of its thread.
#pragma once

#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/trace.h"
#include "screen/task/work_space.h"

// The calling thread's work space; a thread that has none gets a root one. Null only when the
// thread table is full, which has been reported: the caller then fails without a message.
inline PWS* find_pws() {
  constexpr uint16_t routine_id = 650;
  basecore::trace_scope trace(routine_id);
  trace.step(2);
  PWS* pws = gbl().threads.find(os::thread_id());
  trace.step(3);
  if (!pws) pws = screen::CreatePWS(nullptr);
  trace.cell().pws.store(pws, std::memory_order_relaxed);
  return pws;
}

// Gives the calling task a zeroed block for a library. Returns the block when it was made now,
// null when the task had one already.
inline void* make_library_block(library_block block) {
  PWS* pws = find_pws();
  if (!pws || pws->lib_slots[block.position]) return nullptr;
  return pws->lib_slots[block.position] = pws->private_heap->allocate(block.size);
}
