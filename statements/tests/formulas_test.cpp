// The formula language: the compiler's tokens, the evaluator over a grid laid out by hand, and the
// three phases over a form.
#include <cstdlib>

#include "platform/basecore/object_table.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/transcript.h"
#include "record/records.h"
#include "statements/formulas.h"
#include "statements/tests/statement_fixture.h"

namespace {

using statements::compile_formula;
using statements::compile_result;
using statements::compiled_formula;
using statements::formula_cell;

// A grid laid out by hand: statement lines by form line, headings with data columns, cells.
class formula_test : public statement_test {
 protected:
  // `form_lines`: the form line of each statement line; `headings`: per heading whether it has
  // a data column.
  void lay_out(const std::vector<uint16_t>& form_lines, const std::vector<bool>& headings) {
    statements::release_run(block);
    const uint32_t length = static_cast<uint32_t>(form_lines.size()) + 1;
    block.line_table =
        static_cast<statements::line_entry*>(std::calloc(length, sizeof(statements::line_entry)));
    block.line_capacity = length;
    for (uint32_t i = 0; i + 1 < length; ++i) block.line_table[i].form_line = form_lines[i];
    block.last_line = static_cast<uint16_t>(length - 1);
    block.column_length = length;
    block.data_column_count = 0;
    for (size_t h = 0; h < headings.size(); ++h) {
      block.column_of_heading[h + 1] = headings[h] ? ++block.data_column_count : 0;
    }
    block.heading_count = static_cast<uint16_t>(headings.size());
    const size_t cells = size_t{length} * std::max<int>(1, block.data_column_count);
    block.amount_values = static_cast<double*>(std::calloc(cells, sizeof(double)));
    block.amount_grid = static_cast<int64_t*>(std::calloc(cells, sizeof(int64_t)));
    block.register_block = static_cast<double*>(std::calloc(1001, sizeof(double)));
  }
  double& at(int d, uint32_t line) {
    return block.amount_values[size_t{block.column_length} * d + line];
  }
  void use_form(const std::map<int, texts>& fields) {
    const unique_buf made = make_form(fields);
    if (block.form) basecore::buf_free(block.form);
    block.form = record::rctmp();
    record::rccpy(made.get(), block.form);
  }
  double evaluate(std::string_view text, int heading = 0, uint32_t line = 0) {
    compiled_formula formula;
    EXPECT_EQ(compile_formula(text, formula), compile_result::ready) << text;
    statements::formula_evaluator evaluator(block);
    formula_cell cell{heading, line};
    return evaluator.value_of(formula, cell);
  }
  std::string tokens_of(std::string_view text) {
    compiled_formula formula;
    if (compile_formula(text, formula) != compile_result::ready) return "not used";
    std::string shown;
    for (const auto& token : formula.tokens) {
      if (token.op) {
        shown += token.op;
      } else {
        shown += "[" + formula.operands[token.ref - 1] + "]";
      }
    }
    return shown;
  }
};

TEST_F(formula_test, TheCompilerTurnsTextIntoTokensAndOperands) {
  const std::pair<std::string_view, std::string_view> table[] = {
      {"-A1+B1", "N[A1]+[B1]"},
      {"+A1", "[A1]"},
      {"(-A1)*2", "(N[A1])*[2]"},
      {"A1 - B1", "[A1]-[B1]"},
      {"A1 MIN B1", "[A1]m[B1]"},
      {"A1 MAX B1", "[A1]M[B1]"},
      {"B10..C12", "[B10]:[C12]"},
      {"@ABS(A1)", "A([A1])"},
      {"@NEG(A1)", "N([A1])"},
      {"@SUM(A1+A2)", "([A1]+[A2])"},
      {"@MULT(3)*A1", "[^3]*[A1]"},
      {"@UNITS(2)/A1", "[%2]/[A1]"},
      {"A1 ! the rest is a comment -", "[A1]"},
      {"@FORMFEED(1)A1+@TAB(4)B1@ROW(2)@COL(3)@LINEFEED(2)", "[A1]+[B1]"},
      {"Z1..Z3", "[Z1]:[Z3]"},
      {"1.5*A$", "[1.5]*[A$]"},
  };
  for (const auto& [text, tokens] : table) EXPECT_EQ(tokens_of(text), tokens) << text;
  compiled_formula formula;
  EXPECT_EQ(compile_formula("@FORMFEED(1)A1", formula), compile_result::ready);
  EXPECT_TRUE(formula.form_feed);
  EXPECT_EQ(compile_formula("()", formula), compile_result::not_used);  // no operand
}

TEST_F(formula_test, AFormulaThatCannotBeReadIsNotUsedAndSaysSo) {
  // 80 characters are read: 29 operands and 28 operators are 57 tokens.
  std::string many_tokens = "1";
  for (int i = 0; i < 28; ++i) many_tokens += "+1";
  const std::pair<std::string, std::string> table[] = {
      {"@XY(1)+A1", "No such function - @XY(1"},
      {"a1+B1", "Formula error - a1+B1"},
      {"A1=B1", "Formula error - A1=B1"},
      {"A1,B1", "Formula error - A1,B1"},
      {"(A1+B1", "Formula error - (A1+B1"},
      {"A1+B1)", "Formula error - A1+B1)"},
      {")A1(", "Formula error - )A1("},
      {many_tokens, "Formula error - " + many_tokens.substr(0, 20)},
  };
  for (const auto& [text, status] : table) {
    compiled_formula formula;
    batchwork::show_status("");
    EXPECT_EQ(compile_formula(text, formula), compile_result::not_used) << text;
    EXPECT_EQ(batchwork::last_status(), status) << text;
  }
  // 55 tokens are still a formula.
  std::string fifty_five = "1";
  for (int i = 0; i < 27; ++i) fifty_five += "+1";
  compiled_formula formula;
  EXPECT_EQ(compile_formula(fifty_five, formula), compile_result::ready);
  EXPECT_EQ(formula.tokens.size(), 55u);
}

TEST_F(formula_test, TheEvaluatorKeepsPrecedenceAndTheMinMaxRule) {
  // Form lines 1 and 2, headings A and B with data columns.
  lay_out({1, 2}, {true, true});
  at(0, 0) = 3;  // A1
  at(1, 0) = 5;  // B1
  at(0, 1) = 7;  // A2
  const std::pair<std::string_view, double> table[] = {
      {"-A1+B1", 2},        {"(A1+B1)*2", 16},     {"A1+B1*2", 13},    {"A1 MIN B1", 5},
      {"A1 MAX B1", 3},     {"A1/0", 0},           {"@ABS(A1-B1)", 2}, {"@NEG(A2)", -7},
      {"B1-A1-1", 1},       {"A1*(B1-(A2-4))", 6}, {"A9+1", 1},        {"12/4/3", 1},
      {"A1 MIN B1 + 1", 6}, {"@SUM(A1+B1)/2", 4},  {"A$+B$", 8},       {"$2*2", 14},
  };
  for (const auto& [text, value] : table) {
    EXPECT_DOUBLE_EQ(evaluate(text, 0, 0), value) << text;
  }
  // '$' as a row is the current line, as a column the current heading.
  EXPECT_DOUBLE_EQ(evaluate("A$", 0, 1), 7);
  EXPECT_DOUBLE_EQ(evaluate("$1", 1, 1), 5);
}

TEST_F(formula_test, ARangeSumsTheLastLineOfEachFormLine) {
  // Form lines 10, 11 (three lines), 12; headings A, B, C.
  lay_out({10, 11, 11, 11, 12}, {true, true, true});
  for (uint32_t i = 0; i < 5; ++i) {
    at(0, i) = 1000;
    at(1, i) = 10.0 * (i + 1);
    at(2, i) = 1.0 * (i + 1);
  }
  // B10 = 10, B11 = 40 (its last line), B12 = 50; C the same / 10.
  EXPECT_DOUBLE_EQ(evaluate("B10..C12"), 110);
  EXPECT_DOUBLE_EQ(evaluate("C12..B10"), 110);
  EXPECT_DOUBLE_EQ(evaluate("B11..B11"), 40);
  block.register_block[2] = 1.5;
  block.register_block[3] = 2.5;
  block.register_block[4] = 4;
  EXPECT_DOUBLE_EQ(evaluate("Z2..Z4"), 8);
  EXPECT_DOUBLE_EQ(evaluate("Z4..Z2+1"), 9);
}

TEST_F(formula_test, RegistersScreenValuesAndUnits) {
  lay_out({1}, {true});
  block.register_block[7] = 4;
  block.register_block[1000] = 2;
  EXPECT_DOUBLE_EQ(evaluate("Z7*Z1000"), 8);
  batchwork::show_status("");
  EXPECT_DOUBLE_EQ(evaluate("Z1001+1"), 1);
  EXPECT_EQ(batchwork::last_status(), "Z-register out of range - Z1001");
  (void)error::take_transcript();
  EXPECT_DOUBLE_EQ(evaluate("Z$+2"), 2);
  const auto shown = error::take_transcript();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].flags, 0x430u);
  EXPECT_EQ(shown[0].text, "Can't use {$} for row in Z-register");
  field::fld_put(data_record.get(), 40, 1, "2.5");
  field::fld_put(data_record.get(), 40, 3, "-4");
  EXPECT_DOUBLE_EQ(evaluate("@MULT(1)*@MULT(3)"), -10);
  EXPECT_DOUBLE_EQ(evaluate("@MULT(2)+1"), 1);
  block.unit_total[2] = 12'5000;
  EXPECT_DOUBLE_EQ(evaluate("@UNITS(2)*2"), 25);
  EXPECT_DOUBLE_EQ(evaluate("@UNITS(21)+@UNITS(0)+1"), 1);  // outside 1 to 20
}

