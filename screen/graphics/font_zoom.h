// Fitting the font zoom to the window's scale.
#pragma once

#include "common/export.h"

namespace screen {

// Sets `font_zoom` to the largest zoom at which the sample date is narrower than it is at 100 %
// times the horizontal scale.
OMBRIX_EXPORT void font_adjust();

}  // namespace screen
