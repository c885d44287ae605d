// Times of day as texts: minutes after midnight, read from what a clerk types and written on the
// 24-hour clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/export.h"

namespace text {

inline constexpr uint16_t minutes_per_day = 24 * 60;

// Reads "H:MM", "H.MM", "HMM" or "HHMM", or "H" alone, in any case and with blanks around it. A
// leading "P" or a trailing "P" ("PM") marks the afternoon: hours 1 to 11 gain 12; a trailing
// "A" ("AM") makes hour 12 midnight. The empty text is 0. None when the text is no time of day
// (hours above 23, minutes above 59, other characters).
OMBRIX_EXPORT std::optional<uint16_t> text_to_time(std::string_view text);

// "H:MM" on 24 hours: 990 gives "16:30", 480 "8:00". Values of a day or more wrap.
OMBRIX_EXPORT std::string time_to_text(uint16_t minutes);

}  // namespace text
