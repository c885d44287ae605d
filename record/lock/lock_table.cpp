#include "record/lock/lock_table.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/gbl.h"
#include "platform/basecore/wait.h"
#include "platform/os/clock.h"
#include "platform/os/range_lock.h"
#include "record/cache/batch.h"
#include "record/lock/screen_line.h"
#include "record/locks.h"

namespace record {
namespace {

process_lock_table& table() { return gbl().lock_table; }

uint64_t length_of(int64_t key) { return key == lock_key::database ? database_lock_length : 1; }

bool is_callers(const lock_hold& hold) { return hold.kind != hold_kind::brief; }
bool is_callers_entry(const lock_entry& entry) {
  return std::ranges::any_of(entry.holds, is_callers);
}

lock_entry* find_entry(int db, int64_t key) {
  for (lock_entry& entry : table().entries) {
    if (entry.key == key && entry.db == db) return &entry;
  }
  return nullptr;
}

int space_kept = 0;  // the scopes that keep the space key's range, under `rec_lock_serial`

// Unlocks and removes the entries that nobody holds; with `defer` only a database lock, which
// would keep out the station's own record locks. With `keep`, a kept space range stays.
bool unlock_idle_entries(bool defer, bool keep = true) {
  bool unlocked = true;
  std::erase_if(table().entries, [&](const lock_entry& entry) {
    if (!entry.holds.empty() || (defer && entry.key != lock_key::database)) return false;
    if (keep && space_kept > 0 && entry.key == lock_key::space) return false;
    if (!entry.ranged) return true;
    unlocked &=
        os::unlock_range(slot(entry.db).handle, lock_range_base + entry.key, length_of(entry.key));
    return true;
  });
  return unlocked;
}

// The tasks that wait for a key in this process hear of every hold that goes.
template <typename Predicate>
bool release_holds_if(Predicate doomed) {
  for (lock_entry& entry : table().entries) {
    if (std::erase_if(entry.holds, doomed) > 0 && entry.released) entry.released->announce();
  }
  defer_unlocks();
  return unlock_idle_entries(unlocks_are_deferred());
}

// Tasks do not share the database lock. And a task that begins an operation does not join another's
// brief lock: with their holds overlapping, the range would never come free for other stations. One
// in the middle of an operation must.
bool must_queue(const lock_request& request, const lock_entry& entry) {
  if (request.key == lock_key::database) return entry.holds.front().task != &request.task;
  if (request.kind != hold_kind::brief || is_callers_entry(entry)) return false;
  return std::ranges::none_of(table().entries, [&](const lock_entry& other) {
    return std::ranges::any_of(other.holds, [&](const lock_hold& hold) {
      return hold.task == &request.task && !is_callers(hold);
    });
  });
}

// Whether tasks other than the caller hold the entry for their callers. Then whether the caller may
// join them depends on the links between work spaces: it is decided again under those links.
bool held_by_other_tasks(const lock_request& request, const lock_entry& entry) {
  if (request.kind == hold_kind::brief || request.key == lock_key::database) return false;
  return std::ranges::any_of(entry.holds, [&](const lock_hold& hold) {
    return is_callers(hold) && hold.task != &request.task;
  });
}

// Under `GBL` `pws_list_lock`.
bool lets_in(const lock_entry& entry, const PWS& task) {
  return std::ranges::all_of(entry.holds, [&](const lock_hold& hold) {
    return !is_callers(hold) || shares_locks_with(task, *hold.task);
  });
}

lock_attempt held_here(lock_entry& entry) {
  if (!entry.released) entry.released = std::make_shared<os::change_signal>();
  return {attempt_outcome::held_here, 0, 0, entry.released, entry.released->count()};
}

// Locks the key's byte range. Nothing when it is taken, else why not.
std::optional<lock_attempt> take_range(const lock_request& request) {
  switch (os::lock_range(slot(request.db).handle, lock_range_base + request.key,
                         length_of(request.key))) {
    case os::lock_result::taken: return std::nullopt;
    case os::lock_result::held_elsewhere: return lock_attempt{attempt_outcome::contended};
    case os::lock_result::failed: break;
  }
  return lock_attempt{attempt_outcome::failed};
}

bool is_full() {
  if (table().entries.size() < process_lock_table::capacity) return false;
  unlock_idle_entries(false);
  return std::ranges::count_if(table().entries, is_callers_entry) >=
         static_cast<ptrdiff_t>(process_lock_table::capacity);
}

// Under `rec_lock_serial`. Nothing when the links between work spaces decide, and `links_held`
// is false.
std::optional<lock_attempt> hold_in_table(const lock_request& request, bool links_held) {
  const auto& [task, db, key, kind, with_range] = request;
  if (key == lock_key::database) unlock_idle_entries(false, false);

  lock_entry* entry = find_entry(db, key);
  if (kind != hold_kind::brief && !(entry && is_callers_entry(*entry))) {
    if (is_full()) return lock_attempt{attempt_outcome::table_full};
    entry = find_entry(db, key);  // making room may have moved it
  }
  if (!entry) {
    if (std::optional<lock_attempt> refused = with_range ? take_range(request) : std::nullopt) {
      return refused;
    }
    entry = &table().entries.emplace_back(lock_entry{db, key, os::ticks_ms()});
    entry->ranged = with_range;
  } else if (entry->holds.empty()) {
    // Its release was pending; the range, if any, is still locked.
    lock_entry pending = std::move(*entry);
    *entry = {db, key, os::ticks_ms()};
    entry->ranged = pending.ranged;
    entry->released = std::move(pending.released);
  } else if (must_queue(request, *entry)) {
    return lock_attempt{attempt_outcome::contended};
  } else if (held_by_other_tasks(request, *entry)) {
    if (!links_held) return std::nullopt;
    if (!lets_in(*entry, task)) return held_here(*entry);
  }
  if (with_range && !entry->ranged) {  // taken while this station was the sole writer
    if (std::optional<lock_attempt> refused = take_range(request)) return refused;
    entry->ranged = true;
  }

  // A caller is not told of the engine's holds: they say nothing about the record.
  const int count = 1 + std::ranges::count_if(entry->holds, [&](const lock_hold& hold) {
                      return kind == hold_kind::brief || is_callers(hold);
                    });
  if (count > 1 && kind != hold_kind::brief && !has_flag(task, no_taken_again_mark)) {
    entry->taken_again = true;
  }
  entry->holds.push_back({++table().last_ticket, &task, kind});
  return lock_attempt{attempt_outcome::granted, count, table().last_ticket};
}

}  // namespace

// The links come before the table: the clean-up frees work spaces under them, and gives back
// their holds on the way.
lock_attempt try_hold(const lock_request& request) {
  {
    const std::scoped_lock guard(table().rec_lock_serial);
    if (std::optional<lock_attempt> decided = hold_in_table(request, false)) return *decided;
  }
  const std::scoped_lock links(gbl().pws_list_lock);
  const std::scoped_lock guard(table().rec_lock_serial);
  return *hold_in_table(request, true);
}

void release_hold(uint64_t ticket) {
  if (ticket == 0) return;
  const std::scoped_lock guard(table().rec_lock_serial);
  release_holds_if([&](const lock_hold& hold) { return hold.ticket == ticket; });
}

namespace {

// Under `rec_lock_serial`. Nothing when only other tasks hold the key for their callers, and
// `links_held` is false.
std::optional<release_outcome> release_in_table(const PWS& task, int db, int64_t key,
                                                bool links_held) {
  const lock_entry* entry = find_entry(db, key);
  if (!entry) return release_outcome::absent;
  if (!is_callers_entry(*entry)) return release_outcome::held_by_others;

  const bool own = std::ranges::any_of(
      entry->holds, [&](const lock_hold& hold) { return is_callers(hold) && hold.task == &task; });
  if (!own && !links_held) return std::nullopt;
  // Without a hold of its own the caller gives back one of its line's. Another screen's hold is
  // not its to give back: that would let a third task in.
  const lock_hold* chosen = nullptr;
  for (const lock_hold& hold : entry->holds) {
    if (!is_callers(hold)) continue;
    if (own ? hold.task != &task : !shares_locks_with(task, *hold.task)) continue;
    if (!chosen || (hold.kind == hold_kind::counted && chosen->kind != hold_kind::counted)) {
      chosen = &hold;
    }
  }
  if (!chosen) return release_outcome::held_by_others;
  const uint64_t ticket = chosen->ticket;
  return release_holds_if([&](const lock_hold& hold) { return hold.ticket == ticket; })
             ? release_outcome::released
             : release_outcome::unlock_failed;
}

}  // namespace

release_outcome release_count(const PWS& task, int db, int64_t key) {
  {
    const std::scoped_lock guard(table().rec_lock_serial);
    if (std::optional<release_outcome> done = release_in_table(task, db, key, false)) return *done;
  }
  const std::scoped_lock links(gbl().pws_list_lock);
  const std::scoped_lock guard(table().rec_lock_serial);
  return *release_in_table(task, db, key, true);
}

void release_holds_of(const PWS& task) {
  const std::scoped_lock guard(table().rec_lock_serial);
  release_holds_if([&](const lock_hold& hold) { return hold.task == &task; });
}

space_range_kept::space_range_kept() {
  const std::scoped_lock guard(table().rec_lock_serial);
  ++space_kept;
}

space_range_kept::~space_range_kept() {
  const std::scoped_lock guard(table().rec_lock_serial);
  if (--space_kept == 0) unlock_idle_entries(unlocks_are_deferred());
}

void give_up_kept_ranges() {
  const std::scoped_lock guard(table().rec_lock_serial);
  unlock_idle_entries(unlocks_are_deferred(), false);
}

void wait_for_others(uint32_t ms) {
  give_up_kept_ranges();
  basecore::wait_ms(ms);
}

void release_pending_locks() {
  const std::scoped_lock guard(table().rec_lock_serial);
  unlock_idle_entries(false);
  for (const pending_unlock& pending : std::exchange(table().pending_unlocks, {})) {
    os::unlock_range(pending.file, ~pending.key, pending.length);
  }
}

void forget_locks_of(int db) {
  const std::scoped_lock guard(table().rec_lock_serial);
  std::erase_if(table().entries, [&](const lock_entry& entry) { return entry.db == db; });
  std::erase_if(table().pending_unlocks,
                [&](const pending_unlock& pending) { return pending.file == slot(db).handle; });
}

bool holds_key(const PWS& task, int db, int64_t key) {
  const std::scoped_lock guard(table().rec_lock_serial);
  const lock_entry* entry = find_entry(db, key);
  return entry && std::ranges::count(entry->holds, &task, &lock_hold::task) > 0;
}

std::vector<lock_entry> callers_locks() {
  const std::scoped_lock guard(table().rec_lock_serial);
  std::vector<lock_entry> entries;
  std::ranges::copy_if(table().entries, std::back_inserter(entries), is_callers_entry);
  for (lock_entry& entry : entries) std::erase_if(entry.holds, std::not_fn(is_callers));
  return entries;
}

std::vector<lock_entry> station_locks() {
  const std::scoped_lock guard(table().rec_lock_serial);
  std::vector<lock_entry> entries;
  std::ranges::copy_if(table().entries, std::back_inserter(entries),
                       [](const lock_entry& entry) { return !entry.holds.empty(); });
  return entries;
}

}  // namespace record
