// Where the cursor goes before each prompt step.
#pragma once

#include <cstdint>
#include <vector>

#include "common/export.h"

struct PWS;

namespace screen {

// Sets `cur_prompt` and `cur_line` from the exit code of the last step, a position that a handler
// or the mouse set (`goto_prompt`, `prev_prompt`), the linked groups, multi-line prompts and pages.
// May set `moved_flag`, or `close_screen` when no prompt can be stopped at. When the prompt
// changes, the old position goes into `former_prompt` and `former_line`. Paints the whole screen
// first when `paint_before_move` asks for it.
OMBRIX_EXPORT void choose_next_prompt(PWS& pws);

// The prompt whose value area lies nearest above (`down` false) or below the cursor's row; sets
// `cur_line` to the row to go to. The current prompt when there is none.
OMBRIX_EXPORT uint16_t nearest_above_below(PWS& pws, bool down);

// The same to the left (`right` false) or the right.
OMBRIX_EXPORT uint16_t nearest_left_right(PWS& pws, bool right);

// The members of prompt p's linked group in prompt order; empty when it has no group. A group
// counts when the prompt after its leader, passing over scroll bars, belongs to it too.
OMBRIX_EXPORT std::vector<uint16_t> group_of(const PWS& pws, uint16_t p);

}  // namespace screen
