// The host program's aids for checking the dispatcher by hand.
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using Ombrix = task_test;

const std::string test_module = "--module=90=testmodule";

program_result ombrix(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "ombrix");
  return run_program(std::move(arguments));
}

TEST_F(Ombrix, TheCheckListsTheModulesAndTheirHandlers) {
  const program_result result = ombrix({"--module", "90=testmodule", "--check"});
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.output,
              AllOf(HasSubstr("module   0 funcnames   present\n     1 RUN\n"),
                    HasSubstr("module  35 quote       absent\n"),
                    HasSubstr("module  90 testmodule  present\n     1 record\n"),
                    HasSubstr("module   - tailorcode  absent\n"), HasSubstr("Self-check passed.")));
}

TEST_F(Ombrix, CallsOneEntryAndShowsWhatTheDispatcherGot) {
  const program_result ran = ombrix({"--module", "90=testmodule", "--call", "90:1,-9000,AB/CD"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_THAT(ran.output, HasSubstr("dispatched run_prompt_handler(90, 1, 7384, \"AB\\xFFCD\")\n"
                                    "status 0\n"));
  const program_result missing = ombrix({"--call", "35:13"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.output,
              AllOf(HasSubstr("status 1\n"), HasSubstr("?Can't find function 13 of module 35")));
  const program_result no_function = ombrix({"--module", "90=testmodule", "--call", "90:99"});
  EXPECT_EQ(no_function.status, 1);
  EXPECT_THAT(no_function.output, HasSubstr("status 2\n"));
  EXPECT_EQ(ombrix({"--module", "90=../x", "--call", "90:1"}).status, 2);
}

TEST_F(Ombrix, ResolvesAndRunsATaskNameInACompany) {
  ASSERT_EQ(run_program({"mkcompany", directory}).status, 0);
  const program_result run = ombrix({"--company", directory, "--task", "run iat155"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.output, HasSubstr("task run iat155 is 0:1,1,\"IAT155\"\n"
                                    "notice run_report(IAT155)\n"
                                    "dispatched run_prompt_handler(0, 1, 1, \"IAT155\")\n"
                                    "status 0\n"));
  const program_result unknown = ombrix({"--company", directory, "--task", "nosuch"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_THAT(unknown.output, HasSubstr("task nosuch not found\n"));
}

}  // namespace
