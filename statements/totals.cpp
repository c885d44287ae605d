// The grid's totals once its columns are filled: group lines, the totals inside form lines of
// several statement lines, the conversion to currency units, and the roll-up by 'W'.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "statements/grid.h"

namespace statements {
namespace {

constexpr uint32_t deeper_kinds = 0x3C;
constexpr uint32_t roll_up_kind = 0x10;
constexpr uint32_t no_roll_up_column = 0x400000;
constexpr size_t flags_size = 199;

bool restricted_to_centre(const line_entry& line) {
  return line.centre != 0 && line.centre != total_centre;
}

// The line flags of a form line, as the line stage reads them.
uint32_t form_line_flags(const statement_block& block, int form_line, std::string* text = nullptr) {
  std::string flags = text_of(block.form, form_field::line_flags, form_line, flags_size);
  if (text) *text = flags;
  std::vector<char> copy(flags.begin(), flags.end());
  copy.push_back('\0');
  return line_flag(copy.data());
}

// The statement lines of each form line, in order.
std::vector<std::vector<uint32_t>> lines_by_form_line(const statement_block& block) {
  std::vector<std::vector<uint32_t>> lines;
  for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
    const uint16_t form_line = block.line_table[i].form_line;
    if (form_line >= lines.size()) lines.resize(form_line + 1u);
    lines[form_line].push_back(i);
  }
  return lines;
}

}  // namespace

void add_group_totals(statement_block& block) {
  for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
    const line_entry& line = block.line_table[i];
    if (line.group_line == 0 || line.group_line >= block.column_length) continue;
    if (block.line_table[line.group_line].account == line.account) continue;
    for (int d = 0; d < block.data_column_count; ++d) {
      int64_t* const cells = column_cells(block, d);
      cells[line.group_line] += cells[i];
    }
  }
}

void add_multi_line_totals(statement_block& block) {
  const auto by_form_line = lines_by_form_line(block);
  for (size_t form_line = 1; form_line < by_form_line.size(); ++form_line) {
    const std::vector<uint32_t>& lines = by_form_line[form_line];
    if (lines.size() < 2) continue;
    if (!(form_line_flags(block, static_cast<int>(form_line)) & deeper_kinds)) continue;
    const uint32_t last = lines.back();
    const int deeper = block.line_table[last].level + 1;
    for (int d = 0; d < block.data_column_count; ++d) {
      int64_t* const cells = column_cells(block, d);
      int64_t centre_sum = 0, deep_sum = 0;
      bool any_deeper = false;
      for (const uint32_t i : lines) {
        const line_entry& line = block.line_table[i];
        if (restricted_to_centre(line)) centre_sum += cells[i];
        if (line.centre == total_centre) {
          cells[i] = centre_sum;
          centre_sum = 0;
        }
        if (line.level == deeper) {
          deep_sum += cells[i];
          any_deeper = true;
        }
      }
      // A form line with nothing one deeper than its last line leaves that line as it is.
      if (any_deeper) cells[last] = deep_sum;
    }
  }
}

bool convert_grid(statement_block& block) {
  const size_t cells = size_t{block.column_length} * block.data_column_count;
  std::free(block.amount_values);
  block.amount_values = static_cast<double*>(std::calloc(cells ? cells : 1, sizeof(double)));
  if (!block.amount_values) return false;
  // Hundredths to currency units: the division is rounded as reading the decimal text would be.
  for (size_t c = 0; c < cells; ++c) {
    const int64_t hundredths = block.amount_grid[c];
    block.amount_values[c] = hundredths == 0 ? 0.0 : static_cast<double>(hundredths) / 100.0;
  }
  return true;
}

void roll_up_centres(statement_block& block) {
  const auto by_form_line = lines_by_form_line(block);
  for (size_t form_line = 1; form_line < by_form_line.size(); ++form_line) {
    const std::vector<uint32_t>& lines = by_form_line[form_line];
    if (lines.empty()) continue;
    std::string text;
    const uint32_t flags = form_line_flags(block, static_cast<int>(form_line), &text);
    if (text.find('W') == text.npos || !(flags & roll_up_kind)) continue;
    // The first line of a centre, and the lines after it of that centre at its level or deeper.
    uint32_t head = lines.front();
    while (head + 1 < block.column_length && !restricted_to_centre(block.line_table[head])) ++head;
    if (head + 1 >= block.column_length) continue;
    const line_entry& first = block.line_table[head];
    uint32_t end = head + 1;
    while (end + 1 < block.column_length && block.line_table[end].centre == first.centre &&
           block.line_table[end].level >= first.level) {
      ++end;
    }
    for (int d = 0; d < block.data_column_count; ++d) {
      if (block.columns[d].flags & no_roll_up_column) continue;
      double* const values = block.amount_values + size_t{block.column_length} * d;
      double sum = values[head];
      for (uint32_t i = head + 1; i < end; ++i) {
        if (block.line_table[i].level > first.level) {
          sum += values[i];
          values[i] = 0;
        }
      }
      values[head] = sum;
    }
  }
}

}  // namespace statements
