// The site's modifications of a screen, applied to the work space's copy of its record before the
// prompt loop runs.
#pragma once

#include <string_view>

#include "common/export.h"

namespace screen {

// Applies the modification record kept under the screen's `name`. For now a stand-in that changes
// nothing: sites have no modification records yet.
OMBRIX_EXPORT void load_screen_mods(std::string_view name);

}  // namespace screen
