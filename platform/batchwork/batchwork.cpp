/*
 * Looks up a system text by its code in the global block.
 */
#include "platform/batchwork/batchwork.h"

#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"

namespace batchwork {

std::string get_system_path(int code) {
  switch (code) {
    case path_user_name:
      return gbl().station.user_name;
    case path_company_database: {
      const int db = dbselect::current_database();
      // Slot 0 is no database: 0, negatives and numbers past the table give an empty path.
      if (db <= 0 || static_cast<size_t>(db) >= gbl().slots.size()) return {};
      return gbl().slots[static_cast<size_t>(db)].path;
    }
    default:
      return {};
  }
}

}  // namespace batchwork
