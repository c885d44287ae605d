// The demo job's pages, documents, schedule and sub-jobs worked through by the host program from
// tools/demo/job_pages.script, as `make demo` runs it after the demo's time ticket: what the
// screen shows on the way, what the job's record holds after F10, and the bad entries refused.
#include <filesystem>
#include <regex>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

struct JobPages : task_test {
  JobPages() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    setenv("OMBRIX_USER", "LARSEN", 1);
    setenv("OMBRIX_PROGRAM_DIR", join(SOURCE_DIR, "/tools/demo/programs").c_str(), 1);
    setenv("OMBRIX_VIEWER_LOG", viewer_log().c_str(), 1);
  }
  ~JobPages() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_PROGRAM_DIR");
    unsetenv("OMBRIX_VIEWER_LOG");
  }

  std::string viewer_log() const { return join(company, "/viewer.log"); }

  // The demo's time ticket filed, as `make demo` files it before the job's runs.
  program_result file_demo_ticket() {
    return run_program({"ombrix", "--company", company, "--script",
                        join(SOURCE_DIR, "/tools/demo/timeticket_file.script"), "--timeout", "60"});
  }
  // A script of the demo run on the job screen, its pictures written into the test's company.
  program_result run_demo(const char* name) {
    const std::string script = path_of(name);
    write_whole_file(script,
                     std::regex_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/", name)),
                                        std::regex("demo/"), company + "/"));
    return run_program({"ombrix", "--company", company, "--screen", "JOB", "--script", script,
                        "--timeout", "60"});
  }
  std::string show(const char* file, const char* key) {
    return run_program({"dbtool", "show", join(company, "/COMPANY.DB"), file, key}).output;
  }
  // The stored value of a "text N.M = " or "number N.M = " line of `dbtool show`, or with "at" the
  // record's address; empty for none.
  static std::string value_of(const std::string& shown, const std::string& name) {
    std::smatch found;
    if (name == "at") {
      return std::regex_search(shown, found, std::regex("^[A-Z]+ [^ ]+ at ([0-9]+)\n"))
                 ? found[1].str()
                 : "";
    }
    const std::regex line("(^|\n)" + std::regex_replace(name, std::regex("\\."), "\\.") +
                          " = ([^\n]*)");
    return std::regex_search(shown, found, line) ? found[2].str() : "";
  }

  std::string company;
};

TEST_F(JobPages, TheDemoJobsSubJobIsLinkedAndFiled) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  const program_result result = run_demo("job_pages.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("box 40000c00 0,0 {{hot}}{J1002;dd=job,"));
  EXPECT_THAT(result.output, HasSubstr("message 44 This job can't be a sub-job to itself\n"));
  EXPECT_THAT(result.output, HasSubstr("message 30 ?Can't find screen INVJOB\n"))
      << "the allocation's double click asks for its screen";
  EXPECT_TRUE(std::filesystem::exists(join(company, "/JOB-subjobs.png")));
  // J1001 shown again after F10: the double click on its sub-job looks J1002 up as a job to open
  // (closed ones too) and shows it on a job screen of its own.
  EXPECT_THAT(result.output, HasSubstr("box 40200c00 0,0 {{hot}}{J1002;dd=job,"));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/JOB-subjob.png")));
  EXPECT_THAT(result.output, HasSubstr("  7 NU 1 = J1001\n"));
  EXPECT_THAT(result.output, HasSubstr("  37 SJ 1 = J1002\n  38 X38 1 = Pasture Reseeding\n"));

  const std::string j1001 = show("JOB", "J1001"), j1002 = show("JOB", "J1002");
  const std::string j1002_address = value_of(j1002, "at");
  const std::string j1001_address = value_of(j1001, "at");
  ASSERT_FALSE(j1002_address.empty()) << j1002;
  EXPECT_EQ(value_of(j1001, "number 18.1"), j1002_address) << j1001;
  EXPECT_EQ(value_of(j1001, "number 18.2"), "") << "the refused line links nothing";
  EXPECT_EQ(value_of(j1002, "number 6.1"), j1001_address) << j1002;
  EXPECT_EQ(run_program({"dbtool", "verify", join(company, "/COMPANY.DB")}).status, 0);
}

}  // namespace
