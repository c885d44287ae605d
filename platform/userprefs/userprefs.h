// Users' rights and settings.
#pragma once

#include "common/export.h"

namespace userprefs {

// A database is being closed: whatever was kept from it must go. So far nothing is.
OMBRIX_EXPORT void user_close(int db);

// printers: whether the user has the right `bit` of `program` in menu group `group`. Every user
// has every right until rights are kept.
OMBRIX_EXPORT bool user_right(int group, int program, int bit);

}  // namespace userprefs
