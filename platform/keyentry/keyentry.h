// The state of the station's keyboard.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

namespace keyentry {

// The keys that break off a wait or a search.
enum class key { escape, f9, ctrl_break };

OMBRIX_EXPORT void ini_G_input();

// For the host: a key went down or came up.
OMBRIX_EXPORT void set_key_down(key which, bool down);
OMBRIX_EXPORT bool key_is_down(key which);

// `interrupt_requested` tells whether one of the keys went down since the calling task's last
// `interrupt_arm`.
OMBRIX_EXPORT void interrupt_arm();
OMBRIX_EXPORT bool interrupt_requested();

// The mouse cursor over the task's window, and the input mode of its next edit. The headless
// host has neither, so both only give notices.
enum class cursor_shape : int { arrow = 32512, ibeam = 32513, wait = 32514 };
OMBRIX_EXPORT void set_cursor(cursor_shape shape);

// The handle of a standard cursor shape, which stays the same for the whole run.
constexpr cursor_handle load_cursor(cursor_shape shape) {
  return static_cast<cursor_handle>(static_cast<uint32_t>(shape));
}
OMBRIX_EXPORT void input_mode(int mode);

// Discards what the calling task's user typed ahead, the keys in its queue included. Returns 0.
OMBRIX_EXPORT int flush_keys();

}  // namespace keyentry
