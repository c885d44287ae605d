// The exclusive lock on a whole database.
#include "record/lock/database_lock.h"

#include "platform/field/field.h"
#include "record/lock/key_lock.h"
#include "record/records.h"

namespace record {
namespace {

constexpr int main_database = 1;

// Only database 1 names its holder; a lock on another database leaves no name. Empty strings
// remove the name.
void name_holder(PWS& task, int db, std::string_view holder, std::string_view reason) {
  if (db != main_database) return;
  const flag_scope kept(task, lock_new_record, has_flag(task, lock_new_record));
  const unique_buf defaults(rconel(db, defaults_record));
  if (!defaults) return;
  field::fld_put(defaults.get(), settings_field, lock_holder_setting, holder);
  field::fld_put(defaults.get(), settings_field, lock_reason_setting, reason);
  rcwrt(db, defaults.get());
}

std::vector<int> databases_locked_by(const PWS& task) {
  std::vector<int> databases;
  for (const lock_entry& entry : callers_locks()) {
    // `callers_locks` returns only entries with a caller's hold, so `front` exists; tasks do not
    // share a database lock, so it speaks for the whole entry.
    if (entry.key == lock_key::database && entry.holds.front().task == &task) {
      databases.push_back(entry.db);
    }
  }
  return databases;
}

}  // namespace

int lock_database(int db, std::string_view reason) {
  PWS* const task = find_pws();
  db = or_current(db);
  if (!task || rcdlok(db, lock_key::database) <= 0) return 1;
  // Set before the name is written: with the flag and the key both held, that write needs no
  // record lock of its own.
  set_flag(*task, holds_database_lock);
  name_holder(*task, db, gbl().station.user_name, reason);
  return 0;
}

// The holder's name goes while the lock is still held: afterwards it may be the next holder's.
void unlock_database(int db) {
  PWS* const task = find_pws();
  if (!task || !clear_flag(*task, holds_database_lock)) return;
  db = or_current(db);
  {
    // The test above cleared the flag; it is set again so that the last write and the unlocking
    // still count as the holder's.
    const flag_scope still_held(*task, holds_database_lock);
    const flag_scope any_file(*task, library_writes_allowed);
    // A sole writer holds the database without an entry in the table.
    if (holds_key(*task, db, lock_key::database) || databases_locked_by(*task).empty()) {
      name_holder(*task, db, "", "");
      rcdunlok(db, lock_key::database);
    }
  }
  // One flag serves all databases: with 1 and 2 locked, unlocking 2 leaves it set. This waits for
  // the scope above to end, which would otherwise undo it.
  assign_flag(*task, holds_database_lock, !databases_locked_by(*task).empty());
}

void release_keys_of(const PWS& task) {
  // Goes first so that the holder's name is removed; `release_holds_of` only drops holds.
  for (const int db : databases_locked_by(task)) unlock_database(db);
  release_holds_of(task);
}

void release_task_locks(PWS* task) {
  release_keys_of(*task);
  end_batch_of(*task);
}

}  // namespace record
