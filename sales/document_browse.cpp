/*
 * Walks a number index entry by entry and either stops at the first accepted record or turns the
 * accepted ones into pick list rows. `browse_documents` drives the walk, and the caller's key is
 * both its start and the place it is left at. The row helpers run in the order begin, post, end
 * and share one `opened` flag, so a list without rows is neither begun nor waited for.
 */
#include "sales/document_browse.h"

#include <algorithm>
#include <cstring>

#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/dbselect/pick_wait.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace sales {
namespace {

constexpr int64_t step_back_address = 1;
constexpr uint16_t exit_interrupted = 14;

// Looks at the eight bytes after the key part, so the key must have room for `key_length` + 8
// bytes.
bool holds_address(const index_key& key, size_t key_length) {
  return std::any_of(key.begin() + key_length, key.begin() + key_length + sizeof(int64_t),
                     [](uint8_t byte) { return byte != 0; });
}

bool is_empty(const index_key& key) {
  return std::all_of(key.begin(), key.end(), [](uint8_t byte) { return byte == 0; });
}

}  // namespace

std::string list_date(int64_t day) {
  // The day is narrowed to 16 bits. Eight digits such as "02102026" become "02/10/26", the century
  // being left out; a text of another length is returned as it is.
  const std::string digits = day ? text::date_to_digits8(static_cast<uint16_t>(day)) : "";
  if (digits.size() != 8) return digits;
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(6));
}

pick_list_definition& begin_pick_rows(PWS& task, std::span<const pick_column> columns) {
  pick_list_definition& list = dbselect::pick_list_of(task);
  clear_pick_list(list);
  list.pick_columns = static_cast<uint16_t>(std::min(columns.size(), max_pick_columns));
  for (size_t column = 0; column < list.pick_columns; ++column) {
    list.pick_titles[column] = columns[column].title;
    list.pick_widths[column] = columns[column].width;
    list.pick_formats[column] = columns[column].format;
  }
  list.pick_flags = pick_standard;
  list.pick_rows = pick_standard_rows;
  return list;
}

void post_pick_row(pick_list_definition& list, bool& opened, int64_t value,
                   std::span<const std::string> texts) {
  for (size_t column = 0; column < texts.size() && column < max_pick_columns; ++column) {
    list.pick_texts[column] = texts[column].c_str();
  }
  list.pick_value = value;
  if (!opened) dbselect::list_begin(list);
  opened = true;
  dbselect::list_post(list);
  // The row held pointers into the caller's strings, which may be gone after this call, so none
  // are left in the list.
  list.pick_texts.fill(nullptr);
}

int64_t end_pick_rows(pick_list_definition& list, bool opened) {
  if (!opened) return 0;
  return dbselect::finish_pick_list(list, !pick_closed_early(list));
}

void key_before(index_key& key, std::string_view number, size_t text_length, size_t key_length) {
  key.fill(0);
  // An empty number leaves the key all zero, which `browse_documents` steps from with 1 for 'N'
  // and 'G'.
  if (number.empty()) return;
  std::memcpy(key.data(), number.data(), std::min(number.size(), text_length));
  std::memcpy(key.data() + key_length, &step_back_address, sizeof step_back_address);
}

browse_result browse_documents(PWS& task, char direction, index_key& key,
                               const browse_rules& rules) {
  const bool listing = direction == 'G';
  pick_list_definition* const list = listing ? &begin_pick_rows(task, rules.columns) : nullptr;
  if (!listing && task.pick_list) task.pick_list->pick_state = 0;
  bool opened = false;
  if (!rules.index) return {browse_outcome::at_end, 0};

  keyentry::interrupt_arm();
  while (true) {
    // 'P' steps by -1 whatever the key holds. Otherwise a key with text but no address, such as a
    // number just typed, uses step 0, while an empty key or one with an address uses 1.
    const int step = direction == 'P'                                          ? -1
                     : (is_empty(key) || holds_address(key, rules.key_length)) ? 1
                                                                               : 0;
    const dma address = record::ixstep(rules.db, rules.index, key, step);
    // The bound is tested on the key reached, before any record is read.
    if (!address || (rules.past_bound && rules.past_bound(rules.context, key))) break;
    if (keyentry::interrupt_requested()) {
      // With rows already listed, an interrupt only ends the filling and the clerk may still
      // choose from them; the exit code is set only when there is nothing to choose.
      if (!(list && opened)) task.exit_code = exit_interrupted;
      break;
    }
    if (list && pick_closed_early(*list)) break;
    if (rules.skip_key && rules.skip_key(key)) continue;
    // A record reached through more than one index entry gets a single row.
    if (list && opened && dbselect::list_has(*list, address)) continue;
    // The holder frees the record on each way out of this pass, whether refused, found or listed.
    const unique_buf record(record::rcredf(rules.db, address, rules.file));
    if (!record || (rules.accepts && !rules.accepts(rules.context, record.get()))) continue;
    if (!listing) return {browse_outcome::found, address};
    const std::vector<std::string> texts = rules.row(rules.context, record.get());
    post_pick_row(*list, opened, address, texts);
  }
  if (listing && opened) {
    const int64_t chosen = end_pick_rows(*list, true);
    return {chosen ? browse_outcome::chosen : browse_outcome::none_chosen, chosen};
  }
  return {browse_outcome::at_end, 0};
}

}  // namespace sales
