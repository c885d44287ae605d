// The formula language of statement forms: a formula is compiled into tokens and operand texts,
// then evaluated in floating arithmetic over the converted grid, once per cell it applies to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/statement_block.h"

namespace statements {

inline constexpr size_t formula_size = 80;  // characters of a form field that are read
inline constexpr size_t max_tokens = 55;
inline constexpr size_t max_operand_size = 99;
inline constexpr int last_register = 1000;  // registers 0 to 1000
inline constexpr int values_prompt = 40;    // '^n': line n of this prompt of the screen

// A token: an operator or function character, or (with `op` 0) an operand (1-based, into
// `operands`) or a temporary result (negative, -1 first).
struct formula_token {
  char op = 0;
  int ref = 0;
  bool operator==(const formula_token&) const = default;
};

struct compiled_formula {
  std::vector<formula_token> tokens;
  std::vector<std::string> operands;
  bool form_feed = false;  // "@FORMFEED(" was met: the printing side starts a new page
};

enum class compile_result { ready = 0, not_used = 1 };

// Compiles a formula text; `not_used` for a formula without operand, an unknown function (its
// name in the status line) or one that cannot be read ("Formula error - " in the status line).
compile_result compile_formula(std::string_view text, compiled_formula& compiled);

// Where an evaluation reads and writes: the cell of `current_line` in the data column of
// `current_heading` (0-based), or, for a statement with a Z target, register `current_line`.
struct formula_cell {
  int current_heading = 0;
  uint32_t current_line = 0;
  bool z_target = false;
  bool z_operand = false;  // the last operand read was a register
};

class formula_evaluator {
 public:
  explicit formula_evaluator(statement_block& block);

  // The value of the formula at `cell`, stored into its target.
  double evaluate_formula(const compiled_formula& formula, formula_cell& cell);
  // The value alone.
  double value_of(const compiled_formula& formula, formula_cell& cell);

  // Reads operand text `text` as a value.
  double operand_value(std::string_view text, formula_cell& cell);
  // A register: 0, after its message, outside 0 to 1000.
  double read_register(long n);
  bool store_register(long n, double value);
  // The cell of a data column (0-based) at a line; 0 outside the grid.
  double& cell_at(int data_column, uint32_t line);

  // The last statement line of a form line; -1 when it has none.
  long last_line_of(long form_line) const;

 private:
  struct corner {
    int data_column = 0;
    long row = 0;  // a form line, or a register
    bool z = false;
  };
  // One corner of a range; false after the message of 'Z$'.
  bool range_corner(std::string_view text, const formula_cell& cell, corner& read);
  double range_sum(std::string_view low, std::string_view high, formula_cell& cell);
  int data_column_of_letter(char letter) const;
  double unit_value(long n, const formula_cell& cell);

  statement_block& block_;
  std::vector<long> last_line_;  // by form line
  double outside_ = 0;
};

// The three formula phases over the converted grid: line formulas, column formulas, statements.
void run_formulas(statement_block& block);

}  // namespace statements
