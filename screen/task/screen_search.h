// Finding a screen record across the open databases.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/database.h"
#include "common/export.h"

namespace screen {

struct screen_place {
  int db = 0;
  dma address = 0;
};

// The screen named `name` (trimmed, upper case, compared with the record's own field 1) in
// database `db`; none there when its db is 0.
screen_place find_by_name(std::string_view name, int db);

// The screen of this number in database `db`: the number index must find it exactly.
screen_place find_by_number(uint16_t number, int db);

// Whether some open database, from 1 up, has a screen of this name.
OMBRIX_EXPORT bool screen_exists(std::string_view name);

}  // namespace screen
