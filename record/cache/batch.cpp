#include "record/cache/batch.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "platform/os/range_lock.h"
#include "record/cache/journal.h"
#include "record/cache/page_pool.h"
#include "record/lock/lock_table.h"
#include "record/page_cache.h"

namespace record {
namespace {

constexpr uint64_t batch_lock_offset = ~uint64_t{0};
constexpr size_t flush_threshold = 780;
// Waiting stations try every millisecond; a busy one leaves them this long to get their turn.
constexpr int32_t turn_gap_ms = 3;

uint32_t batch_ended = 0;  // under `batch_lock`

size_t dirty_count() {
  const std::scoped_lock guard(gbl().cache.cache_lock);
  return gbl().cache.dirty_keys.size();
}

void flush_dirty_keys() {
  cache_control& cache = gbl().cache;
  cache.cache_batch = batch_state::ending;
  cache.cache_writer_event.signal();
  while (dirty_count() != 0) basecore::wait_ms(1);
  cache.cache_batch = batch_state::open;
}

bool take_batch_lock() {
  const int32_t since_last = os::ms_since(batch_ended);
  if (since_last >= 0 && since_last < turn_gap_ms) basecore::wait_ms(turn_gap_ms);
  os::lock_result result;
  while ((result = os::lock_range(journal_file(), batch_lock_offset, 1)) ==
         os::lock_result::held_elsewhere) {
    basecore::wait_ms(1);
  }
  return result == os::lock_result::taken;
}

// The caller holds `batch_lock`.
void close_batch() {
  cache_control& cache = gbl().cache;
  if (cache.cache_batch != batch_state::none) {
    flush_dirty_keys();
    {
      const std::scoped_lock guard(cache.cache_lock);
      end_journal_batch();
    }
    os::unlock_range(journal_file(), batch_lock_offset, 1);
    batch_ended = os::ticks_ms();
    cache.cache_batch = batch_state::none;
  }
  cache.cache_flags.clear(cache_control::sole_writer | cache_control::deferred_unlock);
  release_pending_locks();
}

}  // namespace

bool open_batch() {
  cache_control& cache = gbl().cache;
  if (!cache.is_on()) return true;
  const std::scoped_lock guard(batch_lock);
  if (cache.cache_batch == batch_state::none) {
    if (!take_batch_lock()) return report(msg_flags::io_fault, "Can't lock the cache journal");
    const std::scoped_lock pages_guard(cache.cache_lock);
    if (!begin_journal_batch()) {
      os::unlock_range(journal_file(), batch_lock_offset, 1);
      return report(msg_flags::io_fault, "Can't open a batch in the cache journal");
    }
    cache.batch_opened = os::ticks_ms();
    cache.cache_batch = batch_state::open;
  }
  cache.last_write_time = os::ticks_ms();
  return true;
}

void defer_unlocks() {
  if (gbl().cache.is_on() && !is_sole_writer()) {
    gbl().cache.cache_flags.set(cache_control::deferred_unlock);
  }
}

void list_dirty_pages(std::span<const uint32_t> keys) {
  cache_control& cache = gbl().cache;
  std::unique_lock guard(cache.cache_lock);
  for (const uint32_t key : keys) {
    if (std::ranges::find(cache.dirty_keys, key) != cache.dirty_keys.end()) continue;
    cache.dirty_keys.push_back(key);
    if (cache.dirty_keys.size() < cache_control::max_dirty_keys) continue;
    guard.unlock();
    flush_dirty_keys();
    guard.lock();
  }
  const bool nearly_full = cache.dirty_keys.size() > flush_threshold;
  guard.unlock();
  if (nearly_full) flush_dirty_keys();
}

void enable_cache(os::handle journal) {
  const std::scoped_lock batch_guard(batch_lock);
  const std::scoped_lock pages_guard(gbl().cache.cache_lock);
  pages().drop_all();
  attach_journal(journal);
  gbl().cache.cache_mode = 1;
}

int setup_cache() {
  const std::scoped_lock guard(batch_lock);
  close_batch();
  gbl().cache.cache_mode = 0;
  release_pending_locks();  // those that other threads deferred meanwhile
  return 0;
}

void start_cache_batch() {
  const std::scoped_lock guard(batch_lock);
  if (gbl().cache.is_on() && open_batch()) gbl().cache.cache_flags.set(cache_control::sole_writer);
}

void end_cache_batch() {
  const std::scoped_lock guard(batch_lock);
  if (gbl().cache.is_on() && open_batch()) close_batch();
}

void end_implicit_cache_batch() {
  const std::scoped_lock guard(batch_lock);
  if (!is_sole_writer()) close_batch();
}

}  // namespace record
