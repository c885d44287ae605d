// Changes to the thread table.
#pragma once

#include "common/pws.h"
#include "common/spin_lock.h"

namespace screen {

// The callers of these hold `GBL` `pws_list_lock`.

// Whether the calling thread has an entry or can get one. A refusal is reported once per thread.
bool ensure_room_for_thread();

// Removes the calling thread's entry and every entry of `pws`.
void remove_thread_entries(const PWS* pws);

}  // namespace screen
