// `ombrix --statement FORM`: the printed statement of the demo's forms as text and as a PDF, the
// values and the level reaching the engine, and what is refused.
#include <filesystem>

#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

// Each test gets its own new demo company in `directory`, so it may delete or replace files there.
// The check is an EXPECT because gtest's ASSERT macros return from the function and do not compile
// in a constructor.
struct StatementPrint : task_test {
  StatementPrint() { EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0); }

  // `more` has to begin with the form's name: the list it is appended to ends in `--statement`,
  // which takes the next argument as its value.
  program_result statement(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"ombrix", "--company", directory, "--statement"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_program(arguments);
  }
  // The output's lines without the job's note.
  static texts lines_of(const std::string& output) {
    texts lines;
    for (std::string_view line : text::split(output, '\n')) {
      // Since the `pages` note is dropped here, a test that wants it has to look in `run.output`
      // itself.
      if (!line.empty() && !line.starts_with("pages ")) lines.emplace_back(line);
    }
    return lines;
  }
  // A line with its runs of blanks made one.
  static std::string squeezed(std::string_view line) {
    std::string shown;
    for (const char c : line) {
      // A blank is dropped at the start and after another blank, so "  4010 Sales      3,591.99"
      // becomes "4010 Sales 3,591.99". The one blank that can remain at the end is taken off after
      // the loop.
      if (c == ' ' && (shown.empty() || shown.back() == ' ')) continue;
      shown += c;
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
  }
  texts pdf_lines(const std::string& file) {
    // The blanks pdftotext puts between columns need not match the printed text, which is why
    // these lines are compared squeezed. The last "-" sends the text to standard output.
    const program_result text = run_installed({"pdftotext", "-layout", file, "-"});
    EXPECT_EQ(text.status, 0);
    texts lines;
    // `text::split` still finds the namespace although a local variable is called `text`: a name
    // before `::` is looked up among namespaces and types.
    for (std::string_view line : text::split(text.output, '\n')) {
      while (line.starts_with('\f')) line.remove_prefix(1);  // a page begins
      const std::string shown = squeezed(line);
      if (!shown.empty() && shown != "\f") lines.push_back(shown);
    }
    return lines;
  }
};

TEST_F(StatementPrint, TheIncomeStatementOfTheFirstQuarter) {
  const std::string pdf = path_of("income.pdf");
  const program_result run =
      statement({"INCOME", "--from", "01/01/2026", "--to", "03/31/2026", "--pdf", pdf});
  ASSERT_EQ(run.status, 0) << run.output;
  // The period starts with the year, so the first two columns agree. The sums can be followed by
  // hand: 3,591.99 - 470.00 = 3,121.99, and for the prior year 33,000.00 - 19,800.00 - 6,900.00 =
  // 6,300.00.
  const texts expected = {
      "Demo Farm Supply",
      "Income Statement",
      "01/01/2026 to 03/31/2026",
      "                                   This period  Year to date Prior year to",
      "REVENUE",
      "  4010 Sales                          3,591.99      3,591.99     33,000.00",
      "COST OF SALES",
      "  5010 Cost of Goods Sold                 0.00          0.00     19,800.00",
      "Gross margin                          3,591.99      3,591.99     13,200.00",
      "EXPENSES",
      "  6010 Supplies                         120.00        120.00        900.00",
      "  6100 Labor                              0.00          0.00      6,000.00",
      "  6200 Repairs                          350.00        350.00          0.00",
      "                                        470.00        470.00      6,900.00",
      "Net income                            3,121.99      3,121.99      6,300.00",
  };
  // This comparison keeps the blanks and so pins the columns' positions; the one with the PDF
  // below pins words, amounts and their order.
  EXPECT_EQ(lines_of(run.output), expected);
  texts squeezed_lines;
  for (const std::string& line : expected) squeezed_lines.push_back(squeezed(line));
  EXPECT_EQ(pdf_lines(pdf), squeezed_lines);
}

TEST_F(StatementPrint, TheBalanceSheetAtTheEndOfTheYear) {
  const std::string pdf = path_of("balance.pdf");
  // No `--from` is given, and the expected heading has the period begin on 12/01/2025, the first
  // of the month of `--to`.
  const program_result run = statement({"BALANCE", "--to", "12/31/2025", "--pdf", pdf});
  ASSERT_EQ(run.status, 0) << run.output;
  // Assets of 35,750.00 against the year's earnings: cash 35,500.00 and the inventory 250.00.
  const texts expected = {
      "Demo Farm Supply",
      "Balance Sheet",
      "12/01/2025 to 12/31/2025",
      "                                     This year     Last year        Change",
      "ASSETS",
      "1010 Checking Account                35,500.00          0.00     35,500.00",
      "1300 Inventory                          250.00          0.00        250.00",
      "LIABILITIES",
      "                                          0.00          0.00          0.00",
      "EQUITY",
      "                                          0.00          0.00          0.00",
      "Earnings                             35,750.00          0.00     35,750.00",
      "Total liabilities and equity         35,750.00          0.00     35,750.00",
  };
  EXPECT_EQ(lines_of(run.output), expected);
  texts squeezed_lines;
  for (const std::string& line : expected) squeezed_lines.push_back(squeezed(line));
  EXPECT_EQ(pdf_lines(pdf), squeezed_lines);
}

