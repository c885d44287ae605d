// Selecting the task's pens and fonts into its device contexts. Until the graphics resources are
// in place these keep no objects and select nothing; callers already make their calls where the
// selection belongs.
#pragma once

#include <cstdint>

#include "common/display_types.h"

namespace screen {

// The pixel height of the chosen font; 0 when there is no device context.
uint16_t want_font(dc_handle dc, COLORREF colour, uint8_t selector, uint32_t style, uint16_t size,
                   int16_t metric_key);

// Forgets the selected pen, brush and font, so that the next requests select again.
void zap_current_pen();

// Resolves and loads the pictures that the task's prompts name.
void setup_bitmaps();

}  // namespace screen
