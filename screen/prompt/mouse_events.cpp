/*
 * Answers each call with `mouse_result::nothing`, leaving both arguments untouched.
 */
#include "screen/prompt/mouse_events.h"

namespace screen {

int standard_mouse(uint16_t*, uint16_t*) { return mouse_result::nothing; }

}  // namespace screen
