// The seed edition's seasons and the quantity hook of the variety library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace glnget {

// The first day of the season of `day`: the latest "SEASON START" (MM/DD, 09/01 when the setting
// is unset or no such day) on or before it. Written into `season_start`; 0 for day 0.
OMBRIX_EXPORT void season_totals(uint16_t day, uint16_t* season_start, int unused);

// The variety library's hook on a typed quantity. It gives nothing the order uses: its outputs
// are left at 0 and each call is recorded.
OMBRIX_EXPORT void quantity_hook(int unused, uint16_t day, std::string_view typed, int64_t* first,
                                 int64_t* second, std::string_view extra);
// The calls of `quantity_hook` since the last look (day and text); for tests.
OMBRIX_EXPORT std::vector<std::string> take_quantity_hook_calls();

}  // namespace glnget
