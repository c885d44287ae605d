// Running a screen's lists outside the ordinary prompt step.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Runs the screen's list for `event` (as the exit code); 1 when the screen has no list, else what
// `run_screen_entries` answers. `exit_code` is put back afterwards.
OMBRIX_EXPORT int16_t scr_exec(uint16_t event);

// Run the idle entries (event 25) or the key-380 entries (event 50) of the prompt's, the screen's
// and the global list. A list that has nothing of that kind to run is not tried again until the
// next prompt step (or screen start): the answer counts the lists still to try, 0 when none is.
// The work-space words the lists may change are put back.
OMBRIX_EXPORT int16_t idlefunc();
OMBRIX_EXPORT int16_t keypress_when();

// Runs prompt `prompt`'s list at `line` from outside the prompt step (a click or a key on another
// prompt): its arrival entries, then its entries for the current exit code. Nothing when `mask`
// names bits the prompt lacks, or for a scroll bar (attribute bit 31). The cursor goes back where
// it was unless a handler moved it with `goto_prompt`. 1 when the prompt is not stopped at by the
// loop (attribute bit 14), else 0.
OMBRIX_EXPORT int16_t pmt_exec(uint16_t prompt, uint16_t line, uint64_t mask);

}  // namespace screen
