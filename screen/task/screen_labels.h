// The prompt of a label code in the task's screen record.
#pragma once

#include <string_view>

struct PWS;

namespace screen {

// The number of the first prompt whose code (field 22) is `code`, compared trimmed and in upper
// case; 0 when the screen has none.
int prompt_of_label(const PWS& pws, std::string_view code);

}  // namespace screen
