// Batches: the turns that stations take at writing while the cache is on.
#pragma once

#include <cstdint>
#include <span>

#include "record/engine.h"

namespace record {

// Held from opening a batch for a write until its pages are listed, so that no thread ends the
// batch in between.
inline reentrant_spin_lock batch_lock;

inline bool is_sole_writer() { return gbl().cache.cache_flags.has(cache_control::sole_writer); }
inline bool unlocks_are_deferred() {
  return gbl().cache.is_on() && gbl().cache.cache_flags.has(cache_control::deferred_unlock);
}

// With the cache on, waits for the station's turn unless it has it already. Afterwards the cache
// holds no page that another station has changed.
bool open_batch();

// With the cache on, keeps byte ranges that are unlocked from now on until the batch ends.
void defer_unlocks();

// Lists changed pages for the cache writer. The caller holds `batch_lock` but not `cache_lock`.
void list_dirty_pages(std::span<const uint32_t> keys);

}  // namespace record
