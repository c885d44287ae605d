// The key queue of a task, through which another task or the host drives its screen. The task's
// own `get_key` takes the keys in the order they came. A child task starts with an empty queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/export.h"

struct PWS;

namespace keyentry {

struct input_event;

// Both return false, and queue nothing, when the queue has no room for all of it. A typed text
// takes only bytes that `is_typable`; it types them as they are, `*` included. A mouse event's code
// (see `is_mouse_event`) is queued as that event at the task's `mouse_x`, `mouse_y`: so a click
// that the screen took is put back to act again.
OMBRIX_EXPORT bool press_key(PWS& task, uint16_t code);
OMBRIX_EXPORT bool type_text(PWS& task, std::string_view text);
OMBRIX_EXPORT bool press_key(uint16_t code);  // into the calling task's queue
OMBRIX_EXPORT bool type_text(std::string_view text);

// Waits, in 1 ms steps, until the task has taken every queued key, its screen ends
// (`screen_ending` or `close_screen`) or `run_state` is not 0. Returns whether the queue is empty.
OMBRIX_EXPORT bool wait_input_done(PWS& task);

// For a station whose user types into the task's window: waits up to `ms` until the task has a
// queued entry, its screen ends or `run_state` is not 0; true when an entry waits.
OMBRIX_EXPORT bool wait_queued(PWS& task, uint32_t ms);
// The first queued entry, taken out as the input it gives `get_key`; nothing when none waits.
OMBRIX_EXPORT std::optional<input_event> take_queued_input(PWS& task);

// A move of the mouse that the task has not taken yet is dropped from the end of its queue, so
// that the move which follows it takes its place; true when one was.
OMBRIX_EXPORT bool drop_untaken_move(PWS& task);

// Makes a child task's block in `block`: an empty queue and input state of its own, and the
// parent's count of presses seen. Nothing else of the parent's block is read, since another
// thread may be queueing into it meanwhile.
OMBRIX_EXPORT void start_child_block(void* block, const void* parent);

}  // namespace keyentry
