// Drawing one prompt's label text again, over what its label area shows.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Draws the label text of `prompt` (screen field 8) into its label area with the label style, cut
// to the area's width less 4; a text beginning with 0xFF is not drawn, an empty one is. The task's
// `paint_block` is put back afterwards.
OMBRIX_EXPORT void display_patch_text(uint16_t prompt);

}  // namespace screen
