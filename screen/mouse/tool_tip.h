// The tool tip of the line under the mouse.
#pragma once

#include "common/export.h"

namespace screen {

// Shows the tool tip of prompt `tooltip_prompt` at line `tooltip_line`: the text of field
// `tooltip_prompt` + 98 of the screen record at that line, which a DIRECTORY screen has the
// tool-tip library write first ("get_" + the parent's `directory_kind` + "_tooltip"). The text is
// shown as a note under the line until a key or click that ends it, which is kept in
// `mouse_event`; then the field is emptied. Prompts 2 to 5 have no tool tip: their fields 100 to
// 103 hold other things. A line without a tip only moves the highlight bar. Both words are 0
// afterwards.
OMBRIX_EXPORT void tooltip();

}  // namespace screen
