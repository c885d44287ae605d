// The scale of a workstation, read over its serial port.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

namespace acctutil {

// A weight from the scale on the serial port that the station setting "SCALE PORT" names: one
// line such as "  12.50 LB" gives the weight "12.50" and the unit "L" (the unit word's first
// letter; empty when the scale names none). False, both emptied, when no port is set, it cannot
// be opened or it sends no weight within `scale_wait_ms`.
inline constexpr int scale_wait_ms = 1500;
OMBRIX_EXPORT bool read_scale(std::string* weight, std::string* unit);
// The weight and unit of one line as a scale sends it; false when it holds no weight.
OMBRIX_EXPORT bool parse_scale_line(std::string_view line, std::string* weight, std::string* unit);

}  // namespace acctutil
