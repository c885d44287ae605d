// Repainting a screen whose window changed size: the prompt items for the new client size, a new
// back buffer, the font zoom fitted again, the screen repainted, and the keys that tell the screen.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// The keys queued for the task after a resize: 480 always, 481 for a print preview on page 2.
inline constexpr uint16_t key_resized = 480;
inline constexpr uint16_t key_preview_resized = 481;

// `flags` (with 0x1 added) go to `prompt` for the repaint. Nothing but the clearing of its flag
// bits while a repaint runs, the function lists are stopped or a full paint runs, or when no full
// paint ends within 100 ms.
OMBRIX_EXPORT void resize_repaint(uint32_t flags);

}  // namespace screen
