// Statement forms as text, the demo's forms and `ombrix --statement FORM --lines`.
#include <filesystem>

#include "platform/statex2/printing/statement_lines.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tools/form_text/form_text.h"

namespace {

TEST(FormText, ReadsWhatItPrints) {
  // `print_form` has to give this text back byte for byte, so the words of a line stand in the
  // order in which it prints them. In "\\xFF" the backslash is part of the form text: the parser,
  // not the C++ compiler, turns it into the byte.
  const std::string text =
      "form \"TEST\" \"A test form\"\n"
      "options \"I&\"\n"
      "heading \"Year\" range \"YEAR\" flags \"Y\" note \"all\"\n"
      "heading \"Budget\" formula \"A1*2\"\n"
      "line caption \"REVENUE\"\n"
      "line select \"4000 TO 4999<4800>\" caption \"Total\" level \"2\" flags \"B LEVEL 2 T\" "
      "formula \"-$$\"\n"
      "line\n"
      "line types \"4<5\" source \"16\" centres \".1*\" companies \"1,2\"\n"
      "statement \"Z1\" \"8\" \"A1+B1\"\n"
      "field 57 \".10\\xFF.20\"\n";
  const form_text::parse_result read = form_text::parse_forms(text, "test.form");
  // The size is asserted first because `forms[0]` is read next. `form` below is a plain pointer
  // into `read`, which has to outlive it.
  ASSERT_EQ(read.fault, "");
  ASSERT_THAT(read.forms, SizeIs(1));
  buf_block* const form = read.forms[0].record.get();
  EXPECT_EQ(read.forms[0].name, "TEST");
  EXPECT_EQ(field::fld_text(form, 19, 2), "4000 TO 4999<4800>");
  EXPECT_EQ(field::fld_text(form, 24, 2), "B LEVEL 2 T");
  EXPECT_EQ(field::fld_text(form, 38, 2), "Budget");
  EXPECT_EQ(field::fld_text(form, 18, 2), "A1*2");
  EXPECT_EQ(field::fld_text(form, 14, 1), "all");
  EXPECT_EQ(field::fld_text(form, 34, 4), "4<5");
  EXPECT_EQ(field::fld_text(form, 37, 1), "A1+B1");
  // The byte FF parts the values of a field, so ".10\xFF.20" is stored as two values and the
  // second is ".20".
  EXPECT_EQ(field::fld_text(form, 57, 2), ".20");
  EXPECT_EQ(form_text::print_form(form), text);
}

TEST(FormText, NamesTheLineOfAFault) {
  // One character more than the 80 a formula may have.
  const std::string formula(81, '1');
  const std::pair<std::string, std::string> cases[] = {
      {"line caption \"X\"\n", "f.form:1: line before the first form"},
      {"form \"A\" \"B\"\nline select\n", "f.form:2: select needs a value"},
      {"form \"A\" \"B\"\nline colour \"red\"\n", "f.form:2: \"colour\" is not a word of line"},
      {"form \"A\" \"B\"\n\n# a comment\nline formula \"" + formula + "\"\n",
       "f.form:4: the formula is longer than 80 characters"},
      {"form \"A\" \"B\"\nstatement \"Z1\" \"\" \"" + formula + "\"\n",
       "f.form:2: the formula is longer than 80 characters"},
      {"form \"A\" \"B\"\nfield 19 \"4010\"\n", "f.form:2: field 19 is written by its own word"},
      {"form \"A\" \"B\"\nfield 0 \"x\"\n",
       "f.form:2: field takes a number from 1 to 1000 and a text"},
      {"form \"A\" \"B\"\nline select \"4\\xFF5\"\n", "f.form:2: field 19 cannot hold that text"},
      {"form \"\" \"B\"\n", "f.form:1: the form has no name"},
      {"form \"A\" \"B\"\nstanza\n", "f.form:2: \"stanza\" is not a statement of a form file"},
      {"# nothing\n", "f.form:1: the file holds no form"},
  };
  for (const auto& [text, fault] : cases) {
    const form_text::parse_result read = form_text::parse_forms(text, "f.form");
    EXPECT_EQ(read.fault, fault) << text;
    // A fault gives no forms at all, even where the `form` line before it was good.
    EXPECT_THAT(read.forms, IsEmpty());
  }
}

struct StatementRun : task_test {
  StatementRun() { EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0); }

