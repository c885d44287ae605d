/*
 * Reads the stored hash from the current database's defaults record and lets password_matches
 * judge the typed answer.
 */
#include "common/record_layout.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace acctutil {
namespace {

// Where the System Defaults keep the supervisor's password hash.
constexpr int settings_field = 2;
constexpr int supervisor_password = 44;
constexpr char question[] = "Override password";

}  // namespace

int ask_password() {
  const int db = dbselect::current_database();
  const unique_buf defaults(db ? record::rcone(db, defaults_record) : nullptr);
  const std::string stored =
      defaults ? field::fld_text(defaults.get(), settings_field, supervisor_password) : "";
  // No current database, no defaults record and an empty field all leave `stored` empty, so they
  // end here alike, before the prompt.
  if (stored.empty()) return 0;
  return password_matches(error::msg_input(msg_flags::detail, question, 0, 0, ""), stored) ? 1 : 0;
}

}  // namespace acctutil
