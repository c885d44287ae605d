// J1001's schedule and document on the demo company, run by the host program from the demo's key
// script: clicks into schedule row 1 open the row's screens as children of the job screen, what
// they take goes back into the row, the job's document opens in the viewer, and the job is filed.
#include <filesystem>

#include "platform/string/text.h"
#include "support/job_demo_company.h"
#include "support/processes.h"

namespace {

struct JobScheduleRuns : job_demo_company {
  // The demo's script, its picture written into the company, with `before_open` ahead of the open
  // key on "Document".
  program_result run(std::string_view before_open = "", std::string_view after = "") {
    std::string script = text::text_replace(
        read_whole_file(join(SOURCE_DIR, "/tools/demo/job_schedule.script")),
        "demo/JOB-schedule.png", company + "/JOB-schedule.png");
    script = text::text_replace(script, "exitcode 33\n", join(before_open, "exitcode 33\n"));
    script = text::text_replace(script, "\nend\n", join("\n", after, "end\n"));
    const std::string path = path_of("job_schedule.script");
    write_whole_file(path, script);
    return run_program({"ombrix", "--company", company, "--screen", "JOB", "--script", path,
                        "--timeout", "30"});
  }
};

TEST_F(JobScheduleRuns, ARowTakesItsEmployeesEquipmentAndWorkFromItsScreens) {
  // After the filing, J1001 is shown again from what was stored.
  const program_result result = run("", "click NU 1\nclear\ntype \"J1001\"\nkey Enter\n");
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* line : {"start JOBEMP worker 0 parent JOB\n", "start JOBEQ worker 0 parent JOB\n",
                           "start JOBDESC worker 0 parent JOB\n",
                           "  3 EM 1 = E100\n  3 EM 2 = E200\n  4 NM 1 = Anna Larsen\n"
                           "  4 NM 2 = Tom Ortega\n",
                           "  89 SEM 1 = E100, Anna Larsen + more...\n",
                           "  90 SEQ 1 = SPRAY-300, Pull Sprayer 300 Gallon\n",
                           "  87 SDS 1 = Spray the north field\\xFERinse the tank\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The viewer was given the document's path, one argument.
  EXPECT_THAT(read_whole_file(viewer_log()), testing::EndsWith("/docs/J1001.PDF\n"));

  const std::string stored = show("JOB", "J1001");
  EXPECT_THAT(stored, HasSubstr("text 7.1 = J1001\n"));
  EXPECT_THAT(stored, HasSubstr("text 25.1 = Spray the north field\\xFERinse the tank\n"));
  EXPECT_THAT(stored, HasSubstr(join("number 21.1 = ", address_of("NAME", "E100"), "\n",
                                     "number 21.2 = ", address_of("NAME", "E200"), "\n",
                                     "number 21.3 = 0\n")));
  EXPECT_THAT(stored, HasSubstr(join("number 22.1 = ", address_of("INVENTORY", "SPRAY-300"), "\n",
                                     "number 22.2 = 0\n")));
  EXPECT_THAT(stored, testing::Not(HasSubstr("number 21.51 ")));
}

TEST_F(JobScheduleRuns, AMissingDocumentStartsNothing) {
  std::filesystem::remove(company + "/docs/J1001.PDF");
  const program_result result = run("expect 44 \"PDF file not found\"\n");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("message 44 PDF file not found\n"));
  EXPECT_FALSE(std::filesystem::exists(viewer_log()));
  // The schedule was filed all the same.
  EXPECT_THAT(show("JOB", "J1001"), HasSubstr("text 25.1 = Spray the north field"));
}

}  // namespace
