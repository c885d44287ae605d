// The "STATEMENTS" screen from the main menu: the level, the leaving out of marked entries and the
// values reach the engine, and the job is the statement's.
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using testing::ContainsRegex;

// The company is made anew for each test, since the test adds a form to it.
struct StatementScreen : task_test {
  StatementScreen() { EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0); }
};

TEST_F(StatementScreen, LevelMarkedEntriesAndValuesReachTheEngine) {
  // Account 1010 has its caption in the line and its flags in a LEVEL 2 clause, so the printed
  // name tells which level reached the engine.
  write_whole_file(path_of("screen.form"),
                   "form \"SCREENTEST\" \"From the screen\"\n"
                   "heading \"Balance\" range \"B RUN\"\n"
                   "line select \"6200\"\n"
                   "line select \"1010\" caption \"Cash at level 2\" flags \"LEVEL 2 0\"\n"
                   "line caption \"Value\" formula \"@MULT(1)*100\"\n");
  ASSERT_EQ(run_program({"mkcompany", "--forms", directory, path_of("screen.form")}).status, 0);
  // Each `clear` empties a field of what it already holds before new text is typed. The 3 typed
  // last is the first value, so "@MULT(1)*100" prints 300.00.
  const auto run_with = [&](std::string_view level, std::string_view marked) {
    write_whole_file(
        path_of("screen.script"),
        join("menu \"Financial Statements\"\nclear\ntype \"SCREENTEST\"\nkey Enter\n"
             "key Enter\nkey Enter\nclear\ntype \"01/01/2025\"\nkey Enter\n"
             "type \"",
             level, "\"\nkey Enter\nclear\ntype \"12/31/2025\"\nkey Enter\nclear\ntype \"", marked,
             "\"\nkey Enter\ntype \"3\"\nkey F9\nkey Esc\n"));
    const program_result run =
        run_program({"ombrix", "--company", directory, "--script", path_of("screen.script")});
    EXPECT_EQ(run.status, 0) << run.output;
    const size_t at = run.output.find("  8 JB 1 = ");
    EXPECT_NE(at, std::string::npos) << run.output;
    // An ASSERT would not compile in a lambda that returns a string. Without this return, `npos +
    // 11` would wrap round to 10 and cut out a wrong piece.
    if (at == std::string::npos) return std::string();
    const size_t end = run.output.find('\n', at);
    // The text searched for is 11 characters long; what follows it up to the line's end is the
    // path of the job's file.
    const std::string job = run.output.substr(at + 11, end - at - 11);
    const program_result text = run_installed({"pdftotext", "-layout", job, "-"});
    EXPECT_EQ(text.status, 0) << job;
    return text.output;
  };
  const std::string plain = run_with("1", "N");
  EXPECT_THAT(plain, ContainsRegex("6200 Repairs +500.00"));
  EXPECT_THAT(plain, ContainsRegex("1010 Checking Account +[0-9,]+\\.[0-9][0-9]"));
  EXPECT_THAT(plain, ContainsRegex("Value +300.00"));
  const std::string changed = run_with("2", "Y");
  // The blanks must stand directly before the zero, so 500.00 does not match.
  EXPECT_THAT(changed, ContainsRegex("6200 Repairs +0.00"));  // the marked repair is left out
  EXPECT_THAT(changed, HasSubstr("Cash at level 2"));         // the level's clause
  EXPECT_THAT(changed, ContainsRegex("Value +300.00"));
}

}  // namespace
