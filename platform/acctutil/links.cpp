#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"

namespace acctutil {

int link_active(int64_t link) {
  const int db = dbselect::current_database();
  if (link <= 0 || db <= 0 || db >= static_cast<int>(slot_count)) return 0;
  const int employees = gbl().file_tables[db].of(file_kind::employee).file_number;
  if (employees == 0) return 0;
  const unique_buf employee(record::rcredf(db, link, employees));
  return employee ? 1 : 0;
}

bool site_is(std::string_view code) {
  const std::string site = userprefs::user_setting(0, userprefs::installation_scope, "SITE CODE");
  return !code.empty() && text::text_upper(text::text_trim(site)) == text::text_upper(code);
}

}  // namespace acctutil
