// Plain and waiting byte-range locks, for callers that choose their own ranges.
#include <algorithm>

#include "platform/os/range_lock.h"
#include "record/cache/batch.h"
#include "record/lock/lock_table.h"
#include "record/locks.h"

namespace record {
namespace {

// Takes back a lock whose release is still pending.
bool take_back(const pending_unlock& wanted) {
  process_lock_table& table = gbl().lock_table;
  const std::scoped_lock guard(table.rec_lock_serial);
  const auto pending = std::ranges::find(table.pending_unlocks, wanted);
  if (pending == table.pending_unlocks.end()) return false;
  table.pending_unlocks.erase(pending);
  return true;
}

bool defer(const pending_unlock& unlock) {
  process_lock_table& table = gbl().lock_table;
  const std::scoped_lock guard(table.rec_lock_serial);
  if (!unlocks_are_deferred() || table.pending_unlocks.size() >= process_lock_table::capacity) {
    return false;
  }
  table.pending_unlocks.push_back(unlock);
  return true;
}

}  // namespace

bool lock(os::handle file, uint64_t offset, uint64_t length) {
  return is_sole_writer() || os::lock_range(file, offset, length) == os::lock_result::taken;
}

// A sole writer takes no ranges, but may give back one that it had before.
bool unlock(os::handle file, uint64_t offset, uint64_t length) {
  return os::unlock_range(file, offset, length) || is_sole_writer();
}

bool LockWait(os::handle file, int64_t key, uint64_t length, bool exclusive) {
  if (is_sole_writer() || take_back({file, key, length, find_pws()})) return true;
  os::lock_result result;
  while ((result = os::lock_range(file, ~key, length, exclusive)) ==
         os::lock_result::held_elsewhere) {
    wait_for_others(1);
  }
  defer_unlocks();
  return result == os::lock_result::taken;
}

bool UnlockWait(os::handle file, int64_t key, uint64_t length) {
  return defer({file, key, length, find_pws()}) || unlock(file, ~key, length);
}

}  // namespace record
