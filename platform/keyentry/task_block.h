// The per-task block of keyentry: the interrupt mark and the task's key queue.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "common/lib_slots.h"
#include "common/pws.h"
#include "common/spin_lock.h"

namespace keyentry {

inline constexpr uint16_t queue_capacity = 1024;

// One queued entry: a key, or one byte of a typed text (which types even where the same code as a
// key would end the edit, as `*` does).
struct queued_key {
  uint16_t code;
  uint16_t typed;  // 1 for a byte of a typed text
};

struct task_block {
  uint32_t presses_seen;   // see `interrupt_arm`
  uint16_t empty_answers;  // the Esc answers in a row that found no input
  spin_lock queue_lock;    // guards what follows
  uint16_t queue_head, queue_count;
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

// The next queued entry, taken out of the queue; false when there is none.
bool take_queued(task_block& block, queued_key& taken);

}  // namespace keyentry