TEST_F(formula_test, UnitsComeFromTheCentreTheColumnTheTotalsOrTheAccount) {
  add_chart({{".10", "Seed", 0x1, 0, "", "", {"40", "", "", "7"}},
             {".20", "Chem", 0x1, 0, "", "", {"", "", "", "9"}},
             {"4010", "Sales", 0x10, 0, "", "", {"", "", "3"}}});
  lay_out({1, 2}, {true, true});
  block.run_database = db;
  block.line_table[0].account = address_of("4010");
  block.line_table[0].centre = address_of(".10");
  block.line_table[1].account = address_of("4010");
  use_form({{38, {"A", "B"}}, {49, {"", ".20"}}});
  EXPECT_DOUBLE_EQ(evaluate("@UNITS(1)", 0, 0), 40);  // the line's centre
  EXPECT_DOUBLE_EQ(evaluate("@UNITS(4)", 1, 1), 9);   // the column's centre
  EXPECT_DOUBLE_EQ(evaluate("@UNITS(3)", 0, 1), 3);   // the account's
  block.unit_total[3] = 2'0000;
  EXPECT_DOUBLE_EQ(evaluate("@UNITS(3)", 0, 1), 2);  // the run's total comes before the account
}

// The phases over a form: line formulas, column formulas, statements.
TEST_F(formula_test, LineFormulasFillEachDataColumnButThoseThatRefuse) {
  // Form lines 1, 2 and 3 (five lines); headings A, B (0x40000), C (no data column), D (0x80000).
  lay_out({1, 2, 3, 3, 3, 3, 3}, {true, true, false, true});
  block.columns[1].flags = 0x40000;
  block.columns[2].flags = 0x80000;
  for (int d = 0; d < 3; ++d) {
    at(d, 0) = 10.0 * (d + 1);
    at(d, 1) = 1;
  }
  use_form({{38, {"A", "B", "C", "D"}}, {25, {"", "$1*2+$2", "$1+100"}}});
  statements::run_formulas(block);
  EXPECT_DOUBLE_EQ(at(0, 1), 21);
  EXPECT_DOUBLE_EQ(at(1, 1), 1);  // 0x40000: no line formulas
  EXPECT_DOUBLE_EQ(at(2, 1), 61);
  for (uint32_t i = 2; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(at(0, i), 110) << i;
    EXPECT_DOUBLE_EQ(at(1, i), 0) << i;
    // 0x80000: the last two lines of the form line only.
    EXPECT_DOUBLE_EQ(at(2, i), i >= 5 ? 130 : 0) << i;
  }
}

