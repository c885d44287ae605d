/*
 * Builds a company with the demo programs and sets the environment that later runs inherit, then
 * offers those runs and reads their results from the printed output. The company lies in the base
 * fixture's directory and is removed with it.
 */
#include "tests/support/job_demo_company.h"

#include <cstdlib>
#include <filesystem>

#include "platform/string/text.h"
#include "tests/support/processes.h"

job_demo_company::job_demo_company() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  std::filesystem::create_directories(company + "/docs");
  write_whole_file(company + "/docs/J1001.PDF", "%PDF-1.4\n");
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_PROGRAM_DIR", join(SOURCE_DIR, "/tools/demo/programs").c_str(), 1);
  setenv("OMBRIX_VIEWER_LOG", viewer_log().c_str(), 1);
}

job_demo_company::~job_demo_company() {
  // Removes the variables outright; values they had before the fixture are not restored.
  unsetenv("OMBRIX_USER");
  unsetenv("OMBRIX_PROGRAM_DIR");
  unsetenv("OMBRIX_VIEWER_LOG");
}

std::string job_demo_company::viewer_log() const { return join(company, "/viewer.log"); }

program_result job_demo_company::file_demo_ticket() const {
  return run_program({"ombrix", "--company", company, "--script",
                      join(SOURCE_DIR, "/tools/demo/timeticket_file.script"), "--timeout", "60"});
}

std::string job_demo_company::show(std::string_view file, std::string_view key) const {
  return run_program(
             {"dbtool", "show", join(company, "/COMPANY.DB"), std::string(file), std::string(key)})
      .output;
}

std::string job_demo_company::address_of(std::string_view file, std::string_view key) const {
  const std::string shown = show(file, key);
  // For a file JOB and key J1001 the head is "JOB J1001 at ", and the rest of that line is the
  // address.
  const std::string head = join(file, " ", key, " at ");
  const size_t at = shown.find(head);
  if (at == std::string::npos) return "";
  const size_t from = at + head.size();
  // Without a newline the count becomes huge, and `substr` cuts it at the end of the text.
  return shown.substr(from, shown.find('\n', from) - from);
}
