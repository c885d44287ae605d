// The process's lock table, and the byte ranges behind its entries. No range is held for a key
// that the table does not know. Nothing here waits or shows a message.
#pragma once

#include <memory>
#include <vector>

#include "record/engine.h"

namespace record {

struct lock_request {
  PWS& task;
  int db;
  int64_t key;
  hold_kind kind;
  bool with_range = true;  // false: the table keeps the tasks apart, and no byte range is locked
};

enum class attempt_outcome {
  granted,
  contended,  // another station holds the key
  held_here,  // a task of this station outside the caller's line holds it
  no_turn,
  table_full,
  failed,
};

struct lock_attempt {
  attempt_outcome outcome;
  int count = 0;
  uint64_t ticket = 0;
  // With `held_here`: what to wait on, and its count at the attempt.
  std::shared_ptr<os::change_signal> released = {};
  uint64_t releases_seen = 0;
};

// A caller's hold is granted when the process does not hold the key yet and gets its range, or
// when every other task that holds it for its caller shares locks with this one
// (`shares_locks_with`). The engine's brief holds keep their own rule (`must_queue`), and so does
// the database lock.
lock_attempt try_hold(const lock_request& request);

// Does nothing when the hold is gone already.
void release_hold(uint64_t ticket);

// `held_by_others`: only the engine, or tasks outside the caller's line, hold the key.
enum class release_outcome { released, absent, held_by_others, unlock_failed };

// Gives back one count of a key: one of the task's own if it has any, else one of its line's.
release_outcome release_count(const PWS& task, int db, int64_t key);

// Gives back every hold of the task.
void release_holds_of(const PWS& task);

// Unlocks the ranges that were kept until the end of the cache batch.
void release_pending_locks();

// The database is being closed, which ends its ranges.
void forget_locks_of(int db);

bool holds_key(const PWS& task, int db, int64_t key);

// While one lives, the byte range of the space key stays locked when its last hold goes, so that
// all the allocations of one write take it from the kernel once; the last one to end unlocks it.
// A station that needs space meanwhile waits only as long as the write takes: whoever is about to
// wait for another station gives the range up first (`give_up_kept_ranges`), so no two stations
// can wait for each other through it.
class space_range_kept {
 public:
  space_range_kept();
  ~space_range_kept();
  space_range_kept(const space_range_kept&) = delete;
  space_range_kept& operator=(const space_range_kept&) = delete;
};

// Unlocks a kept range that no task holds. Called before every wait for another station.
void give_up_kept_ranges();

// Waits `ms` milliseconds for another station, after giving up the kept ranges.
void wait_for_others(uint32_t ms);

// A copy of the entries that callers of the engine hold, without the engine's own holds.
std::vector<lock_entry> callers_locks();

// A copy of all entries, the engine's own holds included.
std::vector<lock_entry> station_locks();

}  // namespace record
