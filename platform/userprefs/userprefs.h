// Users' rights and settings.
#pragma once

#include "common/export.h"

namespace userprefs {

// A database is being closed: whatever was kept from it must go. So far nothing is.
OMBRIX_EXPORT void user_close(int db);

}  // namespace userprefs
