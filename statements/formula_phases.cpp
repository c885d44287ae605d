// The last stage of a statement: line formulas, column formulas and formula statements, in this
// order, over the converted grid.
#include <cstdlib>
#include <string>

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "statements/engine.h"
#include "statements/formulas.h"

namespace statements {
namespace {

// Evaluates the form's formulas over the converted amounts and writes each result back into the
// cell or register it is aimed at. run_formulas finds the terminator once and hands it, with one
// shared evaluator, to the three phases. Each phase reads its texts from the form, passes over
// those that are deleted or do not compile, and picks cells by column flags, line flags or a
// condition. Results are stored as they are made, so a later cell or phase reads what an earlier
// one wrote.
constexpr uint32_t no_line_formula = 0x40000;       // column flags: line formulas pass it over
constexpr uint32_t last_two_lines = 0x80000;        // column flags: only a form line's last two
constexpr uint32_t no_column_formula = 0x10000000;  // line flags of the next line
constexpr uint32_t column_formula_last = 0x20000000;
constexpr size_t target_size = 79;
constexpr size_t condition_size = 79;
constexpr size_t flags_size = 199;
constexpr char deleted_byte = '\xFF';

namespace condition {
inline constexpr uint32_t zero = 0x2;
inline constexpr uint32_t not_zero = 0x4;
inline constexpr uint32_t above_zero = 0x8;
inline constexpr uint32_t not_below_zero = 0x10;
inline constexpr uint32_t below_zero = 0x20;
inline constexpr uint32_t not_above_zero = 0x40;
}  // namespace condition

bool unused_text(const std::string& text) { return text.empty() || text.front() == deleted_byte; }

uint32_t flags_of_form_line(const statement_block& block, uint16_t form_line) {
  std::string text = text_of(block.form, form_field::line_flags, form_line, flags_size);
  text.push_back('\0');
  return line_flag(text.data());
}

// The terminator is the first line with form line 0.
uint32_t terminator_of(const statement_block& block) {
  // The last index is not tested, so the result stays inside the table even if no form line is 0;
  // a length of 0 gives 0. The phases stop short of this index, so the lines they visit have a
  // form line other than 0.
  uint32_t i = 0;
  while (i + 1 < block.column_length && block.line_table[i].form_line != 0) ++i;
  return i;
}

void line_formulas(statement_block& block, formula_evaluator& evaluator, uint32_t end) {
  compiled_formula formula;
  uint16_t compiled_for = 0;
  bool usable = false;
  for (uint32_t i = 0; i < end; ++i) {
    const uint16_t form_line = block.line_table[i].form_line;
    const std::string text = text_of(block.form, form_field::formula, form_line, formula_size);
    if (unused_text(text)) continue;
    if (form_line != compiled_for) {
      compiled_for = form_line;
      usable = compile_formula(text, formula) == compile_result::ready;
    }
    if (!usable) continue;
    const bool last_two =
        !(i + 2 < block.column_length && block.line_table[i + 2].form_line == form_line);
    for (int h = 1; h <= block.heading_count && h <= max_form_headings; ++h) {
      const uint16_t column = block.column_of_heading[h];
      if (!column) continue;
      const uint32_t flags = block.columns[column - 1].flags;
      if (flags & no_line_formula) continue;
      if ((flags & last_two_lines) && !last_two) continue;
      // The cell names the 0-based heading, not the data column: heading 3 gives 2, wherever its
      // column stands.
      formula_cell cell{h - 1, i};
      evaluator.evaluate_formula(formula, cell);
    }
  }
}

void column_formulas(statement_block& block, formula_evaluator& evaluator, uint32_t end) {
  for (int h = 1; h <= block.heading_count && h <= max_form_headings; ++h) {
    if (!block.column_of_heading[h]) continue;
    const std::string text = text_of(block.form, form_field::column_formula, h, formula_size);
    if (unused_text(text)) continue;
    compiled_formula formula;
    if (compile_formula(text, formula) != compile_result::ready) continue;
    // Differs from a `next` of 0, so the two variables agree from the start. The flags text is
    // then read again only when the form line below changes.
    uint16_t flags_for = 0xFFFF;
    uint32_t flags = 0;
    for (uint32_t i = 0; i < end; ++i) {
      // The decision for a line is taken from the line after it.
      const uint16_t next = i + 1 < block.column_length ? block.line_table[i + 1].form_line : 0;
      if (next != flags_for) {
        flags_for = next;
        flags = next ? flags_of_form_line(block, next) : 0;
      }
      if (flags & no_column_formula) continue;
      if (flags & column_formula_last) {
        const bool another =
            !(i + 2 < block.column_length && block.line_table[i + 2].form_line == next);
        if (!another) continue;
      }
      formula_cell cell{h - 1, i};
      evaluator.evaluate_formula(formula, cell);
    }
  }
}

// The first bit set, in the order tested, decides alone: with 0x2 and 0x8 both set, a value of 5
// fails because only equality with 0 is tested. No bit set means no condition.
bool condition_holds(uint32_t conditions, double value) {
  if (conditions & condition::zero) return value == 0;
  if (conditions & condition::not_zero) return value != 0;
  if (conditions & condition::above_zero) return value > 0;
  if (conditions & condition::not_below_zero) return value >= 0;
  if (conditions & condition::below_zero) return value < 0;
  if (conditions & condition::not_above_zero) return value <= 0;
  return true;
}

// Each statement assigns to a register, or to the cells of the statement lines of a form line in
// a heading's column, under its condition.
void formula_statements(statement_block& block, formula_evaluator& evaluator, uint32_t end) {
  // An empty text ends the list, while a deleted one only leaves a gap, so the statements after it
  // still run.
  for (int k = 1;; ++k) {
    const std::string text = text_of(block.form, form_field::statement_formula, k, formula_size);
    if (text.empty()) break;
    if (text.front() == deleted_byte) continue;
    compiled_formula formula;
    if (compile_formula(text, formula) != compile_result::ready) continue;
    std::string target = text_of(block.form, form_field::statement_target, k, target_size);
    const size_t start = target.find_first_not_of(' ');
    if (start == target.npos) continue;
    target.erase(0, start);
    // Leading blanks are gone and case is ignored, so " c7" gives letter C and row 7. A target
    // without digits gives row 0, which matches no visited line.
    const char letter = static_cast<char>(text::text_upper(target.substr(0, 1)).front());
    const long row = std::atol(target.c_str() + 1);
    const uint32_t conditions = acctutil::flags_from_text(
        text_of(block.form, form_field::statement_condition, k, condition_size));
    if (letter == 'Z') {
      if (row < 0 || row > last_register) {
        evaluator.read_register(row);  // names the register
        continue;
      }
      // The condition looks at the value the target holds before the assignment, which may come
      // from an earlier statement.
      if (!condition_holds(conditions, evaluator.read_register(row))) continue;
      formula_cell cell{0, static_cast<uint32_t>(row), true};
      evaluator.evaluate_formula(formula, cell);
      continue;
    }
    if (letter < 'A' || letter > 'Y') continue;
    const int h = letter - 'A' + 1;
    const uint16_t column = block.column_of_heading[h];
    if (!column) continue;
    for (uint32_t i = 0; i < end; ++i) {
      if (block.line_table[i].form_line != row) continue;
      // The old value is read by data column, while the cell below is named by heading. Each
      // matching line is tested on its own, so one statement may change some lines of a form line
      // and leave others.
      if (!condition_holds(conditions, evaluator.cell_at(column - 1, i))) continue;
      formula_cell cell{h - 1, i};
      evaluator.evaluate_formula(formula, cell);
    }
  }
}

}  // namespace

void run_formulas(statement_block& block) {
  if (!block.amount_values || !block.form) return;
  formula_evaluator evaluator(block);
  const uint32_t end = terminator_of(block);
  line_formulas(block, evaluator, end);
  column_formulas(block, evaluator, end);
  formula_statements(block, evaluator, end);
}

}  // namespace statements
