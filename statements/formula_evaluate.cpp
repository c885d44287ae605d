// The formula evaluator: the innermost group first, in three passes of precedence, over the
// converted grid, the registers, the screen's values and the unit values.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "statements/engine.h"
#include "statements/formulas.h"

namespace statements {
namespace {

constexpr uint32_t z_row_message_flags = 0x430;
constexpr char z_row_message[] = "Can't use {$} for row in Z-register";
constexpr int first_index = 1;

// strtod needs a terminated string, which a view does not promise, hence the copy. It reads as far
// as the text is a number: "12AB" gives 12, and a text without a number gives 0.
double number_of_text(std::string_view text) {
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

// A row text: a number, or -1 for '$' (the current line); -2 for none.
constexpr long current_row = -1;
constexpr long no_row = -2;
// Signs and points are refused, so a negative result is always one of the two markers: "12" gives
// 12, "$" gives -1, "" and "1.5" give -2.
long row_of(std::string_view text) {
  if (text == "$") return current_row;
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return no_row;
  return std::strtol(std::string(text).c_str(), nullptr, 10);
}

bool restricted_to_centre(const line_entry& line) {
  return line.centre != 0 && line.centre != total_centre;
}

}  // namespace

formula_evaluator::formula_evaluator(statement_block& block) : block_(block) {
  for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
    const uint16_t form_line = block.line_table[i].form_line;
    if (form_line >= last_line_.size()) last_line_.resize(form_line + 1u, -1);
    last_line_[form_line] = i;
  }
}

long formula_evaluator::last_line_of(long form_line) const {
  if (form_line < 1 || form_line >= static_cast<long>(last_line_.size())) return -1;
  return last_line_[form_line];
}

// The reference is never dangling for a bad address: it then points to outside_, which is zeroed
// at each call. Such a read gives 0 and such a write is lost, so callers need no range check.
double& formula_evaluator::cell_at(int data_column, uint32_t line) {
  outside_ = 0;
  if (!block_.amount_values || data_column < 0 || data_column >= block_.data_column_count ||
      line >= block_.column_length) {
    return outside_;
  }
  return block_.amount_values[size_t{block_.column_length} * data_column + line];
}

// A bad number or a missing register block gives a status message and 0, and the formula goes on.
double formula_evaluator::read_register(long n) {
  if (n < 0 || n > last_register || !block_.register_block) {
    batchwork::show_status(text::join("Z-register out of range - Z", n));
    return 0;
  }
  return block_.register_block[n];
}

bool formula_evaluator::store_register(long n, double value) {
  if (n < 0 || n > last_register || !block_.register_block) {
    batchwork::show_status(text::join("Z-register out of range - Z", n));
    return false;
  }
  block_.register_block[n] = value;
  return true;
}

// 'A' the first heading; a heading without data column addresses data column 0.
int formula_evaluator::data_column_of_letter(char letter) const {
  const int h = letter - 'A' + 1;
  if (h < 1 || h > max_form_headings) return 0;
  // The table holds data columns from 1, with 0 for a heading that has none. If heading 3 holds 2,
  // 'C' gives data column 1.
  const uint16_t column = block_.column_of_heading[h];
  return column ? column - 1 : 0;
}

// The sources are tried in order: the line's centre, the centre selected for the column, the unit
// total, and the line's account. The first text that is not empty decides, so a stored "0" also
// ends the search.
double formula_evaluator::unit_value(long n, const formula_cell& cell) {
  if (n < 1 || n > unit_slots) return 0;
  const int occurrence = static_cast<int>(n);
  const bool lined = cell.current_line + 1 < block_.column_length;
  const line_entry* line = lined ? &block_.line_table[cell.current_line] : nullptr;
  // Record addresses belong to one database, so the line's own company must supply it. Only a cell
  // without a line uses the run's database.
  const int db = line ? company_database(block_, line->company) : block_.run_database;
  const auto units_of = [&](dma address) -> std::string {
    if (!db || address == 0 || address == total_centre) return {};
    const unique_buf record(record::rcred(db, address));
    return record ? field::fld_text(record.get(), gl_field::units, occurrence) : std::string();
  };
  std::string text;
  if (line && restricted_to_centre(*line)) text = units_of(line->centre);
  if (text.empty() && db) {
    const std::string selection = text::text_upper(text::text_trim(
        text_of(block_.form, form_field::column_centres, cell.current_heading + 1, 99)));
    if (!selection.empty()) {
      std::string laid_out;
      for (const char c : selection) {
        if (c != ' ') laid_out += c;
      }
      index_key key{};
      // At most max_key_length - 1 characters are copied into a zeroed key, so it always ends in a
      // zero.
      std::copy_n(laid_out.begin(), std::min(laid_out.size(), max_key_length - 1), key.begin());
      const index_handle index = gbl().file_tables[db].of(file_kind::ledger).index(first_index);
      const dma found = index ? record::ixbest(db, index, key) : 0;
      // Only an exact match counts. A selection that matches no single key, such as a pattern,
      // falls through to the unit total.
      if (found && key_text(key.data()) == laid_out) text = units_of(found);
    }
  }
  if (text.empty() && block_.unit_total[occurrence] != 0) {
    // Totals are held in ten-thousandths: 25000 gives 2.5.
    return block_.unit_total[occurrence] / 10000.0;
  }
  if (text.empty() && line) text = units_of(line->account);
  return number_of_text(text::text_trim(text));
}

double formula_evaluator::operand_value(std::string_view text, formula_cell& cell) {
  cell.z_operand = false;
  if (text.empty()) return 0;
  const char first = text.front();
  const std::string_view rest = text.substr(1);
  if (first == 'Z') {
    cell.z_operand = true;
    if (rest == "$") {
      error::msg_box(z_row_message_flags, z_row_message, 0, 0);
      return 0;
    }
    const long n = row_of(rest);
    // A text that is no row becomes -1, so read_register reports it as out of range.
    return read_register(n == no_row ? -1 : n);
  }
  if (first == '^') {
    return number_of_text(text::text_trim(
        field::fld_text(field::screen_data, values_prompt, std::atoi(std::string(rest).c_str()))));
  }
  if (first == '%') return unit_value(std::atol(std::string(rest).c_str()), cell);
  if ((first >= 'A' && first <= 'Y') || first == '$') {
    const long row = row_of(rest);
    if (row != no_row) {
      const int column = first == '$'
                             ? data_column_of_letter(static_cast<char>('A' + cell.current_heading))
                             : data_column_of_letter(first);
      if (row == current_row) return cell_at(column, cell.current_line);
      const long line = last_line_of(row);
      return line < 0 ? 0 : cell_at(column, static_cast<uint32_t>(line));
    }
  }
  return number_of_text(text);
}

// A range needs the addresses of its ends, not their values, so this reads the text without
// touching the grid. On false the whole range counts as 0.
bool formula_evaluator::range_corner(std::string_view text, const formula_cell& cell,
                                     corner& read) {
  read = {};
  if (text.empty()) return false;
  const char first = text.front();
  const long row = row_of(text.substr(1));
  if (first == 'Z') {
    if (row == current_row) {
      error::msg_box(z_row_message_flags, z_row_message, 0, 0);
      return false;
    }
    read.z = true;
    read.row = row == no_row ? -1 : row;
    return true;
  }
  if (!((first >= 'A' && first <= 'Y') || first == '$') || row == no_row) return false;
  read.data_column = first == '$'
                         ? data_column_of_letter(static_cast<char>('A' + cell.current_heading))
                         : data_column_of_letter(first);
  read.row = row == current_row && cell.current_line < block_.column_length
                 ? block_.line_table[cell.current_line].form_line
                 : row;
  return true;
}

double formula_evaluator::range_sum(std::string_view low_text, std::string_view high_text,
                                    formula_cell& cell) {
  corner low, high;
  if (!range_corner(low_text, cell, low) || !range_corner(high_text, cell, high)) return 0;
  cell.z_operand = low.z || high.z;
  double sum = 0;
  if (low.z && high.z) {
    // The ends may stand in either order: Z9..Z5 adds registers 5 to 9, both included.
    for (long n = std::min(low.row, high.row); n <= std::max(low.row, high.row); ++n) {
      sum += read_register(n);
    }
    return sum;
  }
  const int first_column = std::min(low.data_column, high.data_column);
  const int last_column = std::max(low.data_column, high.data_column);
  const long first_row = std::min(low.row, high.row);
  const long last_row = std::max(low.row, high.row);
  for (int column = first_column; column <= last_column; ++column) {
    for (long row = first_row; row <= last_row; ++row) {
      // Each form line adds one cell per column, that of its last line, however many lines it
      // produced. Form lines without a line are passed over. B3..C5 adds at most six cells.
      const long line = last_line_of(row);
      if (line >= 0) sum += cell_at(column, static_cast<uint32_t>(line));
    }
  }
  return sum;
}

// Works on a copy of the tokens, so a compiled formula can be used again for other cells. The
// added outer brackets make the whole formula one more group, reduced like the rest. An operand
// token has op 0: a positive ref is a text of the formula, a negative one an intermediate result.
double formula_evaluator::value_of(const compiled_formula& formula, formula_cell& cell) {
  std::vector<formula_token> tokens;
  tokens.reserve(formula.tokens.size() + 2);
  tokens.push_back({'(', 0});
  tokens.insert(tokens.end(), formula.tokens.begin(), formula.tokens.end());
  tokens.push_back({')', 0});
  std::vector<double> temporaries;
  const auto text_of_operand = [&](const formula_token& token) -> std::string_view {
    if (token.op != 0 || token.ref < 1 || token.ref > static_cast<int>(formula.operands.size()))
      return {};
    return formula.operands[token.ref - 1];
  };
  const auto value = [&](const formula_token& token) -> double {
    if (token.op != 0) return 0;  // an operator where an operand belongs reads 0
    if (token.ref < 0) return temporaries[-token.ref - 1];
    return operand_value(text_of_operand(token), cell);
  };
  const auto temporary = [&](double result) {
    temporaries.push_back(result);
    // Results are numbered from -1 downwards: ref -1 is temporaries[0]. A ref of 0 is never given
    // out.
    return formula_token{0, -static_cast<int>(temporaries.size())};
  };
  bool reduced = false;
  for (;;) {
    // The first ')' and the nearest '(' before it always enclose a group with no brackets inside.
    // Each round removes one such pair, so the loop ends.
    const auto close = std::find(tokens.begin(), tokens.end(), formula_token{')', 0});
    if (close == tokens.end()) break;
    auto open = close;
    while (open != tokens.begin() && *open != formula_token{'(', 0}) --open;
    if (*open != formula_token{'(', 0}) break;
    size_t start = open - tokens.begin() + 1;
    size_t end = close - tokens.begin();  // one past the group's last token
    // Reduces the group in place from left to right, handling only the operators named. For 2+3*4
    // the first pass leaves 2+12 and the second 14. Each reduction shortens the vector, so end
    // must move with it.
    const auto pass = [&](std::string_view ops) {
      for (size_t p = start; p < end;) {
        const formula_token token = tokens[p];
        if (token.op == 0 || ops.find(token.op) == ops.npos) {
          ++p;
          continue;
        }
        const bool unary = token.op == 'A' || token.op == 'N';
        const bool has_right = p + 1 < end;
        const double right = has_right ? value(tokens[p + 1]) : 0;
        double result = 0;
        if (unary) {
          result = token.op == 'A' ? std::fabs(right) : 0 - right;
          // p stays where it is: the slot now holds a result with op 0, and the next round steps
          // over it.
          tokens[p] = temporary(result);
          if (has_right) {
            tokens.erase(tokens.begin() + p + 1);
            --end;
          }
          reduced = true;
          continue;
        }
        const bool has_left = p > start;
        if (token.op == ':') {
          // A range takes the texts of its two ends. An end that is already an intermediate result
          // has no text, and the range then gives 0.
          result = range_sum(has_left ? text_of_operand(tokens[p - 1]) : std::string_view(),
                             has_right ? text_of_operand(tokens[p + 1]) : std::string_view(), cell);
        } else {
          const double left = has_left ? value(tokens[p - 1]) : 0;
          switch (token.op) {
            case '*': result = left * right; break;
            // Division by zero gives 0, so no infinity or NaN from it reaches the grid.
            case '/': result = right == 0 ? 0 : left / right; break;
            case '+': result = left + right; break;
            case '-': result = left - right; break;
            case 'm': result = std::max(left, right); break;  // MIN gives the greater
            case 'M': result = std::min(left, right); break;  // MAX the lesser
          }
        }
        const size_t from = has_left ? p - 1 : p;
        const size_t to = has_right ? p + 2 : p + 1;
        tokens[from] = temporary(result);
        tokens.erase(tokens.begin() + from + 1, tokens.begin() + to);
        // The tokens from `from` up to `to` become one: three replaced by one take 2 off the end.
        end -= to - from - 1;
        p = from + 1;
        reduced = true;
      }
    };
    // Operators in one pass have equal rank and go from left to right: 10/2*5 gives 25. The m and
    // M operators come last, so they compare finished sums: 1+2 MIN 4 compares 3 with 4.
    pass("AN*/:");
    pass("+-");
    pass("mM");
    // The closing bracket goes first; erasing the opening one first would shift the index of the
    // other. What is left of the group then serves as an operand of the group around it.
    tokens.erase(tokens.begin() + end);
    tokens.erase(tokens.begin() + (start - 1));
  }
  (void)reduced;
  // A formula of a single operand, such as A5, has met no operator and gets its value only here.
  // If several operands are left, the first one counts; if none, the result is 0.
  const auto result = std::find_if(tokens.begin(), tokens.end(),
                                   [](const formula_token& token) { return token.op == 0; });
  return result == tokens.end() ? 0 : value(*result);
}

double formula_evaluator::evaluate_formula(const compiled_formula& formula, formula_cell& cell) {
  const double result = value_of(formula, cell);
  // Only a statement that names a register as its target writes one.
  if (cell.z_target) {
    // For a register target, current_line carries the register's number and not a line of the
    // statement.
    store_register(cell.current_line, result);
  } else {
    const int h = cell.current_heading + 1;
    // current_heading counts from 0 and the table from 1. A heading without a data column stores
    // nothing, and the result is only returned. This differs from reading, where such a heading
    // stands for data column 0.
    const uint16_t column = h >= 1 && h <= max_form_headings ? block_.column_of_heading[h] : 0;
    if (column) cell_at(column - 1, cell.current_line) = result;
  }
  return result;
}

}  // namespace statements
