// The user acting at the current prompt: the text is edited through the input library, and the
// result stored as the prompt's value.
#pragma once

#include <cstdint>

#include "common/export.h"

struct PWS;
struct field_request;

namespace screen {

// Sets `old_input` from the prompt's value at `cur_line`, lets `get_key` edit `input_text` until a
// key ends it (which sets `exit_code`, `last_key` and `data_changed`), stores the text as the value
// of the step's prompt and line when it changed or was new, and sets `lookup_result` to 1 when the
// data changed, else 0. Returns 1.
int run_input_step(PWS& pws, uint32_t flags);

// The field engine that the step asks for input: `keyentry::get_key`, or for tests one that
// stands in for it (null gives `get_key` back).
using input_engine = uint16_t (*)(field_request& request);
OMBRIX_EXPORT void set_input_engine(input_engine engine);

// Asks the engine set above for one input.
uint16_t ask_input_engine(field_request& request);

}  // namespace screen
