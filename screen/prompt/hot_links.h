// Hot links and drill-down links in prompt text: underlined under the mouse, followed on a click.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// The mouse is over an ordinary prompt at `line` with `event`: on a click with a link underlined
// the link is followed; then the line is scanned for links and the underline drawn or removed.
OMBRIX_EXPORT void hot_link_mouse(uint16_t target, uint16_t line, uint16_t event);

// The mouse is over no prompt: forget the link under it.
OMBRIX_EXPORT void clear_link_text();

}  // namespace screen