TEST_F(StatementPrint, ValuesAndTheLevelReachTheFormulas) {
  // "-$$" turns the sign, as sales are held as negative amounts. The next two lines take the
  // numbers given with `--value` through `@MULT`, and the last has its flags in a LEVEL 2 clause.
  write_whole_file(path_of("values.form"),
                   "form \"VALUES\" \"Values\"\n"
                   "heading \"Year\" range \"P YTD\"\n"
                   "line select \"4010\" formula \"-$$\"\n"
                   "line caption \"Doubled\" formula \"$1*@MULT(1)\"\n"
                   "line caption \"Levelled\" flags \"LEVEL 2 0\" formula \"@MULT(2)+1\"\n");
  ASSERT_EQ(run_program({"mkcompany", "--forms", directory, path_of("values.form")}).status, 0);
  // With these values "$1*@MULT(1)" is 159,000.00 * 2 = 318,000.00, and "@MULT(2)+1" is 0.5 + 1 =
  // 1.50.
  const program_result run = statement(
      {"VALUES", "--to", "12/31/2025", "--value", "1=2", "--value", "2=0.5", "--level", "2"});
  ASSERT_EQ(run.status, 0) << run.output;
  const texts lines = lines_of(run.output);
  EXPECT_THAT(lines, Contains("4010 Sales                          159,000.00"));
  EXPECT_THAT(lines, Contains("Doubled                             318,000.00"));
  EXPECT_THAT(lines, Contains("Levelled                                  1.50"));
}

TEST_F(StatementPrint, AWideStatementGetsASmallerPitchAndAFormFeedAPage) {
  std::string form = "form \"WIDE\" \"Wide\"\n";
  for (int h = 1; h <= 6; ++h) form += "heading \"H" + std::to_string(h) + "\" range \"P YTD\"\n";
  form += "line select \"4010\"\nline select \"6*\" formula \"@FORMFEED(1)$$\"\n";
  // Eighteen columns are too wide for any pitch.
  form += "form \"WIDER\" \"Wider\"\n";
  // A line takes 32 characters and 14 more for a column, so 18 columns make 32 + 18 * 14 = 284,
  // the width named in the refusal below.
  for (int h = 1; h <= 18; ++h) form += "heading \"H" + std::to_string(h) + "\" range \"P YTD\"\n";
  form += "line select \"4010\"\nline select \"6*\"\n";
  write_whole_file(path_of("wide.form"), form);
  ASSERT_EQ(run_program({"mkcompany", "--forms", directory, path_of("wide.form")}).status, 0);
  const std::string pdf = path_of("wide.pdf");
  const program_result run = statement({"WIDE", "--to", "12/31/2025", "--pdf", pdf});
  ASSERT_EQ(run.status, 0) << run.output;
  // "6*" prints several accounts, yet two pages are expected: the page feed is made once for the
  // form line and not once for an account.
  EXPECT_THAT(run.output, HasSubstr("pages 2 at " + pdf));
  const texts lines = lines_of(run.output);
  // Three title lines, the headings, account 4010, the four accounts of "6*" and their total make
  // ten.
  ASSERT_THAT(lines, SizeIs(10));  // 6150 has no amounts and is printed: the form has no "I"
  // Index 4 is the line of account 4010, the first after the three titles and the headings.
  EXPECT_EQ(lines[4].size(), 32u + 6 * 14);  // 116 characters, wider than the printer's 75
  texts squeezed_lines;
  for (const std::string& line : lines) squeezed_lines.push_back(squeezed(line));
  EXPECT_EQ(pdf_lines(pdf), squeezed_lines);  // every line whole
  // The form line with "@FORMFEED(" begins the second page.
  const std::string pages = run_installed({"pdftotext", "-layout", pdf, "-"}).output;
  // This looks at the raw text because `pdf_lines` strips the form feed that pdftotext puts
  // between pages.
  EXPECT_THAT(pages, testing::ContainsRegex("\f *6010 Supplies"));
  const std::string wider = path_of("wider.pdf");
  const program_result refused = statement({"WIDER", "--to", "12/31/2025", "--pdf", wider});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.output, HasSubstr("the statement is 284 characters wide; printer PDF takes"));
  EXPECT_FALSE(std::filesystem::exists(wider));
}

TEST_F(StatementPrint, BadInputIsNamedAndNothingIsWritten) {
  // The missing branch database matters to the row with "GROUP"; the other rows fail for reasons
  // of their own.
  std::filesystem::remove(path_of("BRANCH.DB"));
  const std::string pdf = path_of("never.pdf");
  // Status 2 stands for arguments that make no sense, status 1 for a run that was understood but
  // could not be done.
  const std::tuple<std::vector<std::string>, int, std::string> table[] = {
      {{"NOSUCH"}, 2, "no statement form \"NOSUCH\""},
      {{"INCOME", "--to", "02/30/2026"}, 2, "--to \"02/30/2026\" is no date (MM/DD/YYYY)"},
      {{"INCOME", "--value", "x=1"}, 2, "--value \"x=1\" is no N=X with N from 1 to 99"},
      {{"INCOME", "--value", "100=1"}, 2, "--value \"100=1\" is no N=X"},
      {{"INCOME", "--companies", "GROUP"},
       1,
       "Company 2 (BRANCH.DB) cannot be opened; no statement made"},
      {{"INCOME", "--printer", "Nobody"}, 1, "printer Nobody not selected"},
  };
  // The row is copied, not referenced, because the table is const and the `--pdf` arguments are
  // added to the row's list.
  for (auto [arguments, status, said] : table) {
    arguments.insert(arguments.end(), {"--pdf", pdf});
    const program_result run = statement(arguments);
    EXPECT_EQ(run.status, status) << said;
    EXPECT_THAT(run.output, HasSubstr(said));
    // The rows share one path, so a file left by one row would fail the rows after it too.
    EXPECT_FALSE(std::filesystem::exists(pdf)) << said;
  }
}

}  // namespace
