// A module's work block in the task's library slot: plain data, made zeroed on the task's private
// heap the first time the module asks for it, and found there afterwards.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "common/pws.h"
#include "platform/os/heap.h"

namespace sales {

template <class Block>
Block* task_block(PWS& task, size_t place) {
  return static_cast<Block*>(task.lib_slots[place]);
}

// The block, made when the task has none; `made` (when given) tells whether it was made now. Null
// when the task has no private heap or the heap is full.
template <class Block>
Block* make_task_block(PWS& task, size_t place, bool* made) {
  static_assert(std::is_trivially_copyable_v<Block>, "the block is plain data, made zeroed");
  if (made) *made = false;
  if (Block* block = task_block<Block>(task, place)) return block;
  if (!task.private_heap) return nullptr;
  void* const memory = task.private_heap->allocate(sizeof(Block));
  if (!memory) return nullptr;
  auto* const block = new (memory) Block{};
  task.lib_slots[place] = block;
  if (made) *made = true;
  return block;
}

}  // namespace sales
