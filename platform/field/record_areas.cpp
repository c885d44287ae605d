/*
 * Resolves a selector to its buffer, measures the areas of the record and resizes it. An edit gets
 * its buffer from `record_to_change`, which asks `fld_record`, then measures it with
 * `record_areas` and changes bytes through `splice`. Offsets go stale once `splice` alters the
 * length, so measure again before the next step.
 */
#include "platform/field/record_areas.h"

#include <algorithm>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace field {

record_areas::record_areas(const buf_block* buffer) {
  const uint8_t* const record = buffer->record();
  const int32_t last = size_of(buffer) - 1;
  // `std::clamp` needs ordered bounds, so the record must be longer than its fixed header.
  const int32_t first = std::clamp(record_header::length.load(record), record_header::bytes, last);
  const int32_t second = record_header::second_offset.load(record);
  texts = first;
  numbers = second > first && second <= last ? second : 0;
  terminator = last;
  // The byte before the numbers is the NUL closing the texts: with "ab" at 30 and numbers at 33,
  // the end is 32.
  texts_end = numbers != 0 ? numbers - 1 : terminator;
  while (texts_end > texts && record[texts_end - 1] == '\0') --texts_end;
}

bool splice(buf_block* buffer, int field, size_t offset, size_t count, std::string_view bytes) {
  const int64_t delta = std::ssize(bytes) - static_cast<int64_t>(count);
  // Resizing comes first, and `record()` is asked again afterwards because the record may have
  // moved.
  if (delta != 0 && !record::rcxpd(field, buffer, buffer->record() + offset, delta)) return false;
  std::ranges::copy(bytes, buffer->record() + offset);
  return true;
}

bool refuse(std::string_view reason, int field) {
  error::msg_show(msg_flags::internal, text::join("Can't change field ", field, ": ", reason));
  return false;
}

buf_block* record_to_change(record_selector record, int field, int occurrence) {
  buf_block* const buffer = fld_record(record);
  if (!buffer) {
    refuse("there is no record", field);
  } else if (field < 1 || field > max_field || occurrence < 0 || occurrence > max_occurrence) {
    refuse(text::join("it cannot have an occurrence ", occurrence), field);
  } else {
    return buffer;
  }
  return nullptr;
}

buf_block* fld_record(record_selector record) {
  constexpr int farthest_caller = -9;
  buf_block* buffer = record.buffer;
  if (record.is_screen && record.screen >= farthest_caller && record.screen <= 1) {
    const PWS* task = find_pws();
    if (task && record.screen == 1) task = task->pws_child;
    // Screen 0 stays at the current task and -2 climbs two parents; running out of tasks gives
    // null.
    for (int up = record.screen; task && up < 0; ++up) task = task->pws_parent;
    buffer = task ? task->data_record : nullptr;
  }
  return basecore::buf_valid(buffer) && !buffer->is_index ? buffer : nullptr;
}

}  // namespace field
