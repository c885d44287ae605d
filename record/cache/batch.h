// Batches: the turns that stations take at writing while the cache is on.
#pragma once

#include <cstdint>
#include <span>

#include "record/engine.h"

namespace record {

inline bool is_sole_writer() { return gbl().cache.cache_flags.has(cache_control::sole_writer); }

inline bool unlocks_are_deferred() {
  return gbl().cache.is_on() && gbl().cache.cache_flags.has(cache_control::deferred_unlock);
}

// Keeps the station's batch open. Every operation that writes holds one from start to end, so no
// other station, not even a sole writer, which heeds no locks, ever meets it half done.
class batch_pin {
 public:
  batch_pin() = default;
  ~batch_pin() { release(); }
  batch_pin(const batch_pin&) = delete;
  batch_pin& operator=(const batch_pin&) = delete;

  // With the cache on, waits for the station's turn: if `patient` until the user gives up, else for
  // as long as a few ordinary turns take. Afterwards the cache holds no page that another station
  // has changed.
  bool take(bool patient = true);
  void release();

 private:
  bool held_ = false;
};

// With the cache on, keeps byte ranges that are unlocked from now on until the batch ends.
void defer_unlocks();

// Lists changed pages for the cache writer. The caller holds a pin, but not `cache_lock`.
void list_dirty_pages(std::span<const uint32_t> keys);

// Ends the batch if the task has started it as the sole writer.
void end_batch_of(const PWS& task);

}  // namespace record