TEST_F(formula_test, AFormulaThatIsNotUsedLeavesItsCellsAsTheyAre) {
  lay_out({1, 2, 2}, {true});
  at(0, 0) = 5;
  at(0, 1) = 6;
  at(0, 2) = 7;
  use_form({{38, {"A"}}, {25, {"", "@XY(1)+A1"}}});
  batchwork::show_status("");
  statements::run_formulas(block);
  EXPECT_EQ(batchwork::last_status(), "No such function - @XY(1");
  EXPECT_DOUBLE_EQ(at(0, 1), 6);
  EXPECT_DOUBLE_EQ(at(0, 2), 7);
}

TEST_F(formula_test, AFormulaOnAFormLineWithoutLinesAddsNothing) {
  lay_out({1, 3}, {true});
  at(0, 0) = 5;
  use_form({{38, {"A"}}, {25, {"", "A1*3", "A2+A1"}}});
  statements::run_formulas(block);
  EXPECT_DOUBLE_EQ(at(0, 0), 5);
  EXPECT_DOUBLE_EQ(at(0, 1), 5);  // A2 has no line: 0
}

TEST_F(formula_test, ColumnFormulasDecideByTheNextLine) {
  // Form lines 1, 2 ('S' = 0x10000000), 3, 4 ('T' = 0x20000000, two lines), 5.
  lay_out({1, 2, 3, 4, 4, 5}, {true, true});
  for (uint32_t i = 0; i < 6; ++i) at(0, i) = i + 1;
  use_form({{38, {"A", "B"}}, {18, {"", "A$*10"}}, {24, {"", "S", "", "T", ""}}});
  statements::run_formulas(block);
  // Line 0 is decided by line 1 (form line 2, S): left; line 2 by line 3 (form line 4, T) whose
  // next line is of form line 4 too: left; line 3 by line 4 (T, next line form line 5): taken.
  const double expected[] = {0, 20, 0, 40, 50, 60};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(at(1, i), expected[i]) << i;
}

