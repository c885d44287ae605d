// Users' rights and settings.
//
// They are kept in a plain settings file, `settings_file_name`, beside the company database:
//
//   # a comment
//   HIDE DORMANT = Y          the installation's settings come first
//   [ANN]                     then a section per user (the station's user name, any case)
//   CUSTBOX_WAIT = Y
//   RIGHT 3,120 = 5           a right: group, program = the bits granted, in hexadecimal
//
// Keys are compared without regard to case; blanks around keys and values do not count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

namespace userprefs {

inline constexpr char settings_file_name[] = "SETTINGS.TXT";

// Setting scopes.
inline constexpr int installation_scope = 0;
inline constexpr int user_scope = -1;  // the user's own, else the installation's

// A database is being closed: whatever was kept from it must go. So far nothing is.
OMBRIX_EXPORT void user_close(int db);

// The value of a setting of the task's current database; empty when it is not set. `defaults`
// is kept for callers that pass a defaults record; none is read.
OMBRIX_EXPORT std::string user_setting(int defaults, int scope, std::string_view key);

// Whether the station's user holds the right `bit` of the program.
OMBRIX_EXPORT bool user_right(int group, int program, uint32_t bit);

}  // namespace userprefs
