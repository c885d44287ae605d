// The change log ("EE"): one record for each change of a stored record that a module logs.
//
//   header -4 the day number, -2 the time in minutes, -6 the mode (2 bytes each)
//   text 1 the tag, 2 the user, 3 the record's own number (its first text), 4 its file's name,
//   5 its address as decimal text, 6 one occurrence for each field that differs between the two
//   images: "T" or "N" (text or number), the field and the occurrence, as "T9.2"
#include <algorithm>
#include <string>

#include "common/gbl.h"
#include "common/record_layout.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace acctutil {
namespace {

constexpr char log_file[] = "EE";
constexpr int date_header = -4, time_header = -2, mode_header = -6, header_width = 2;
constexpr int tag_field = 1, user_field = 2, what_field = 3, file_field = 4, address_field = 5,
              changed_field = 6;
constexpr int max_logged_changes = 200;
constexpr int max_compared_field = 255;

int occurrences(const buf_block* record, int field, bool number) {
  if (!record) return 0;
  return number ? field::fld_count_num(const_cast<buf_block*>(record), field)
                : field::fld_count(const_cast<buf_block*>(record), field);
}

std::string text_at(const buf_block* record, int field, int occurrence) {
  return record ? field::fld_text(const_cast<buf_block*>(record), field, occurrence) : "";
}

int64_t number_at(const buf_block* record, int field, int occurrence) {
  return record ? field::fld_num(const_cast<buf_block*>(record), field, occurrence) : 0;
}

// The fields whose occurrences differ, in field order.
void note_changes(buf_block* entry, const buf_block* before, const buf_block* after) {
  int noted = 0;
  const auto note = [&](char kind, int field, int occurrence) {
    if (noted >= max_logged_changes) return;
    field::fld_put(entry, changed_field, ++noted,
                   std::string(1, kind) + std::to_string(field) + "." + std::to_string(occurrence));
  };
  for (int field = 1; field <= max_compared_field; ++field) {
    const int count = std::max(occurrences(before, field, false), occurrences(after, field, false));
    for (int occurrence = 1; occurrence <= count; ++occurrence) {
      if (text_at(before, field, occurrence) != text_at(after, field, occurrence)) {
        note('T', field, occurrence);
      }
    }
  }
  const int numbers = std::max(before ? field::fld_num_fields(const_cast<buf_block*>(before)) : 0,
                               after ? field::fld_num_fields(const_cast<buf_block*>(after)) : 0);
  for (int field = 1; field <= numbers; ++field) {
    const int count = std::max(occurrences(before, field, true), occurrences(after, field, true));
    for (int occurrence = 1; occurrence <= count; ++occurrence) {
      if (number_at(before, field, occurrence) != number_at(after, field, occurrence)) {
        note('N', field, occurrence);
      }
    }
  }
}

}  // namespace

bool log_change(const buf_block* before, const buf_block* after, std::string_view tag, int mode) {
  const int db = dbselect::current_database();
  const int file = db ? record::dadfil(db, log_file) : 0;
  const buf_block* const subject = after ? after : before;
  if (!file || !subject) return false;
  const unique_buf entry(record::rcalc(db, file));
  if (!entry) return false;
  buf_block* const e = entry.get();
  field::fld_put_num(e, date_header, header_width, today());
  field::fld_put_num(e, time_header, header_width, now_time());
  field::fld_put_num(e, mode_header, header_width, mode);
  field::fld_put(e, tag_field, 1, tag);
  field::fld_put(e, user_field, 1, gbl().station.user_name);
  field::fld_put(e, what_field, 1, text_at(subject, 1, 1));
  field::fld_put(e, file_field, 1, record::dadname(db, file_number_of(subject)));
  field::fld_put(e, address_field, 1, std::to_string(ml_dma_of(subject)));
  note_changes(e, before, after);
  return record::rcwrt(db, e) != 0;
}

}  // namespace acctutil
