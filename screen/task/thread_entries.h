// Changes to the thread table.
#pragma once

#include "common/pws.h"
#include "common/spin_lock.h"

namespace screen {

// Guards `pws_list`, the links between work spaces and changes to the thread table. It is taken
// before `cleanup_lock`.
extern reentrant_spin_lock pws_list_lock;

// The callers of these hold `pws_list_lock`.

// Whether the calling thread has an entry or can get one. A refusal is reported once per thread.
bool ensure_room_for_thread();

// Removes the calling thread's entry and every entry of `pws`.
void remove_thread_entries(const PWS* pws);

}  // namespace screen
