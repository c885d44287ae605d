// The per-task block of keyentry: the interrupt mark, the task's key queue and the input state of
// the task's window.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "common/export.h"
#include "common/lib_slots.h"
#include "common/pws.h"
#include "common/spin_lock.h"
#include "platform/keyentry/mouse_input.h"

namespace keyentry {

inline constexpr uint16_t queue_capacity = 640;

// What a queued entry is.
enum class entry_kind : uint8_t {
  key,    // a key code
  typed,  // one byte of a typed text (which types even where the same code as a key would end
          // the edit, as `*` does)
  mouse,  // a mouse event at `x`, `y`
};

inline constexpr uint8_t entry_double_click = 0x1;  // `flags` of a mouse press

struct queued_key {
  uint16_t code;
  entry_kind kind;
  uint8_t flags;
  int16_t x, y;  // a mouse event: where the cursor was
};
static_assert(sizeof(queued_key) == 8);

// The window's mouse and Shift state, and what the gesture entry remembers of the last left press.
struct window_state {
  input_state now;
  int16_t press_x, press_y;  // of the last left press
  uint32_t press_ms;
  uint8_t held_sent;         // the press was reported held (507)
  uint8_t click_open;        // the last left press may still become the first of a double click
};

struct task_block {
  uint32_t presses_seen;   // see `interrupt_arm`
  uint16_t empty_answers;  // the Esc answers in a row that found no input
  spin_lock queue_lock;    // guards what follows
  uint16_t queue_head, queue_count;
  window_state window;
  std::array<queued_key, queue_capacity> queue;
};
static_assert(sizeof(task_block) <= lib_slot::keyentry.size);

// The block of a task; null before `ini_G_input` made it.
inline task_block* block_of(PWS& task) {
  return static_cast<task_block*>(task.lib_slots[lib_slot::keyentry.position]);
}

// Makes the block of a task in `memory`, which the heap gave zeroed, with an empty queue.
inline task_block* start_block(void* memory, uint32_t presses_seen) {
  task_block* const block = new (memory) task_block{};
  block->presses_seen = presses_seen;
  return block;
}

// Puts the entries at the end of the queue, all or none; the caller holds `queue_lock`.
inline bool push_locked(task_block& block, const queued_key* entries, size_t count) {
  if (count > size_t{queue_capacity} - block.queue_count) return false;
  for (size_t i = 0; i < count; ++i) {
    block.queue[(block.queue_head + block.queue_count) % queue_capacity] = entries[i];
    ++block.queue_count;
  }
  return true;
}

// The next queued entry, taken out of the queue; false when there is none.
OMBRIX_EXPORT bool take_queued(task_block& block, queued_key& taken);

}  // namespace keyentry
