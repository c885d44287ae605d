// What the runtime makes of a screen record: its prompt items, as text.
#pragma once

#include <optional>
#include <string>

#include "common/display_types.h"
#include "common/record_layout.h"

namespace dbtool {

// Builds the items of a copy of `screen_record` in the calling thread's task, in a window of
// `client` size when one is given (else without a window, so unscaled), and lists each item and
// the screen's totals.
std::string list_prompt_items(const buf_block* screen_record, std::optional<extent> client);

}  // namespace dbtool
