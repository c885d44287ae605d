// The demo job worked through its pages by the host program from tools/demo/job_pages.script, as
// `make demo` runs it after the demo's time ticket: its labour detail, the page ring, estimate
// lines, a schedule row, its document in the viewer, a sub-job linked and one refused, an activity
// line's double click, the filing, and the sub-job opened; what the screen shows on the way, what
// the job's record holds after F10, and the bad entries refused.
#include <filesystem>
#include <regex>

#include "platform/string/text.h"
#include "support/job_demo_company.h"
#include "support/processes.h"

namespace {

struct JobPages : job_demo_company {
  // The demo's script on the job screen, its pictures written into the test's company, each of
  // `changes` (from, to) made in its text first.
  program_result run_pages(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    std::string script = std::regex_replace(
        read_whole_file(join(SOURCE_DIR, "/tools/demo/job_pages.script")), std::regex("demo/"),
        company + "/");
    for (const auto& [from, to] : changes) {
      EXPECT_NE(script.find(from), std::string::npos) << from;
      script = text::text_replace(script, from, to);
    }
    const std::string path = path_of("job_pages.script");
    write_whole_file(path, script);
    return run_program({"ombrix", "--company", company, "--screen", "JOB", "--script", path,
                        "--timeout", "60"});
  }
};

TEST_F(JobPages, TheDemoJobIsWorkedThroughItsPagesAndFiled) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  const program_result result = run_pages();
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string& out = result.output;
  EXPECT_THAT(out, HasSubstr("run: 2 screens, 1 workers, 0 failures\n"));
  // The ring passed the billing page, which was filled as it came.
  EXPECT_THAT(out, HasSubstr("message 44 Job J1001 has open POs\n"));
  for (const std::string png : {"JOB-pages-labour", "JOB-pages-ring", "JOB-pages-estimate",
                                "JOB-subjobs", "JOB-subjob"}) {
    EXPECT_TRUE(std::filesystem::exists(join(company, "/", png, ".png"))) << png;
  }
  // The labour detail the run ends with: the ticket's three lines and their totals.
  EXPECT_THAT(out, HasSubstr("  93 ZWX 3 = 03/02/26-Anna Larsen\n"));
  EXPECT_THAT(out, Not(HasSubstr("  93 ZWX 4 ")));
  EXPECT_THAT(out, HasSubstr("  95 TXH 1 = 850\n  95 TXH 2 = 800\n  95 TXH 3 = 250\n"));
  EXPECT_THAT(out, HasSubstr("  102 TH 1 = 1900\n  103 TC 1 = 44113\n  104 TA 1 = 85500\n"));
  // The estimate lines, shown again from the stored job.
  EXPECT_THAT(out, HasSubstr("  80 XP 1 = 36000\n  80 XP 2 = 89000\n  80 XP 3 = 5000\n"
                             "  81 PAR 1 = 89000\n  82 LAB 1 = 36000\n  83 OTH 1 = 5000\n"
                             "  84 EST 1 = 130000\n"));
  // Schedule row 1 from JOBEMP.
  EXPECT_THAT(out, HasSubstr("start JOBEMP worker 0 parent JOB\n"));
  EXPECT_THAT(out, HasSubstr("  89 SEM 1 = E100, Anna Larsen + more...\n"));
  // The document in the viewer: its path, one argument, once.
  EXPECT_THAT(read_whole_file(viewer_log()), testing::EndsWith("/docs/J1001.PDF\n"));
  EXPECT_EQ(count_of(read_whole_file(viewer_log()), "\n"), 1u);
  // The sub-jobs: J1002 taken with its title, J1001 refused; the allocation's double click.
  EXPECT_THAT(out, HasSubstr("box 40000c00 0,0 {{hot}}{J1002;dd=job,"));
  EXPECT_THAT(out, HasSubstr("message 44 This job can't be a sub-job to itself\n"));
  EXPECT_THAT(out, HasSubstr("message 30 ?Can't find screen INVJOB\n"));
  EXPECT_THAT(out, HasSubstr("  7 NU 1 = J1001\n"));
  EXPECT_THAT(out, HasSubstr("  37 SJ 1 = J1002\n  38 X38 1 = Pasture Reseeding\n"));
  // J1001 shown again after F10: the double click on its sub-job looks J1002 up as a job to open
  // (closed ones too) and shows it on a job screen of its own.
  EXPECT_THAT(out, HasSubstr("box 40200c00 0,0 {{hot}}{J1002;dd=job,"));

  const std::string j1001 = show("JOB", "J1001");
  for (const char* line :
       {"text 18.1 = 8\ntext 18.2 = 10\n",
        "text 19.1 = Custom Application Labor\ntext 19.2 = Broadleaf Herbicide\ntext 19.3 = Travel\n",
        "text 21.1 = 4500\ntext 21.2 = 8900\ntext 21.3 = 5000\n"}) {
    EXPECT_THAT(j1001, HasSubstr(line));
  }
  EXPECT_THAT(j1001, HasSubstr(join("number 18.1 = ", address_of("JOB", "J1002"), "\n")));
  EXPECT_THAT(j1001, Not(HasSubstr("number 18.2 "))) << "the refused line links nothing";
  EXPECT_THAT(j1001, HasSubstr(join("number 21.1 = ", address_of("NAME", "E100"), "\n",
                                    "number 21.2 = ", address_of("NAME", "E200"), "\n",
                                    "number 21.3 = 0\n")));
  EXPECT_THAT(show("JOB", "J1002"), HasSubstr(join("number 6.1 = ", address_of("JOB", "J1001"), "\n")));
  EXPECT_EQ(run_program({"dbtool", "verify", join(company, "/COMPANY.DB")}).status, 0);
}

// A document whose file is not there starts nothing, and a price that reads no number leaves its
// line out of the totals with one message; the rest of the run goes on.
TEST_F(JobPages, AMissingDocumentAndAPriceThatReadsNoNumberAreRefused) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  std::filesystem::remove(company + "/docs/J1001.PDF");
  const std::string estimate_message =
      "Estimate line 2: the unit price \\\"12,50\\\" is not a number";
  const program_result result = run_pages({
      {"type \"8900\"", "type \"12,50\""},
      {"expect 2c00 \"{{c=blue,a=0,s=16}}Anna Larsen\"",
       join("expect 44 \"", estimate_message, "\"\nexpect 2c00 \"{{c=blue,a=0,s=16}}Anna Larsen\"")},
      {"expect 40000c00 \"{{hot}}{J1002;dd=job,\"",
       "expect 44 \"PDF file not found\"\nexpect 40000c00 \"{{hot}}{J1002;dd=job,\""},
  });
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string& out = result.output;
  EXPECT_EQ(count_of(out, "message 44 Estimate line 2: the unit price \"12,50\" is not a number; "
                          "the line is left out\n"),
            1u)
      << out;
  EXPECT_THAT(out, HasSubstr("message 44 PDF file not found\n"));
  EXPECT_FALSE(std::filesystem::exists(viewer_log())) << "no viewer was started";
  EXPECT_THAT(out, HasSubstr("  79 UP 2 = 12,50\n"));
  EXPECT_THAT(out, Not(HasSubstr("  80 XP 2 ")));
  EXPECT_THAT(out, HasSubstr("  81 PAR 1 = 0\n  82 LAB 1 = 36000\n  83 OTH 1 = 5000\n"
                             "  84 EST 1 = 41000\n"));
  // The rest of the run stands: the sub-job is filed.
  EXPECT_THAT(show("JOB", "J1001"), HasSubstr(join("number 18.1 = ", address_of("JOB", "J1002"), "\n")));
}

}  // namespace
