// The prompt loop: runs a loaded screen from its start entries to its end entries.
#pragma once

#include "common/export.h"

namespace screen {

// Runs the calling task's screen (`screen_record`): the start entries, the first paint and the
// screen-start event, then prompt steps until the screen ends, then the end entries. Each step
// chooses the prompt, runs its arrival entries, lets the user act at it, runs the prompt's, the
// screen's and the global lists for the event, and acts on the exit code itself:
//
//   exit code   the loop's own action
//   6           ends the screen, unless the screen header allows escape (0x1)
//   11          deletes the current line in every column of the list, or in the prompt
//   12          inserts an empty line in every column; splits the line at the caret without list
//   14          with key 327 opens the Task prompt
//   16          joins the line with the next one (prompts without list)
//   21, 22      copies the line below itself (every column; the prompt alone)
//   23, 24      next and previous page, in page mode
//
// With `single_step` 1 it runs one step at `cur_prompt`, from its arrival entries on, and returns
// without the end entries; with 2 the start-up and one step. Nothing happens while the run is
// ending, without a screen, or once `screen_ending` is set.
OMBRIX_EXPORT void scrnexec();

// Shows another page; what `swap_page_3` does.
OMBRIX_EXPORT int swap_page(int page);

}  // namespace screen
