// The mouse-over frames of prompts and buttons, and the hot picture under the mouse.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Draws or erases the mouse-over frame of a prompt (or its linked group) or a button (1000-1039).
OMBRIX_EXPORT void prompt_mouse_turnon(uint32_t flags, uint16_t prompt);

// Takes away the frames drawn for the prompt (or its linked group) as the current one while the
// mouse was elsewhere, when the cursor leaves it.
void take_mouse_frames(uint16_t prompt);

// Nonzero: frames the prompt under the mouse; 0: erases the hover frame and the pressed look.
OMBRIX_EXPORT void mouse_highlight(int on);

// Drops the hot picture; 1 when its prompt was not a rows-type prompt, else 0.
OMBRIX_EXPORT int unhot_bitmap();

}  // namespace screen
