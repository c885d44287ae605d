// Users' rights and settings.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

struct buf_block;

namespace userprefs {

// A database is being closed: whatever was kept from it must go. So far nothing is.
OMBRIX_EXPORT void user_close(int db);

// printers: whether the user has the right `bit` of `program` in menu group `group`. Every user
// has every right until rights are kept.
OMBRIX_EXPORT bool user_right(int group, int program, int bit);

// printers: a setting of the installation (scope 0) or of the user, with the installation's as
// fallback (scope -1); empty when unset. Kept in the file "settings" of the data directory, a
// setting a line: "KEY=VALUE" for the installation, "USER:KEY=VALUE" for a user.
OMBRIX_EXPORT std::string user_setting(buf_block* defaults, int scope, std::string_view key);

}  // namespace userprefs
