// The arrow buttons of drop-down list prompts.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Whether the mouse is on the arrow of `prompt`'s row `row`.
OMBRIX_EXPORT int touching_lbx_button(uint16_t prompt, uint16_t row);

// Paints the arrow of `prompt`'s row `row` pressed (1) or normal (0).
OMBRIX_EXPORT void paint_lbx_button(int pressed, uint16_t prompt, uint16_t row);

}  // namespace screen
