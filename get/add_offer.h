// The add offer's maintenance screen, shared by the name and account look-ups.
#pragma once

#include "common/export.h"
#include "common/record_layout.h"

struct PWS;

namespace get {

// Runs the maintenance screen `name` for a new record (`lookup_code` 2), modally in a child task
// on a thread of its own, so that it leaves the opener's screen as it is. The opener's hand-over
// texts and exit code are kept around it, `opener_prompt` names the current prompt and line, and
// `handover_record` starts at 0. Afterwards `goto_prompt` is set and `lookup_result` and
// `lookup_code` are 0. Returns the record the screen handed back, 0 for none.
dma run_add_screen(PWS& opener, const char* name);

// Runs the screen of that name in a child task of the opener, and returns when it has closed.
OMBRIX_EXPORT void run_in_child(PWS& opener, const char* name);

// The same with the task marked as adding a record while the screen runs (`adding_record`), its
// value-changed mark cleared, and its data marked changed afterwards.
dma run_marked_add_screen(PWS& opener, const char* name);

}  // namespace get
