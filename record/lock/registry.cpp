/*
 * Keeps the lock registries up to date and finds in them who holds a key. A refresh pass takes a
 * copy of the station's lock entries, groups those that are old enough by database, and rewrites
 * each such database's registry under a brief lock on that record. A lookup walks the same lines
 * from the front and takes no key lock of its own.
 */
#include "record/lock/registry.h"

#include <map>
#include <set>

#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/os/clock.h"
#include "record/lock/key_lock.h"
#include "record/records.h"
#include "record/store/buffers.h"

namespace record {
namespace {

constexpr int key_field = 1;  // number
constexpr int user_field = 1;
constexpr int stamp_field = 2;
constexpr int32_t announce_after_ms = 4000;
constexpr int64_t stale_after_minutes = 60;

void refresh(int db, const std::set<int64_t>& keys) {
  key_lock lock(db, lock_key::one_of_a_kind(lock_registry_record), hold_kind::brief, waiting::no);
  if (lock.result() != 1) return;  // someone else is at it; the next pass will do
  unique_buf owner(rcone(db, lock_registry_record));
  buf_block* const registry = owner.get();
  if (!registry) return;
  lock.hand_to(registry);

  const std::string& user = gbl().station.user_name;
  const int64_t now = minute_stamp(os::utc_now());
  // Counts down so that deleting a line does not move those still to be visited. With now at 1000,
  // another user's line stamped 940 stays and one stamped 939 goes. The user's own lines for these
  // keys go at any age, because they come back below with a new stamp; a line for a key that is
  // not in the set stays until it is stale.
  for (int line = field::fld_count_num(registry, key_field); line >= 1; --line) {
    const bool ours = keys.contains(field::fld_num(registry, key_field, line)) &&
                      field::fld_text(registry, user_field, line) == user;
    const int64_t stamp = basecore::text_to_int64(field::fld_text(registry, stamp_field, line));
    if (!ours && stamp >= now - stale_after_minutes) continue;
    field::fld_del_num(registry, key_field, line);
    field::fld_del(registry, user_field, line);
    field::fld_del(registry, stamp_field, line);
  }
  for (const int64_t key : keys) {
    if (!field::fld_ins(registry, user_field, 1, user) ||
        !field::fld_ins(registry, stamp_field, 1, std::to_string(now)) ||
        !field::fld_ins_num(registry, key_field, 1, key)) {
      // Leaves before rcwrt, so that a half-made set of lines is not written.
      return;
    }
  }
  rcwrt(db, registry);
}

}  // namespace

// Counts every full year as 365 days and adds the minutes since 1 January: the start of 2024 gives
// (2024 * 365 + 1) * 1440 = 1,063,815,840.
int64_t minute_stamp(std::chrono::sys_seconds time) {
  using namespace std::chrono;
  const year in_year = year_month_day(floor<days>(time)).year();
  const minutes since_new_year = floor<minutes>(time - sys_days(in_year / January / 1));
  return (days(static_cast<int>(in_year) * 365 + 1) + since_new_year).count();
}

void refresh_lock_registry() {
  PWS* const task = find_pws();
  if (!task) return;
  const std::scoped_lock guard(registry_lock);

  // The holder of a database lock is named in the System Defaults record instead. The engine's own
  // locks count too: a write that takes long keeps others waiting for its file's key.
  std::map<int, std::set<int64_t>> due;
  for (const lock_entry& entry : station_locks()) {
    if (os::ms_since(entry.created) >= announce_after_ms && entry.key != lock_key::database &&
        slot(entry.db).writable && !slot(entry.db).lost) {
      due[entry.db].insert(entry.key);
    }
  }
  const int dataset = task->dataset;
  for (const auto& [db, keys] : due) {
    dbselect::select_database(db);  // a missing registry is only made in the current database
    refresh(db, keys);
  }
  // The loop moved the task from database to database; this puts it back where it was.
  dbselect::select_database(dataset);
}

std::string lock_holder(int db, int64_t key) {
  const unique_buf registry = peek_one_of_a_kind(db, lock_registry_record);
  for (int line = 1; const auto held = field::fld_num_end(registry.get(), key_field, line);
       ++line) {
    if (held == key) return field::fld_text(registry.get(), user_field, line);
  }
  return {};
}

}  // namespace record
