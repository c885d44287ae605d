/*
 * Answers whether a link leads to an employee record, whether an address holds a record of a named
 * file, and whether the installation has a given site code. Both record checks work on the current
 * database and refuse a bad address or database number before they read.
 */
#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace acctutil {

int link_active(int64_t link) {
  const int db = dbselect::current_database();
  // The database number indexes `file_tables` below, so it must lie from 1 to `slot_count` - 1.
  if (link <= 0 || db <= 0 || db >= static_cast<int>(slot_count)) return 0;
  const int employees = gbl().file_tables[db].of(file_kind::employee).file_number;
  if (employees == 0) return 0;
  const unique_buf employee(record::rcredf(db, link, employees));
  return employee ? 1 : 0;
}

bool dma_in_file(int64_t address, std::string_view file_name) {
  const int db = dbselect::current_database();
  if (address <= 0 || db <= 0 || db >= static_cast<int>(slot_count)) return false;
  const record::definition_place file = record::locate_file(db, file_name);
  if (file.file_number == 0) return false;
  // Read without a file check, which would report a record of another file as a fault.
  const unique_buf found(record::rcred(db, address));
  return found && file_number_of(found.get()) == file.file_number;
}

bool site_is(std::string_view code) {
  const std::string site = userprefs::user_setting(0, userprefs::installation_scope, "SITE CODE");
  // An empty code matches no site, even where the setting is empty too. Blanks are trimmed from
  // the setting only, case is ignored on both sides.
  return !code.empty() && text::text_upper(text::text_trim(site)) == text::text_upper(code);
}

}  // namespace acctutil
