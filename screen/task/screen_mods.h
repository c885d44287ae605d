// A site's changes to the screens it was given, applied to the task's copy of a screen record.
#pragma once

#include <string_view>

#include "common/export.h"

namespace screen {

// Applies the screen-modification record of the task's own database that has the screen's name
// (kind 0x1000 in the screen-name index) to the task's `screen_record`: attribute bits set and
// cleared, texts, positions and sizes replaced. The stored screen record is never changed. No
// record, one of another name, or a failed read leave the screen as it is.
OMBRIX_EXPORT void load_screen_mods(std::string_view name);

}  // namespace screen
