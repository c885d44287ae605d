// Repainting what a message or a small window covered.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Repaints every shown prompt whose value or label area meets the window rectangle (edges
// inclusive): plain on line 1, except that the current prompt, `msg_keep_prompt` and the other
// columns of the current prompt's linked group get their highlight back. `paint_block`,
// `cur_prompt` and `cur_line` are put back.
OMBRIX_EXPORT void paint_under_msg(int32_t top, int32_t bottom, int32_t left, int32_t right);

}  // namespace screen
