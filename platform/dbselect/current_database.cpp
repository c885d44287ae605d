// The task's current database.
#include "common/find_pws.h"
#include "platform/basecore/notices.h"
#include "platform/dbselect/dbselect.h"
#include "platform/index/index.h"
#include "platform/os/directory.h"
#include "record/database_files.h"

namespace dbselect {

void ini_G_database() { make_library_block(lib_slot::dbselect); }

int current_database() {
  const PWS* const task = find_pws();
  return task && task->dataset != 0 ? task->dataset : gbl().dbcur.load();
}

// Ignores a number that is neither 0 nor a slot. Passing 0 clears the task's own choice, after
// which `current_database` falls back to `dbcur`.
void select_database(int db) {
  PWS* const task = find_pws();
  if (task && (db == 0 || is_slot(db))) task->dataset = db;
}

std::string database_name(int db) {
  return is_slot(db) ? std::string(os::file_part(gbl().slots[db].path)) : "";
}

// Either opens the database completely or leaves nothing open: if the file tables cannot be
// loaded, the slot is closed again before any task or global setting points to it.
int open_database(std::string_view path) {
  const int db = record::obxopen(path);
  if (db == 0) return 0;
  if (!indexes::load_file_tables(db)) {
    record::obxclose(db);
    return 0;
  }
  select_database(db);
  GBL& global = gbl();
  // Only fills an empty value, so a later open does not move tasks without a dataset to another
  // database.
  if (global.dbcur == 0) global.dbcur = db;
  // The first company database opened is the station's home, and the default of new tasks.
  if (db <= last_ordinary_slot && global.home_db == 0) global.home_db = static_cast<uint16_t>(db);
  if (db <= last_ordinary_slot && global.default_db == 0) {
    global.default_db = static_cast<uint16_t>(db);
  }
  return db;
}

void database_idle() { basecore::give_notice("database_idle()"); }

}  // namespace dbselect
