// The words of the print engine's block that tell how far its document is, and the waits that
// bring it to a stop before the printer's context is changed.
#pragma once

#include "common/pws.h"
#include "platform/printout/printout.h"

namespace printers::detail {

// The task's print block; null when the task has none (then no document is open).
printout::print_block* print_job(const PWS& pws);

// Ends the open document on the task's printer context, and marks it closed.
void end_document(PWS& pws, printout::print_block& job);

// One pass of the tests of `set_landscape`.
void quiet_job_once(PWS& pws);

// The loop of `reset_landscape`: until the engine is idle, the system is stopping, or the limit
// has passed (then with a message).
void quiet_job(PWS& pws);

}  // namespace printers::detail
