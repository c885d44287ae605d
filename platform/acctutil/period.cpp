// The current accounting period: the month whose last day the System Defaults record names.
#include <string>

#include "common/record_layout.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace acctutil {

uint16_t current_period(uint16_t* end) {
  if (end) *end = 0;
  const int db = dbselect::current_database();
  const unique_buf defaults(db ? record::rcone(db, defaults_record) : nullptr);
  if (!defaults) return 0;
  const uint16_t last =
      text::text_to_date(field::fld_text(defaults.get(), period_end_field, period_end_occurrence));
  if (last == 0) return 0;
  // The first of the month: the same date text with day 01.
  std::string first = text::date_to_digits8(last);
  first[2] = '0';
  first[3] = '1';
  if (end) *end = last;
  return text::text_to_date(first);
}

bool current_date_check(uint16_t day) {
  uint16_t end = 0;
  const uint16_t first = current_period(&end);
  if (first == 0 || day == 0 || (day >= first && day <= end)) return true;
  error::msg_show(msg_flags::notice, outside_period_notice);
  return false;
}

}  // namespace acctutil
