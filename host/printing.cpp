/*
 * Lists a company's printers, or prints a text file on a chosen printer as a test. Both commands
 * go through the same opening of the company and its printer directory, and return 0 when done and
 * 2 when they could not get as far as printing or listing. The test also returns 1, when the
 * printer is not selected or the job fails.
 */
#include "host/printing.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "host/named_file.h"
#include "platform/printout/directory.h"
#include "platform/printout/printout.h"
#include "platform/string/text.h"
#include "printers/listing.h"
#include "printers/printer_state.h"
#include "printers/selection.h"
#include "screen/task/company.h"

namespace host {
namespace {

constexpr int done = 0, failed = 1, cannot_run = 2;

// The lines a page and the characters a line are kept in hundredths: 5850 is 58.50.
std::string hundredths(int32_t value) {
  const int64_t whole = value;
  // The sign is split off first, because -50 / 100 is 0 and would lose it: -50 shows as "-0.50".
  const uint64_t size = whole < 0 ? -static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%s%llu.%02llu", whole < 0 ? "-" : "",
                static_cast<unsigned long long>(size / 100),
                static_cast<unsigned long long>(size % 100));
  return shown;
}

bool open_printers(std::string_view company) {
  // An empty company name skips the opening, and the current task's dataset is used as it stands.
  if (!company.empty() && !screen::open_company(std::string(company))) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(std::string(company)).c_str());
    return false;
  }
  PWS* pws = find_pws();
  return pws && printout::request_printer_directory(pws->dataset);
}

}  // namespace

int list_printers(std::string_view company) {
  if (!open_printers(company)) return cannot_run;
  const auto lines = printers::printer_list_lines();
  if (lines.empty()) std::puts("no printers");
  for (const std::string& line : lines) std::puts(line.c_str());
  return done;
}

int print_test(std::string_view company, std::string_view spec, std::string_view file) {
  std::string reason;
  // The file is read before the company is opened, so an unreadable path ends the command with no
  // printer state touched.
  const std::optional<std::string> content = read_named_file(std::string(file), reason);
  if (!content) {
    std::fprintf(stderr, "ombrix: %s\n", reason.c_str());
    return cannot_run;
  }
  std::vector<std::string> lines;
  for (const std::string_view line : text::split(*content, '\n')) lines.emplace_back(line);
  // A last line break ends the last line; it begins none.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (!open_printers(company)) return cannot_run;
  PWS* pws = find_pws();
  printers::printer_state* state = printers::state_of(*pws);
  if (!state) return cannot_run;
  state->open_device = 1;
  printout::print_block_of_task();
  // One character longer than the capacity and zeroed, so a spec cut to `spec_capacity` still ends
  // in a null.
  char text[printers::spec_capacity + 1] = {};
  std::memcpy(text, spec.data(), std::min(spec.size(), printers::spec_capacity));
  if (printers::ptr_select(text, printers::select_by_name | printers::select_report_missing, 0,
                           0) != 1) {
    std::printf("printer %s not selected\n", std::string(spec).c_str());
    return failed;
  }
  std::printf("printer %s\npage_lines %s\npage_chars %s\n", text,
              hundredths(state->page_lines).c_str(), hundredths(state->page_chars).c_str());
  const auto printed = printout::print_lines(lines, file);
  // Released before the result is looked at, so a failed job gives up the driver too.
  printers::release_printer_driver();
  if (!printed) {
    std::puts("the job failed");
    return failed;
  }
  std::printf("pages %d\njob %s\n", printed->pages,
              printed->file.empty() ? "sent" : printed->file.c_str());
  return done;
}

}  // namespace host
