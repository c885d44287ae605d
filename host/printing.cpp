#include "host/printing.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/printout/directory.h"
#include "platform/printout/printout.h"
#include "printers/listing.h"
#include "printers/printer_state.h"
#include "printers/selection.h"
#include "screen/task/company.h"

namespace host {
namespace {

constexpr int done = 0, failed = 1, cannot_run = 2;

bool open_printers(std::string_view company) {
  if (!company.empty() && !screen::open_company(std::string(company))) {
    std::fprintf(stderr, "ombrix: %s holds no company\n", std::string(company).c_str());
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
  std::ifstream in{std::string(file)};
  if (!in) {
    std::fprintf(stderr, "ombrix: %s cannot be read\n", std::string(file).c_str());
    return cannot_run;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!open_printers(company)) return cannot_run;
  PWS* pws = find_pws();
  printers::printer_state* state = printers::state_of(*pws);
  if (!state) return cannot_run;
  state->open_device = 1;
  printout::print_block_of_task();
  char text[printers::spec_capacity + 1] = {};
  std::memcpy(text, spec.data(), std::min(spec.size(), printers::spec_capacity));
  if (printers::ptr_select(text, printers::select_by_name | printers::select_report_missing, 0,
                           0) != 1) {
    std::printf("printer %s not selected\n", std::string(spec).c_str());
    return failed;
  }
  std::printf("printer %s\npage_lines %d\npage_chars %d\n", text, state->page_lines,
              state->page_chars);
  const auto printed = printout::print_lines(lines, file);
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
