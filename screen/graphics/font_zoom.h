// Fitting the font zoom to the window's scale.
#pragma once

#include "common/export.h"

struct PWS;

namespace screen {

// Sets `font_zoom` to the largest zoom at which the sample date is narrower than it is at 100 %
// times the horizontal scale.
OMBRIX_EXPORT void font_adjust();

// The same fit for a work space, as a resize makes it: `with_second_sample` also measures the
// sample with the measuring flag the first time.
void fit_font_zoom(PWS& pws, bool with_second_sample);

}  // namespace screen
