// The lock registry: one-of-a-kind record 1, in which the stations say who holds which lock.
//
// Line i is occurrence i of three fields: number field 1 the key, text field 1 the user's name,
// text field 2 the minute stamp of the last refresh. New lines go in front. A line more than 60
// minutes old is removed by the next refresh of any station.
#pragma once

#include <string>

#include "common/spin_lock.h"

namespace record {

// Held for a refresh, and for closing a database.
inline reentrant_spin_lock registry_lock;

// Starts the thread that refreshes the registry every 4 seconds, unless it runs already.
void start_keep_alive();

// The user in the newest line for the key; empty without one.
std::string lock_holder(int db, int64_t key);

}  // namespace record
