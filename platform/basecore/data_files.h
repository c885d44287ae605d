// The databases that are open, for the runtime's searches across them.
#pragma once

#include <string_view>

#include "common/export.h"

namespace basecore {

// Without a name: the first open database at slot `n` or after it, 0 when there is none. With a
// name: opens that database and answers its slot, 0 after the engine's message. `max` is not used.
OMBRIX_EXPORT int data_file_at(std::string_view name, int n, int max);

}  // namespace basecore
