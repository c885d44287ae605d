/*
 * Checks the printer listings and the test print of a demo company by running the command-line
 * programs and reading their output. The fixture sets the environment and then builds a new
 * company, which both tests use. One test compares the listed profiles and printers; the other
 * prints a small text file and inspects the PDF it names.
 */
#include <cstdlib>
#include <regex>

#include "support/fixtures.h"
#include "support/pdf_tools.h"
#include "support/processes.h"

namespace {

struct DemoPrinters : task_test {
  DemoPrinters() {
    // The variables are set before the first run_program, so that mkcompany and the later programs
    // can inherit them.
    setenv("OMBRIX_SUPERVISOR_PASSWORD", "harvest moon", 1);
    setenv("OMBRIX_PRINT_DIR", path_of("print").c_str(), 1);
    setenv("CUPS_SERVER", path_of("no-cups.sock").c_str(), 1);  // none of the machine's
    EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  }
  ~DemoPrinters() override {
    unsetenv("OMBRIX_PRINT_DIR");
    unsetenv("CUPS_SERVER");
  }
};

TEST_F(DemoPrinters, TheDemoCompanyHasTwoProfilesOnThePdfPrinter) {
  const auto listed = run_program({"dbtool", "printers", path_of("COMPANY.DB")});
  EXPECT_EQ(listed.status, 0);
  EXPECT_THAT(listed.output,
              testing::MatchesRegex("1\\. Office on PDF, id -?[0-9]+, 850x1100, "
                                    "portrait, station any, margins 50/50/50/50, copies 1\n"
                                    "2\\. Labels on PDF, id -?[0-9]+, 850x1100, landscape, "
                                    "station any, margins 50/50/50/50, copies 1\n"));
  const auto printers = run_program({"ombrix", "--company", directory, "--printers"});
  EXPECT_EQ(printers.status, 0);
  EXPECT_EQ(printers.output, "1. Office, PDF\n2. Labels, PDF\n3. PDF\n");
}

TEST_F(DemoPrinters, APrintTestMakesAPdf) {
  write_whole_file(path_of("lines.txt"), "first\nsecond\n");
  const auto printed = run_program(
      {"ombrix", "--company", directory, "--print-test", "Labels, PDF", path_of("lines.txt")});
  // The figures are hundredths: 7.5 usable inches at 8 lines give 60 lines, shown as 6000, and 10
  // inches at 10 characters give 100, shown as 10000.
  EXPECT_EQ(printed.status, 0);
  // Landscape, half an inch all round, 8 lines and 10 characters an inch.
  EXPECT_THAT(printed.output, HasSubstr("page_lines 6000\npage_chars 10000\npages 1\n"));
  std::smatch job;
  // An assertion, because job[1] is used as a path next. The match points into printed.output,
  // which must stay unchanged until then.
  ASSERT_TRUE(std::regex_search(printed.output, job, std::regex("job (\\S+\\.pdf)")));
  EXPECT_THAT(read_whole_file(job[1]), AllOf(StartsWith("%PDF-"), HasSubstr("792 612")));
  // The file's lines, as text, each at the left margin.
  EXPECT_THAT(pdf_text(job[1]), testing::MatchesRegex(" *first\n *second\n\f"));

  const auto missing = run_program(
      {"ombrix", "--company", directory, "--print-test", "Nobody", path_of("lines.txt")});
  EXPECT_EQ(missing.status, 1);
}

}  // namespace
