/*
 * Treats the same occurrence of several prompts as one line and shifts them together. Prompt 0
 * stands for a column the screen lacks and is skipped throughout.
 */
#include "sales/line_moves.h"

#include <algorithm>

#include "platform/field/field.h"

namespace sales {

int line_count(record_selector record, std::span<const uint16_t> prompts) {
  int count = 0;
  for (const uint16_t prompt : prompts) {
    if (prompt == 0) continue;
    // Texts and number values are counted apart, since a prompt can hold more of one than of the
    // other.
    count = std::max({count, field::fld_count(record, prompt), field::fld_count_num(record, prompt)});
  }
  return count;
}

bool open_line_after(record_selector record, std::span<const uint16_t> prompts, int line,
                     int last_line) {
  if (line < 0 || line >= last_line) return false;
  if (std::max(line_count(record, prompts), line) + 1 > last_line) return false;
  for (const uint16_t prompt : prompts) {
    if (prompt == 0) continue;
    // Only a value after the place has to move; past the last one the new line reads empty.
    if (field::fld_count(record, prompt) > line) field::fld_ins_after(record, prompt, line, "");
    if (field::fld_count_num(record, prompt) > line) {
      field::fld_ins_num_after(record, prompt, line, 0);
    }
  }
  return true;
}

void remove_line(record_selector record, std::span<const uint16_t> prompts, int line) {
  if (line < 1) return;
  for (const uint16_t prompt : prompts) {
    if (prompt == 0) continue;
    // A column that ends above the line has nothing to delete or move up.
    if (field::fld_count(record, prompt) >= line) field::fld_del(record, prompt, line);
    if (field::fld_count_num(record, prompt) >= line) field::fld_del_num(record, prompt, line);
  }
}

}  // namespace sales
