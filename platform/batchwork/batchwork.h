// The paths and names that batch work asks the system for, by code.
#pragma once

#include <string>

#include "common/export.h"

namespace batchwork {

inline constexpr int path_company_database = 23;  // the current database's file
inline constexpr int path_user_name = 37;         // the user, as access lists name him

// The text for a code; empty for codes that are not known here.
OMBRIX_EXPORT std::string get_system_path(int code);

}  // namespace batchwork
