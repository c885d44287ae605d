// The recommendation screen of the demo company run by the host program from a key script, as
// `make demo` runs it: a new recommendation on the crop MILLER-N80-CORN filed, net acres out of
// range, the crops it refuses, and a user without the right.
#include <filesystem>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

struct AdviceRuns : task_test {
  AdviceRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~AdviceRuns() override { unsetenv("OMBRIX_USER"); }

  program_result run(const char* user, const char* script) {
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", "ADVICE", "--script",
                        join(SOURCE_DIR, "/tools/demo/", script), "--png-dir", company, "--timeout",
                        "20"});
  }
  std::string company;
};

TEST_F(AdviceRuns, ARecommendationIsFiledAndTheNextComes) {
  const program_result result = run("LARSEN", "advice_file.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The screen at its end: the next recommendation, with the remembered dates.
  for (const char* line : {"  4 @ 1 = Add:\n", "  13 IN 1 = 1003\n", "  43 AD 1 = 06152026\n",
                           "  36 DN 1 = 06152026\n", "  36 DN 4 = 06152026\n", "  cursor 14 1\n",
                           "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, Not(HasSubstr("  14 CR 1 =")));
  EXPECT_THAT(result.output, Not(HasSubstr("question")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ADVICE.png")));

  // What the screen had is stored: the crop brought the people, the acres and the coverage, the
  // method "G", bloom "Y" the application note and the flag.
  const std::string database = join(company, "/COMPANY.DB");
  const program_result filed = run_program({"dbtool", "show", database, "ADVISORY", "1002"});
  EXPECT_EQ(filed.status, 0) << filed.output;
  const std::string crop =
      run_program({"dbtool", "show", database, "CROP", "MILLER-N80-CORN"}).output;
  const std::string first = run_program({"dbtool", "show", database, "ADVISORY", "1001"}).output;
  const auto address_of = [](const std::string& shown) {
    const size_t at = shown.find(" at ");
    return shown.substr(at + 4, shown.find('\n') - at - 4);
  };
  for (const std::string& line :
       {std::string("text 1.1 = 1002\n"), std::string("text 2.1 = G\n"),
        std::string("text 5.1 = 06152026\n"), std::string("text 5.4 = 06152026\n"),
        std::string("text 9.1 = NIGHT \n"),
        std::string("header -4 = 14464 (16 bits), 80000 (32 bits)\n"),
        std::string("header -18 = 10000 (16 bits)"), std::string("header -20 = 38883 (16 bits)"),
        std::string("header -26 = 8 (16 bits)")}) {
    EXPECT_THAT(filed.output, HasSubstr(line));
  }
  EXPECT_THAT(filed.output, HasSubstr(join("number 1.1 = ", address_of(crop), "\n")));
  // Newest first: 1002 (06/15) before 1001 (05/25).
  EXPECT_THAT(crop, HasSubstr(join("number 4.1 = ", address_of(filed.output),
                                   "\nnumber 4.2 = ", address_of(first), "\n")));
  EXPECT_THAT(run_program({"dbtool", "show", database, "DOCNUMBER", "ADVISORY"}).output,
              HasSubstr("text 4.1 = 1003\n"));
}

TEST_F(AdviceRuns, NetAcresOutOfRangeAreRefusedAndNothingIsWritten) {
  const program_result result = run("LARSEN", "advice_range.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("question 400 ?NA is out of range -> Y\n"));
  EXPECT_THAT(result.output, HasSubstr("  15 NA 1 = 99999999999\n"));
  EXPECT_THAT(result.output, HasSubstr("  cursor 15 1\n"));
  const std::string database = join(company, "/COMPANY.DB");
  EXPECT_THAT(run_program({"dbtool", "show", database, "ADVISORY", "1002"}).output,
              HasSubstr("No record has the key 1002."));
  EXPECT_THAT(run_program({"dbtool", "show", database, "DOCNUMBER", "ADVISORY"}).output,
              HasSubstr("text 4.1 = 1002\n"));
}

TEST_F(AdviceRuns, AClosedFieldAndAMissingCropAreRefused) {
  const program_result result = run("LARSEN", "advice_refusals.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("box c10 0,0 That field is closed\n"));
  EXPECT_THAT(result.output, HasSubstr("message 800 Crop NOSUCH not found\n"));
  EXPECT_THAT(result.output, HasSubstr("  14 CR 1 = NOSUCH\n"));
  EXPECT_THAT(result.output, HasSubstr("  cursor 14 1\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("SMITH-ALF")));
  EXPECT_THAT(result.output, Not(HasSubstr("  24 FS 1")));
  EXPECT_THAT(result.output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));
}

TEST_F(AdviceRuns, AUserWithoutTheRightSeesTheScreenCloseSilently) {
  const program_result result = run("GUEST", "advice_guest.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("end ADVICE\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("message")));
  EXPECT_THAT(result.output, Not(HasSubstr("IN 1 =")));
}

}  // namespace
