// The time-ticket screen of the demo company run by the host program from a key script, as `make
// demo` runs it: a week's lines of the employee E100 with an overtime line, and the entries that a
// ticket refuses.
#include <filesystem>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// Every test gets a demo company of its own, made by a run of mkcompany before the test body
// starts, so what one test files cannot show up in another's figures.
struct TimeTicketRuns : task_test {
  TimeTicketRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  // setenv changes the test process itself and outlasts the fixture, so the user name is taken out
  // again for the tests that follow.
  ~TimeTicketRuns() override { unsetenv("OMBRIX_USER"); }

  // The user reaches the program through the environment, so it must be set before the child is
  // started. The script is named relative to tools/demo, and the screen's picture lands in the
  // company's directory.
  program_result run(const char* user, const char* script) {
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", "TIMETICKET", "--script",
                        join(SOURCE_DIR, "/tools/demo/", script), "--png-dir", company, "--timeout",
                        "20"});
  }
  std::string company;
};

TEST_F(TimeTicketRuns, AWeekOfLinesWithAnOvertimeLine) {
  const program_result result = run("LARSEN", "timeticket_lines.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // Hours and money show without their decimal point. 8:00 to 16:30 is 8.50 hours (850), which at
  // 18.50 is 157.25. The overtime line has 2.50 hours at 27.75, one and a half times 18.50, or
  // 69.38 rounded. The totals follow: 8.50 + 8.00 + 2.50 = 19.00 hours, and 157.25 + 148.00 +
  // 69.38 = 374.63.
  for (const char* line : {"  5 # 1 = Anna Larsen, 15 Maple Street, Fairview IA 50102\n",
                           "  9 NM 1 = E100\n",
                           "  10 SD 1 = 03022026\n",
                           "  11 ED 1 = 03082026\n",
                           "  16 DT 1 = 030226\n",
                           "  21 TF 1 = 8:00\n",
                           "  22 ZW 1 = 16:30\n",
                           "  23 UN 1 = 850\n",
                           "  24 RT 1 = 1850\n",
                           "  29 GL 1 = 6100+J1001\n",
                           "  19 JCS 1 = 18700\n",
                           "  20 JAM 1 = 38250\n",
                           "question 400 Overtime this date - make O/T line -> Y\n",
                           "  23 UN 2 = 800\n",
                           "  19 JCS 2 = 17600\n",
                           "  20 JAM 2 = 36000\n",
                           "  23 UN 3 = 250\n",
                           "  24 RT 3 = 2775\n",
                           "  25 CD 3 = 1\n",
                           "  19 JCS 3 = 7813\n",
                           "  20 JAM 3 = 11250\n",
                           "  38 TH 1 = 1900\n",
                           "  39 TW 1 = 37463\n",
                           "run: 1 screens, 0 workers, 0 failures\n"}) {
    // The newline that ends each expected text keeps 850 from matching 8500. The order of the
    // lines in the output is not checked.
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_TRUE(std::filesystem::exists(join(company, "/TIMETICKET.png")));
  // Nothing is stored: the time-ticket file holds no record.
  EXPECT_THAT(run_program({"dbtool", "info", join(company, "/COMPANY.DB")}).output,
              testing::ContainsRegex("\n +56 +TIMETICKET +0 +1 +0\n"));
}

TEST_F(TimeTicketRuns, RefusedEntriesAreKeptAndLeftOutOfTheTotals) {
  const program_result result = run("LARSEN", "timeticket_refusals.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The refused time 25:99 is still on the screen at the end, while the totals of hours and wages
  // stay at 0.
  for (const char* line :
       {"message 2000000 Date must be within the Period Start and End Dates\n",
        "message 2000000 Invalid time\n", "message 2000000 Invalid hours\n", "  21 TF 1 = 25:99\n",
        "  38 TH 1 = 0\n", "  39 TW 1 = 0\n", "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, HasSubstr("  23 UN 1 = 8.5\n"));  // as the numeric mask took it
}

TEST_F(TimeTicketRuns, TheWeekFiledPostsItsLabourAndListsTheTicketOnItsJob) {
  const program_result result = run("LARSEN", "timeticket_file.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));
  EXPECT_THAT(result.output, HasSubstr("  4 @ 1 = Add:\n")) << "the screen is ready for the next";
  const std::string database = join(company, "/COMPANY.DB");
  const program_result job = run_program({"dbtool", "show", database, "JOB", "J1001"});
  // The text searched for is 13 characters long, so the value starts at `at + 13` and runs to the
  // end of the line. The position must be known to be valid before it enters that arithmetic.
  const size_t at = job.output.find("number 7.1 = ");
  ASSERT_NE(at, std::string::npos) << job.output;
  // The script files the ticket twice, yet the job must list it only once.
  EXPECT_THAT(job.output, Not(HasSubstr("number 7.2 =")));
  const std::string ticket =
      job.output.substr(at + 13, job.output.find('\n', at) - at - 13);
  // The number that the job holds is passed with an @ before it, in place of a key, so the ticket
  // read here is the very one that the job refers to.
  const program_result stored =
      run_program({"dbtool", "show", database, "TIMETICKET", join("@", ticket)});
  // The second filing opened the same ticket at a fourth line: 4.00 hours of 03/04 on 6100.
  for (const char* line : {"text 4.1 = 850\n", "text 4.3 = 250\n", "text 23.3 = 7813\n",
                           "text 5.3 = 2775\n", "text 1.4 = 030426\n", "text 4.4 = 400\n",
                           "text 23.4 = 8800\n"}) {
    EXPECT_THAT(stored.output, HasSubstr(line)) << stored.output;
  }
  const program_result books = run_program({"dbtool", "books", database, "GJ", "3001"});
  EXPECT_EQ(books.status, 0) << books.output;
  // Each ticket line gives three rows that cancel out: the amount on 1410 against those on 6100
  // and 6150. For the fourth line, 4.00 hours at 18.50 are 74.00, a further 3.50 an hour makes
  // 14.00, and together they are the 88.00 on 1410. Four lines make twelve rows.
  for (const char* line :
       {"   1 1410     -                187.00 -\n", "   2 6100     -               -157.25 -\n",
        "   3 6150     -                -29.75 -\n", "   7 1410     -                 78.13 -\n",
        "   8 6100     -                -69.38 -\n", "   9 6150     -                 -8.75 -\n",
        "  10 1410     -                 88.00 -\n", "  11 6100     -                -74.00 -\n",
        "  12 6150     -                -14.00 -\n", "sum 0.00\n"}) {
    EXPECT_THAT(books.output, HasSubstr(line));
  }
  EXPECT_THAT(books.output, Not(HasSubstr("  13 "))) << "refiled as 3001: the old posting is gone";
  EXPECT_EQ(run_program({"dbtool", "books", database}).status, 0);
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);
}

TEST_F(TimeTicketRuns, AUserWithoutTheRightSeesTheScreenCloseSilently) {
  // A refused user is no failure of the run: the status is still 0, the screen is reported as
  // ended, and the word "message" may appear nowhere in the output.
  const program_result result = run("GUEST", "timeticket_guest.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("end TIMETICKET\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("message")));
}

}  // namespace
