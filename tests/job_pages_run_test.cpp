// The job screen's detail page, page keys and estimate lines run by the host program from the
// demo's key script, on the demo company after its time ticket was filed, as `make demo` runs it;
// and a price that reads no number typed into an estimate line.
#include <filesystem>

#include "platform/string/text.h"
#include "support/job_demo_company.h"
#include "support/processes.h"

namespace {

struct JobPageRuns : job_demo_company {
  JobPageRuns() {
    const program_result ticket = file_demo_ticket();
    EXPECT_EQ(ticket.status, 0) << ticket.output;
  }

  program_result run_job_screen(const std::string& script) {
    return run_program({"ombrix", "--company", company, "--screen", "JOB", "--script", script,
                        "--timeout", "60"});
  }
};

// J1001's labour detail lists the ticket's three lines with their totals; three estimate lines are
// extended and totalled by kind; the page keys reach the billing page twice (filled each time,
// which files the job's changes first), and the detail opens again at the end.
TEST_F(JobPageRuns, TheDemoJobsDetailPageEstimateAndPageKeys) {
  std::string script = read_whole_file(join(SOURCE_DIR, "/tools/demo/job_detail.script"));
  for (const char* png : {"JOB-labour.png", "JOB-estimate.png"}) {
    script = text::text_replace(script, join("demo/", png), join(company, "/", png));
  }
  const std::string script_file = path_of("job_detail.script");
  write_whole_file(script_file, script);
  const program_result result = run_job_screen(script_file);
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line : {
           "  93 ZWX 1 = 03/02/26-Anna Larsen\n", "  93 ZWX 3 = 03/02/26-Anna Larsen\n",
           "  95 TXH 1 = 850\n  95 TXH 2 = 800\n  95 TXH 3 = 250\n",
           "  96 TXC 1 = 18700\n  96 TXC 2 = 17600\n  96 TXC 3 = 7813\n",
           "  99 TXL 1 = 1\n  99 TXL 2 = 2\n  99 TXL 3 = 3\n",
           "  100 TCS 1 = 5010\n", "  101 TSA 1 = 4010\n",
           "  102 TH 1 = 1900\n", "  103 TC 1 = 44113\n", "  104 TA 1 = 85500\n",
           "  80 XP 1 = 36000\n  80 XP 2 = 89000\n  80 XP 3 = 5000\n",
           "  81 PAR 1 = 89000\n", "  82 LAB 1 = 36000\n", "  83 OTH 1 = 5000\n",
           "  84 EST 1 = 130000\n", "  77 DS 2 = Broadleaf Herbicide\n",
           "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, Not(HasSubstr(" ZWX 4 = ")));
  EXPECT_EQ(count_of(result.output, "message 44 Job J1001 has open POs\n"), 2u)
      << "the billing page came twice";
  for (const char* png : {"/JOB-labour.png", "/JOB-estimate.png"}) {
    EXPECT_TRUE(std::filesystem::exists(company + png)) << png;
  }
  const std::string stored =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "JOB", "J1001"}).output;
  for (const char* line : {"text 18.1 = 8\n", "text 18.2 = 10\n", "text 19.3 = Travel\n",
                           "text 21.1 = 4500\n", "text 21.2 = 8900\n", "text 21.3 = 5000\n"}) {
    EXPECT_THAT(stored, HasSubstr(line));
  }
}

// A price typed with a comma reads no number: its line is left out of the totals, with one
// message as the clerk leaves it.
TEST_F(JobPageRuns, AnEstimatePriceWithACommaIsLeftOutWithOneMessage) {
  const std::string script = path_of("bad_price.script");
  write_whole_file(script,
                   "expect 44 \"Estimate line 1: the unit price \\\"12,50\\\" is not a number\"\n"
                   "clear\ntype \"J1001\"\nkey Enter\nclick 288 553\n"
                   "type \"1\"\nkey Enter\nkey Enter\ntype \"Spray\"\nkey Enter\nkey Enter\n"
                   "type \"12,50\"\nkey Enter\n"
                   "answer \"Abandon your changes\" \"Y\"\nend\n");
  const program_result result = run_job_screen(script);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(count_of(result.output, "message 44 Estimate line 1: the unit price \"12,50\" is not "
                                    "a number; the line is left out\n"),
            1u)
      << result.output;
  EXPECT_THAT(result.output, HasSubstr("  79 UP 1 = 12,50\n"));
  EXPECT_THAT(result.output, Not(HasSubstr(" XP 1 = ")));
  EXPECT_THAT(result.output, HasSubstr("  84 EST 1 = 0\n"));
  EXPECT_THAT(result.output, HasSubstr("  83 OTH 1 = 0\n"));
}

}  // namespace
