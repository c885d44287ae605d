// The arrow buttons of drop-down list prompts, and the list of an automatic list prompt.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

struct PWS;

namespace screen {

// Whether the mouse is on the arrow of `prompt`'s row `row`, bounds included. 0 for a prompt
// whose value area has no margin wide enough for an arrow.
OMBRIX_EXPORT int touching_lbx_button(uint16_t prompt, uint16_t row);

// Paints the arrow of `prompt`'s row `row` pressed (1) or normal (0).
OMBRIX_EXPORT void paint_lbx_button(int pressed, uint16_t prompt, uint16_t row);

// Opens the choice list of the current prompt when it is an automatic list prompt and the left
// button is up (or the prompt is rows-type); else drops the loop's mark and `lbx_prompt`.
OMBRIX_EXPORT void auto_list_box();

// The arrow's rectangle of a row, window pixels; false when the prompt has no arrow.
bool arrow_rectangle(PWS& pws, uint16_t prompt, uint16_t row, rectangle& out);

}  // namespace screen
