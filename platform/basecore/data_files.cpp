/*
 * Finds an open database by walking the slots upwards from `n`, or opens one by name; slot 0 is
 * never searched.
 */
#include "platform/basecore/data_files.h"

#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"

namespace basecore {

int data_file_at(std::string_view name, int n, int) {
  if (!name.empty()) return dbselect::open_database(name);
  for (int db = n < 1 ? 1 : n; db < slot_count; ++db) {
    if (gbl().slots[db].is_open()) return db;
  }
  return 0;
}

}  // namespace basecore
