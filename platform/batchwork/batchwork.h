// The paths and names that batch work asks the system for, by code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/export.h"

namespace batchwork {

inline constexpr int path_company_database = 23;  // the current database's file
inline constexpr int path_user_name = 37;         // the user, as access lists name him

// The text for a code; empty for codes that are not known here.
OMBRIX_EXPORT std::string get_system_path(int code);

// Shows a text in the status line of batch work: long runs show what they are at.
OMBRIX_EXPORT void show_status(std::string_view text);

// The last text that the calling task showed there; empty when it showed none.
OMBRIX_EXPORT std::string last_status();

// Who hears every text shown, on the showing task's thread; an empty one stops it. For the host
// and the tests.
using status_observer = std::function<void(std::string_view text)>;
OMBRIX_EXPORT void observe_status(status_observer hear);

// A day number moved on by a date interval code: code 8 is 30 days. Another code is refused with a
// message naming it and gives 0 (no date).
inline constexpr int interval_thirty_days = 8;
inline constexpr uint16_t days_of_thirty_day_interval = 30;
OMBRIX_EXPORT uint16_t date_advance(int code, uint16_t day);

}  // namespace batchwork