  program_result statement(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"ombrix", "--company", directory, "--statement"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_program(arguments);
  }
  // The lines are copied into strings since `result` is often a temporary, as in
  // `output_lines(statement(...))`, and views into its output would dangle. Unlike a filter for
  // one kind of line, this keeps the status lines and the closing count.
  texts output_lines(const program_result& result) const {
    texts lines;
    for (std::string_view line : text::split(result.output, '\n')) {
      if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
  }
};

TEST_F(StatementRun, ListsTheLinesOfTheDemoIncomeStatement) {
  const program_result run = statement({"INCOME", "--lines"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(output_lines(run),
            (texts{"status 6200", "line 1 form 1 level 0 flags 0x01 company 0 account -",
                   "line 2 form 2 level 2 flags 0x08 company 1 account 4000",
                   "line 3 form 2 level 2 flags 0x48 company 1 account 4010",
                   "line 4 form 2 level 2 flags 0x08 company 1 account 4800",
                   "line 5 form 2 level 2 flags 0x08 company 1 account 4900",
                   "line 6 form 2 level 1 flags 0x08 company 0 account -",
                   "line 7 form 3 level 0 flags 0x01 company 0 account -",
                   "line 8 form 4 level 2 flags 0x44 company 1 account 5010",
                   "line 9 form 4 level 2 flags 0x04 company 1 account 5100",
                   "line 10 form 4 level 1 flags 0x04 company 0 account -",
                   "line 11 form 5 level 0 flags 0x01 company 0 account -",
                   "line 12 form 6 level 0 flags 0x01 company 0 account -",
                   "line 13 form 7 level 2 flags 0x44 company 1 account 6010",
                   "line 14 form 7 level 2 flags 0x44 company 1 account 6100",
                   "line 15 form 7 level 2 flags 0x04 company 1 account 6150",
                   "line 16 form 7 level 2 flags 0x44 company 1 account 6200",
                   "line 17 form 7 level 1 flags 0x04 company 0 account -",
                   "line 18 form 8 level 0 flags 0x01 company 0 account -", "lines 18"}));
}

TEST_F(StatementRun, TheGroupListInterleavesTheBranchCompany) {
  const texts lines = output_lines(statement({"INCOME", "--lines", "--companies", "GROUP"}));
  EXPECT_THAT(lines, Contains("line 6 form 2 level 1 flags 0x48 company 2 account 4010"));
  EXPECT_THAT(lines, Contains("line 9 form 4 level 2 flags 0x04 company 2 account 5010"));
  EXPECT_THAT(lines, Contains("status 5010"));  // the branch's accounts come last
  // Without its database the list is refused before anything runs.
  std::filesystem::remove(path_of("BRANCH.DB"));
  // The same arguments worked above, so the refusal comes from the removed database alone.
  const program_result refused = statement({"INCOME", "--lines", "--companies", "GROUP"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.output,
              HasSubstr("Company 2 (BRANCH.DB) cannot be opened; no statement made"));
  EXPECT_THAT(refused.output, Not(HasSubstr("line 1 ")));
}

// A name that is not known gives status 2, while a known list whose database is missing gives 1.
TEST_F(StatementRun, UnknownFormsAndListsAreNamed) {
  const program_result form = statement({"NOSUCH", "--lines"});
  EXPECT_EQ(form.status, 2);
  EXPECT_THAT(form.output, HasSubstr("no statement form \"NOSUCH\""));
  const program_result list = statement({"INCOME", "--lines", "--companies", "NOSUCH"});
  EXPECT_EQ(list.status, 2);
  EXPECT_THAT(list.output, HasSubstr("no company list \"NOSUCH\""));
}

TEST_F(StatementRun, ProgressShowsEveryStatusText) {
  // The form selects accounts from 4000 on, yet the first status is 1010: the run passes through
  // the whole ledger, not just the accounts that will be printed.
  const texts lines = output_lines(statement({"INCOME", "--lines", "--progress"}));
  texts statuses;
  std::ranges::copy_if(lines, std::back_inserter(statuses),
                       [](const std::string& line) { return line.starts_with("status "); });
  EXPECT_THAT(statuses, SizeIs(21));  // every account of the demo ledger, in key order
  EXPECT_EQ(statuses.front(), "status 1010");
  EXPECT_EQ(statuses.back(), "status 6200");
}

TEST_F(StatementRun, FormsFromFilesReplaceThoseOfTheirNamesAndTheDetailLevelReachesTheFlags) {
  // `dbtool form` prints the stored form as text, which lets the test compare it before and after
  // a load.
  const std::string before =
      run_program({"dbtool", "form", path_of("COMPANY.DB"), "INCOME"}).output;
  const std::string long_formula(81, '1');
  write_whole_file(path_of("bad.form"),
                   "form \"INCOME\" \"Changed\"\nline select \"4*\"\n"
                   "line caption \"x\" formula \"" +
                       long_formula + "\"\n");
  const program_result bad = run_program({"mkcompany", "--forms", directory, path_of("bad.form")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.output, HasSubstr("bad.form:3: the formula is longer than 80 characters"));
  EXPECT_EQ(run_program({"dbtool", "form", path_of("COMPANY.DB"), "INCOME"}).output, before);

  const std::string text =
      "form \"INCOME\" \"By level\"\n"
      "line select \"1010\" flags \"LEVEL 2 3\"\n"
      "line select \"4010,4900\" flags \"3\"\n";
  write_whole_file(path_of("level.form"), "# by detail level\n" + text);
  ASSERT_EQ(run_program({"mkcompany", "--forms", directory, path_of("level.form")}).status, 0);
  // The comment in front of the form is read past and not stored, so the printed form equals
  // `text` without it.
  EXPECT_EQ(run_program({"dbtool", "form", path_of("COMPANY.DB"), "INCOME"}).output, text);
  // The same form line gives level 0 at detail level 1 and level 1 at detail level 2, so the
  // clause "LEVEL 2 3" takes effect in the second run alone.
  EXPECT_THAT(output_lines(statement({"INCOME", "--lines", "--level", "1"})),
              Contains("line 1 form 1 level 0 flags 0x41 company 1 account 1010"));
  EXPECT_THAT(output_lines(statement({"INCOME", "--lines", "--level", "2"})),
              Contains("line 1 form 1 level 1 flags 0x48 company 1 account 1010"));
  // The other form is there as it was.
  EXPECT_EQ(statement({"BALANCE", "--lines"}).status, 0);
}

}  // namespace

// The fixture can be named here though its namespace is closed, because the names of an unnamed
// namespace stay visible in the rest of the file.
TEST_F(StatementRun, TheGridOfTheIncomeStatementHoldsLastYearsFirstQuarter) {
  const program_result run =
      statement({"INCOME", "--from", "03/01/2026", "--to", "03/31/2026", "--grid"});
  EXPECT_EQ(run.status, 0) << run.output;
  const texts lines = output_lines(run);
  EXPECT_THAT(lines, Contains("column C \"Prior year to date\" period 01/01/2025 to 03/31/2025 "
                              "flags 0x40000000 route -"));
  // Sales of 10,500.00, 11,000.00 and 11,500.00, and their cost at six tenths.
  EXPECT_THAT(lines, Contains(HasSubstr("account 4010 cells 0.00 -3591.99 -33000.00")));
  // 10,500.00 + 11,000.00 + 11,500.00 = 33,000.00, and six tenths of that is 19,800.00.
  EXPECT_THAT(lines, Contains(HasSubstr("account 5010 cells 0.00 0.00 19800.00")));
  // The year's balance sheet: the repair is in, the purchase invoice of 2026 backed out.
  const texts balance = output_lines(statement({"BALANCE", "--to", "12/31/2025", "--grid"}));
  EXPECT_THAT(balance, Contains(HasSubstr("account 6200 cells 500.00 0.00 850.00")));
  EXPECT_THAT(balance, Contains(HasSubstr("account 1300 cells 250.00 0.00")));
  EXPECT_THAT(balance, Contains(HasSubstr("route back out")));
  // Leaving the marked repair out builds the balances from day 0.
  const texts marked =
      output_lines(statement({"BALANCE", "--to", "12/31/2025", "--grid", "--exclude-marked"}));
  // Compared with the run above, the first cell falls from 500.00 to 0.00, the amount of the
  // marked repair, and the third stays at 850.00.
  EXPECT_THAT(marked, Contains(HasSubstr("account 6200 cells 0.00 0.00 850.00")));
  EXPECT_THAT(marked, Contains(HasSubstr("route day 0")));
}

TEST_F(StatementRun, BadDatesOfTheGridAreNamed) {
  // 02/30/2026 has the right shape but is no day of the calendar, so a check of the pattern would
  // not catch it. In the last row both dates are good and their order is at fault.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--to", "02/30/2026"}, "ombrix: --to \"02/30/2026\" is no date (MM/DD/YYYY)"},
      {{"--to", "03/31/2026", "--from", "tomorrow"},
       "ombrix: --from \"tomorrow\" is no date (MM/DD/YYYY)"},
      {{"--from", "03/31/2026", "--to", "03/01/2026"},
       "ombrix: --to 03/01/2026 is before --from 03/31/2026"},
  };
  for (const auto& [dates, said] : cases) {
    std::vector<std::string> arguments = {"INCOME", "--grid"};
    arguments.insert(arguments.end(), dates.begin(), dates.end());
    const program_result run = statement(arguments);
    EXPECT_EQ(run.status, 2) << said;
    EXPECT_THAT(run.output, HasSubstr(said));
  }
}

namespace {

// An amount that is no whole number is named, the rest counted, and the run fails.
TEST_F(StatementRun, AGridWithATransactionItCouldNotCountSaysItIsIncomplete) {
  // 0 means that no transaction was changed; it is also what ends the walk along the chain below.
  dma changed = 0;
  {
    const int db = dbselect::open_database(path_of("COMPANY.DB"));
    for (dma at = record::mlfirst(db, record::dadfil(db, "TRANSACTION")); at != 0;
         at = record::mlget(db, at, 1)) {
      // Declared inside the loop, the buffer is given up at the end of each turn, on `continue`
      // and `break` too, and so before the database is closed.
      const unique_buf held(record::rcredl(db, at));
      if (field::fld_num(held.get(), -2, 2) != text::text_to_date("01/15/2025")) continue;
      // The decimal point is what makes the amount unreadable. It goes into the first value of
      // field 1, which the message calls entry 1.
      field::fld_put(held.get(), 1, 1, "1050.5");
      ASSERT_NE(record::rcwrt(db, held.get()), 0);
      changed = at;
      // One changed record is enough, and the message is checked for exactly this record's number.
      break;
    }
    // The database is closed before the program opens it in its own process.
    record::obxclose(db);
  }
  // Without this check a demo company with no transaction on 01/15/2025 would fail further down
  // with a misleading message.
  ASSERT_NE(changed, 0);
  const program_result run =
      statement({"INCOME", "--from", "01/01/2025", "--to", "01/31/2025", "--grid"});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(join("Could not read the amount \"1050.5\" of entry 1 of "
                                         "transaction ",
                                         changed, ": the statement is incomplete.")));
}

}  // namespace
