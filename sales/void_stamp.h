// The void stamp of a voided document drawn over the screen.
#pragma once

#include <cstdint>

#include "common/pws.h"

namespace sales {

// Draws the stamp prompt through a memory context of this task's own over a copy of its back
// buffer, then copies the result into the window: two tasks never share a context while they
// draw. Nothing before the screen has a window.
void draw_stamp_in_memory(PWS& task, uint16_t stamp);

}  // namespace sales
