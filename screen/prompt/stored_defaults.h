// The default values that a screen record keeps for its prompts in field 32.
#pragma once

#include <string_view>

#include "common/export.h"

namespace screen {

// With n 0, copies every default into the prompts of the screen's data record that are still
// empty, until the first text that is not a default ("[#..." or "..]..."); prompts with
// `no_default` and list boxes take none. Bracketed date expressions in the lines of a date prompt
// become eight-digit dates, or nothing when they name no date. With n above 0, stores prompt n's
// default whatever the prompt holds. Lines of a default are separated by 0xFE in the record and
// become occurrences in the data record. Changes only the data record; paints nothing.
OMBRIX_EXPORT void load_defaults(int n);

// Makes `text` the default of prompt n, in the screen record in memory, unless the prompt has
// `no_default`, already has a default, or the text is empty.
OMBRIX_EXPORT void store_defaults(int n, std::string_view text);

}  // namespace screen
