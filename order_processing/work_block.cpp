/*
 * Finds or makes the calling task's work block in its `lib_slots` entry, and splits, counts and
 * converts the joined texts in which a column's lines travel.
 */
#include "order_processing/work_block.h"

#include <algorithm>

#include "common/find_pws.h"
#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "sales/task_block.h"
#include "screen/prompt/prompt_api.h"

namespace order_processing {

work_block* block_of(PWS& task) {
  return sales::task_block<work_block>(task, lib_slot::order_processing);
}

task_and_block current_task() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::order_processing, made);
}

void store_slot(const work_block& block, slot s, std::string_view text, int line) {
  // A slot the screen lacks is passed over, so callers need no test of their own.
  if (has_prompt(block, s)) field::fld_store(0, prompt_of(block, s), line, text);
}

std::string to_row_text(std::string_view column) {
  std::string text(column);
  std::ranges::replace(text, column_separator, row_separator);
  return text;
}

std::string to_column_text(std::string_view row_text) {
  std::string text(row_text);
  std::ranges::replace(text, row_separator, column_separator);
  return text;
}

// Skips n - 1 separators and takes the text up to the next one or the end. For items A, B and C, n
// = 2 gives B and n = 4 an empty text, the same answer as for an item that is itself empty.
std::string row_item(std::string_view row_text, int n) {
  if (n < 1) return {};
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t next = row_text.find(row_separator, start);
    if (next == std::string_view::npos) return {};
    start = next + 1;
  }
  const size_t end = row_text.find(row_separator, start);
  return std::string(row_text.substr(start, end == std::string_view::npos ? row_text.size() - start
                                                                           : end - start));
}

int row_item_count(std::string_view row_text) {
  if (row_text.empty()) return 0;
  // One more than the separators, so a trailing separator counts as an empty last item.
  return static_cast<int>(std::ranges::count(row_text, row_separator)) + 1;
}

}  // namespace order_processing
