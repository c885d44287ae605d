// The recommendation screen of the demo company run by the host program from a key script, as
// `make demo` runs it: a new recommendation on the crop MILLER-N80-CORN, the crops it refuses, and
// a user without the right.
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

TEST_F(AdviceRuns, ACropFillsTheHeaderAndTheMethodTheApplicator) {
  const program_result result = run("LARSEN", "advice_file.script");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line : {"  4 @ 1 = Add:\n",
                           "  13 IN 1 = 1002\n",
                           "  43 AD 1 = 06152026\n",
                           "  36 DN 1 = 06152026\n",
                           "  36 DN 4 = 06152026\n",
                           "  14 CR 1 = MILLER-N80-CORN\n",
                           "  24 FS 1 = E200\n",
                           "  25 PC 1 = E200\n",
                           "  26 CS 1 = V200\n",
                           "  27 AP 1 = A200\n",
                           "  5 # 1 = {{x5,l105}}Miller Family Farms{{x120,l105}}Valley Crop "
                           "Supply{{x235,l105}}Prairie "
                           "Ground Application{{x350,l105}}Tom Ortega{{x465,l105}}Tom Ortega\n",
                           "  16 LO 1 = North 80, Sec 12 Elm Twp, west half\n",
                           "  17 PL 1 = Field Corn, Hybrid 101\n",
                           "  15 NA 1 = 80000\n",
                           "  29 HD 1 = 09302026\n",
                           "  21 AM 1 = G\n",
                           "  22 CV 1 = 10000\n",
                           "  44 AN 1 = NIGHT \n",
                           "question 400 Screen changed - quit anyway -> Y\n",
                           "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, Not(HasSubstr("  36 DN 2 =")));
  EXPECT_THAT(result.output, Not(HasSubstr("  36 DN 3 =")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ADVICE.png")));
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
