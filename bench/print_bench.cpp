// Ten Letter pages of 60 lines at 300 dots per inch to the PDF printer: the time and the bytes of
// a page. Run by hand: make bench-print.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/printout/printout.h"
#include "printers/printer_list.h"
#include "printers/printer_state.h"
#include "printers/selection.h"
#include "record/records.h"

// Prints without a company or a database: a one-entry printer list is built in memory, its printer
// is selected by name, and 600 prepared lines go through `print_lines` as one job. The output
// directory and the list must be in place before the selection, and the selection before the job.
// Only the job is timed.
int main() {
  namespace fs = std::filesystem;
  const fs::path directory = fs::temp_directory_path() / "print_bench";
  // Clears what an earlier run that ended early may have left.
  fs::remove_all(directory);
  setenv("OMBRIX_PRINT_DIR", directory.c_str(), 1);
  PWS* pws = find_pws();
  printers::printer_state* state = printers::state_of(*pws);
  gbl().printer_list = record::rctmp();
  namespace lf = printers::list_field;
  // Lengths are in hundredths of an inch: 1100 by 850 is Letter, and 50 is a margin of half an
  // inch.
  for (const auto& [field, text] :
       std::vector<std::pair<int, std::string>>{{lf::description, "Bench"},
                                                {lf::listed_name, "PDF"},
                                                {lf::device, "PDF"},
                                                {lf::own_settings, "1"},
                                                {lf::length, "1100"},
                                                {lf::width, "850"},
                                                {lf::top, "50"},
                                                {lf::bottom, "50"},
                                                {lf::left, "50"},
                                                {lf::right, "50"}}) {
    field::fld_store(gbl().printer_list, field, 1, text);
  }
  // A list of one entry is in order as it stands.
  gbl().printer_list_sorted = 1;
  state->open_device = 1;
  printout::print_block_of_task();
  // An array rather than a literal, with room for the longest spec and its terminator. The text
  // has to match the description stored above.
  char spec[printers::spec_capacity + 1] = "Bench";
  if (printers::ptr_select(spec, printers::select_by_name, 0, 0) != 1) {
    std::fputs("the PDF printer could not be selected\n", stderr);
    return 1;
  }
  constexpr int pages = 10, lines_per_page = 60;
  std::vector<std::string> lines;
  for (int i = 0; i < pages * lines_per_page; ++i) {
    // The letter changes from line to line and comes round again after 26, so neighbouring lines
    // differ.
    lines.push_back("Line " + std::to_string(i + 1) +
                    " of the benchmark: " + std::string(50, static_cast<char>('A' + i % 26)));
  }
  const auto start = std::chrono::steady_clock::now();
  const auto printed = printout::print_lines(lines, "bench");
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!printed) {
    std::fputs("the job failed\n", stderr);
    return 1;
  }
  // Taken before the directory is removed below. The division by pages drops any fraction of a
  // byte.
  const auto bytes = fs::file_size(printed->file);
  std::printf("%d pages at %d lines: %.1f ms a page, %ju bytes a page (%s)\n", printed->pages,
              lines_per_page, ms / printed->pages, static_cast<uintmax_t>(bytes / printed->pages),
              printed->file.c_str());
  printers::release_printer_driver();
  fs::remove_all(directory);
  return 0;
}
