// The pieces that the look-ups share: the maintenance screen of an add offer, and the wait for
// the pick-list window's choice.
#pragma once

#include <cstdint>

#include "common/record_layout.h"

struct PWS;
struct pick_list_definition;

namespace get {

// Runs the maintenance screen of a new record for the task, with `lookup_code` 2, keeping the
// task's exit code and hand-over texts. Returns the record that the screen filed, 0 when none.
dma run_add_screen(PWS& opener, const char* name);

// Tells the window that the filling is over, waits for its choice, and clears `pick_state`.
// Returns the value of the entry chosen, 0 for none; a task that is being stopped takes none.
int64_t await_choice(pick_list_definition& list);

}  // namespace get
