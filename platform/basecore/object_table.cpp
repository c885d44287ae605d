/*
 * Hands out blocks from a fixed table of entries, each with a heap data area followed by a guard
 * word that holds the entry's own address. Allocation takes an entry from a ring, sizes its data
 * and then marks it in use; freeing clears that mark first and returns the entry to the ring last.
 * The mutex covers the ring and its counts, while validity and ownership are read from atomics in
 * the entries.
 */
#include "platform/basecore/object_table.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include "common/find_pws.h"
#include "common/little_endian.h"

namespace basecore {
namespace {

using guard_word = uintptr_t;

// Entries are reused in the order they were freed, so a stale pointer stays invalid for as long
// as possible.
struct object_table {
  object_table() {
    for (size_t i = 0; i < object_table_size; ++i) free_ring[i] = &entries[i];
  }

  buf_block* take() {
    const std::scoped_lock guard(mutex);
    if (used == object_table_size) return nullptr;
    ++used;
    return free_ring[taken++ % object_table_size];
  }

  void give_back(buf_block* block) {
    const std::scoped_lock guard(mutex);
    // taken - used counts the blocks given back so far, which is the ring's write position. After
    // 3 takes the first return goes to slot 0 and the next to slot 1, and slot 0 comes up again
    // only after slots 3 to 9999.
    free_ring[(taken - used--) % object_table_size] = block;
  }

  std::array<buf_block, object_table_size> entries{};
  std::mutex mutex;
  std::array<buf_block*, object_table_size> free_ring;
  size_t taken = 0;  // since the process began
  size_t used = 0;
};

object_table& table() {
  // Never deleted, so blocks can still be freed while static objects are destroyed at exit.
  static auto* const instance = new object_table;
  return *instance;
}

bool resize(buf_block* block, size_t capacity) {
  // A free entry has null data, for which realloc allocates anew. On failure the old area, its
  // capacity and its guard stay as they were.
  void* const data = std::realloc(block->data, capacity + sizeof(guard_word));
  if (!data) return false;
  block->data = static_cast<uint8_t*>(data);
  block->capacity = capacity;
  store_le(block->data + capacity, reinterpret_cast<guard_word>(block));
  return true;
}

}  // namespace

buf_block* buf_alloc(size_t size) {
  PWS* const task = find_pws();
  buf_block* const block = task ? table().take() : nullptr;
  if (!block) return nullptr;
  if (!resize(block, size)) {
    table().give_back(block);
    return nullptr;
  }
  static_cast<buf_tags&>(*block) = {};
  block->significant_length.store(0, std::memory_order_relaxed);
  block->owner.store(task, std::memory_order_release);
  // Set last, so that a thread that sees the block in use also sees its owner and cleared tags.
  block->in_use.store(true, std::memory_order_release);
  return block;
}

void buf_free(buf_block* block) {
  // The exchange lets only one of two competing callers go on. From here the block is no longer
  // valid, though on_free still finds its data and owner.
  if (!buf_valid(block) || !block->in_use.exchange(false)) return;
  if (block->on_free) block->on_free(block);
  // Unlinking first keeps the twin from pointing at a freed entry; a twin that is not a reference
  // copy lives on.
  if (buf_block* const twin = block->twin) {
    twin->twin = nullptr;
    if (twin->kind & buf_block::reference_copy) buf_free(twin);
  }
  std::free(std::exchange(block->data, nullptr));
  buf_disown(block);
  table().give_back(block);
}

void buf_disown(buf_block* block) {
  PWS* const owner = block->owner.exchange(nullptr);
  if (owner && owner->read_buffer == block) owner->read_buffer = nullptr;
}

bool buf_grow(buf_block* block, size_t bytes) {
  return buf_valid(block) && resize(block, block->capacity + bytes);
}

bool buf_valid(const buf_block* block) {
  // Null or an address below the table wraps to a huge offset, so in_use is read only for a real
  // entry.
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(table().entries.data());
  return offset < sizeof table().entries && offset % sizeof(buf_block) == 0 && block->in_use;
}

bool buf_intact(const buf_block* block) {
  return buf_valid(block) &&
         load_le<guard_word>(block->data + block->capacity) == reinterpret_cast<guard_word>(block);
}

void buf_free_owned_by(const PWS* task) {
  for (buf_block& block : table().entries) {
    if (block.owner == task) buf_free(&block);
  }
}

size_t buf_count() {
  const std::scoped_lock guard(table().mutex);
  return table().used;
}

buf_block* object_op(int operation, buf_block* entry, int16_t a, int16_t b, int16_t c, int16_t d) {
  switch (operation) {
    case make_area:
      entry = buf_alloc(sizeof(screen_area));
      if (entry) new (entry->data) screen_area{a, b, c, d};
      return entry;
    case remove_area:
    case release_gdi_entry:
    case release_entry: buf_free(entry); return nullptr;
    case hand_over_entry:
      if (!buf_valid(entry)) return nullptr;
      entry->owner = find_pws();
      return entry;
    default: return nullptr;
  }
}

}  // namespace basecore
