// The tool tip of the line under the mouse.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "common/task_flags.h"

namespace screen {

// A tip waits to be raised at the place the mouse went to while the last one showed; the input
// step raises it with this exit, as the prompt's entries run for the hover there.
inline constexpr task_flag tip_pending{&PWS::flag_word_7, 0x10};
inline constexpr uint16_t tip_follows_exit = 29;

// Shows the tool tip of prompt `tooltip_prompt` at line `tooltip_line`: the text of field
// `tooltip_prompt` + 98 of the screen record at that line, which a DIRECTORY screen has the
// tool-tip library write first ("get_" + the parent's `directory_kind` + "_tooltip"). The text is
// shown as a note under the line until a key or click that ends it, which is kept in
// `mouse_event`; then the field is emptied. Prompts 2 to 5 have no tool tip: their fields 100 to
// 103 hold other things. A line without a tip only moves the highlight bar. Both words are 0
// afterwards, unless the mouse event that ended the tip lies on another prompt or line: then they
// name that place, `tip_pending` is set and `exit_code` is `tip_follows_exit`. Any other end stops
// the running list.
OMBRIX_EXPORT void tooltip();

}  // namespace screen
