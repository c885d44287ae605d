// The print preview of the headless host: a refresh is only counted, so that a test sees it.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace printout {

// Draws the preview again after its window changed; `mode` 1 keeps the page shown.
OMBRIX_EXPORT void preview_refresh(int mode);

// The refreshes since the last time.
OMBRIX_EXPORT int take_preview_refreshes();

}  // namespace printout