TEST_F(formula_test, StatementsAssignUnderTheirConditions) {
  lay_out({1, 2, 3}, {true, true});
  at(0, 0) = -4;
  at(0, 1) = 0;
  at(0, 2) = 6;
  block.register_block[5] = 0;
  // Conditions: '1' 0x2 zero, '2' 0x4 not zero, '3' 0x8 above, '4' 0x10 not below, '5' 0x20
  // below, '6' 0x40 not above.
  struct row {
    std::string condition;
    std::vector<double> b;  // column B after "B1", "B2", "B3" = 99
  } table[] = {
      {"", {99, 99, 99}},  {"1", {-4, 99, 6}}, {"2", {99, 0, 99}}, {"3", {-4, 0, 99}},
      {"4", {-4, 99, 99}}, {"5", {99, 0, 6}},  {"6", {99, 99, 6}},
  };
  for (const row& each : table) {
    for (uint32_t i = 0; i < 3; ++i) at(1, i) = at(0, i);
    use_form({{38, {"A", "B"}},
              {35, {" B1", "B2", "B3"}},
              {36, {each.condition, each.condition, each.condition}},
              {37, {"99", "99", "99"}}});
    statements::run_formulas(block);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(at(1, i), each.b[i]) << "condition " << each.condition << " line " << i;
    }
  }
}

TEST_F(formula_test, OnlyAZTargetWritesARegister) {
  lay_out({1, 2, 3, 4, 5, 6}, {true, true});
  at(0, 0) = 3;
  block.register_block[1] = 8;
  // A5 takes Z1 into its cell, not into register 5; Z2 takes a sum; the column A line formula of
  // form line 6 reads a register and still writes its cell.
  use_form({{38, {"A", "B"}},
            {25, {"", "", "", "", "", "Z1+1"}},
            {35, {"A5", "Z2", "Z3"}},
            {36, {"", "", "2"}},
            {37, {"Z1", "A1+Z1", "5"}}});
  statements::run_formulas(block);
  EXPECT_DOUBLE_EQ(at(0, 4), 8);
  EXPECT_DOUBLE_EQ(block.register_block[5], 0);
  EXPECT_DOUBLE_EQ(block.register_block[2], 11);
  EXPECT_DOUBLE_EQ(block.register_block[3], 0);  // not zero is asked: Z3 is 0
  EXPECT_DOUBLE_EQ(at(0, 5), 9);
  EXPECT_DOUBLE_EQ(block.register_block[6], 0);
  // A target register out of range stores nothing and names it.
  use_form({{38, {"A", "B"}}, {35, {"Z1001"}}, {37, {"4"}}});
  batchwork::show_status("");
  statements::run_formulas(block);
  EXPECT_EQ(batchwork::last_status(), "Z-register out of range - Z1001");
}

}  // namespace
