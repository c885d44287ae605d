// The pool of screen workers: every screen that is not run on the thread that starts it runs on a
// worker of the pool, one slot and one thread each, reused for the next screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/export.h"

struct buf_block;
struct PWS;

namespace screen {

// What a start hands to a worker: it goes into the chosen slot's own block.
struct screen_handover {
  buf_block* record = nullptr;  // the worker's screen becomes its owner
  std::string name;
  uint16_t flags = 0;  // of `screen`
  uint16_t start_flags = 0;
  uint16_t popup_style = 0;
};

// The caller's side of a start: hands the screen to an idle worker, or to a new one, waits (at most
// 99 ms) until the worker has taken it, then calls `release_start`. A modal start (0x80) then
// pumps the caller's messages until the screen has ended. False, with "Maximum number of screens
// already open" (0x30) and the record freed, when 100 workers are busy; false without a message
// during shut-down.
bool hand_over(PWS& caller, screen_handover handover, const std::function<void()>& release_start);

// The thread routine of a slot.
void screen_worker(int worker_slot);

// Activates the window of the work space that follows `pws` (a child, a later sibling, an
// ancestor, else `default_pws`) with command 206.
OMBRIX_EXPORT void next_active_pws(PWS* pws);

// Whether every worker is idle and no hand-over waits to be taken.
OMBRIX_EXPORT bool workers_idle();

// Shut-down: sets `run_state` 3, wakes the idle workers and waits up to `timeout_ms` until every
// worker has ended. Answers whether they all did. `run_state` stays 3.
OMBRIX_EXPORT bool end_workers(uint32_t timeout_ms);

}  // namespace screen
