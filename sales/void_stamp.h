// The void stamp of a voided document, drawn through a memory context of the task's own over a
// copy of its back buffer and then copied into the window: two tasks never share a context while
// they draw.
#pragma once

#include <cstdint>

#include "common/pws.h"

namespace sales {

void draw_stamp_in_memory(PWS& task, uint16_t stamp_prompt);

}  // namespace sales
