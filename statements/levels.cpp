// The levels of the statement lines, from the form's levels and the lines' group lines.
#include <algorithm>

#include "platform/basecore/int64.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr int max_group_steps = 8;
constexpr uint8_t no_account_line = 0x1;

// Field 21 at the form line or the nearest earlier one that has it; 1 when none has.
int form_level(const statement_block& block, int form_line) {
  for (int f = form_line; f >= 1; --f) {
    const std::string level = text_of(block.form, form_field::level, f);
    if (!level.empty()) return static_cast<int>(basecore::text_to_int64(level));
  }
  return 1;
}

int group_steps(const statement_block& block, uint32_t i) {
  int steps = 0;
  for (uint32_t at = block.line_table[i].group_line; at != 0 && steps < max_group_steps;
       at = block.line_table[at].group_line) {
    ++steps;
  }
  return steps;
}

}  // namespace

// A line's level is its form line's level less 1, one more per step up its group lines, and one
// more unless its flags make it a line without account; the lines of a form line that asks for
// depth and yields several lines go one deeper, its subtotal line staying where it is; the centre
// lines of a breakdown one deeper than their total. No line is more than one deeper than the next.
void set_levels(statement_block& block, const uint8_t* deeper_form_lines) {
  const uint32_t lines = line_count(block);
  for (uint32_t i = 0; i < lines; ++i) {
    line_entry& line = block.line_table[i];
    int level = form_level(block, line.form_line) - 1 + group_steps(block, i);
    if (!(line.flags_byte & no_account_line)) ++level;
    if (deeper_form_lines[line.form_line] && (line.account != 0 || line.centre != 0)) ++level;
    if (line.centre != 0 && line.centre != total_centre) ++level;  // a centre of a breakdown
    line.level = static_cast<uint8_t>(std::clamp(level, 0, 255));
  }
  for (uint32_t i = lines; i-- > 1;) {
    line_entry& above = block.line_table[i - 1];
    const int next = block.line_table[i].level;
    if (above.level > next + 1) above.level = static_cast<uint8_t>(next + 1);
  }
}

}  // namespace statements
