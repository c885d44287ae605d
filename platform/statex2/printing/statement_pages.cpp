/*
 * Turns a finished statement text into a print job and moves the job's file to where the caller
 * wants it. The printer is selected first, because the page measures read afterwards are those of
 * the chosen printer. Lines too wide for it raise the pitch in the task and the measures in the
 * block, and the page breaks are worked out from the changed values. Once a printer is selected,
 * both the refusal for width and the normal course release its driver. A failure comes back as
 * text in `fault`.
 */
#include "platform/statex2/printing/statement_pages.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/find_pws.h"
#include "platform/printout/directory.h"
#include "platform/printout/printout.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "printers/selection.h"

namespace statex2 {
namespace {

// Page measures are in hundredths: a page_chars of 8000 is 80 characters.
constexpr int hundred = 100;
constexpr uint16_t default_lines_per_inch = 6;
// The smallest pitch the pages take: lines (and the characters with them) no smaller than this.
constexpr uint16_t most_lines_per_inch = 12;

// The lines with blank lines before each page start, so that it begins a page.
std::vector<std::string> paged(const statement_text& text, int per_page) {
  std::vector<std::string> lines;
  size_t next_start = 0;
  for (size_t i = 0; i < text.lines.size(); ++i) {
    if (next_start < text.page_starts.size() && text.page_starts[next_start] == i) {
      ++next_start;
      while (!lines.empty() && lines.size() % per_page != 0) lines.emplace_back();
    }
    lines.push_back(text.lines[i]);
  }
  return lines;
}

}  // namespace

printed_pages print_statement_pages(const statement_text& text, std::string_view title,
                                    std::string_view printer, const std::string& file) {
  printed_pages result;
  PWS* const task = find_pws();
  printers::printer_state* const state = task ? printers::state_of(*task) : nullptr;
  if (!state) {
    result.fault = "no printer state for the task";
    return result;
  }
  state->open_device = 1;
  printout::request_printer_directory(task->dataset);
  printout::print_block* const block = printout::print_block_of_task();
  const std::string wanted(printer.empty() ? std::string_view(statement_printer) : printer);
  char spec[printers::spec_capacity + 1] = {};
  // At most spec_capacity bytes are copied into a zeroed buffer one byte longer, so a longer name
  // is cut but still terminated.
  std::memcpy(spec, wanted.data(), std::min(wanted.size(), printers::spec_capacity));
  if (!block || printers::ptr_select(
                    spec, printers::select_by_name | printers::select_report_missing, 0, 0) != 1) {
    result.fault = text::join("printer ", wanted, " not selected");
    return result;
  }
  size_t widest = 0;
  for (const std::string& line : text.lines) widest = std::max(widest, line.size());
  // At least 1, since it divides below.
  const int columns = std::max(1, block->page_chars / hundred);
  uint16_t& lpi = task->print_pitch.lines_per_inch;
  // The task's value may be 0 and is put back as it was; `was` is the usable figure for the
  // arithmetic.
  const uint16_t original = lpi;
  const uint16_t was = lpi ? lpi : default_lines_per_inch;
  if (widest > static_cast<size_t>(columns)) {
    // A smaller pitch: the characters shrink with the lines, so as many more fit on a line.
    const size_t needed = (size_t{was} * widest + columns - 1) / columns;
    // Rounded up. At 6 lines per inch and 80 columns, a line of 132 needs (792 + 79) / 80 = 10,
    // which has room for 133; a line of 161 needs 13 and is refused.
    if (needed > most_lines_per_inch) {
      printers::release_printer_driver();
      result.fault = text::join("the statement is ", widest, " characters wide; printer ", wanted,
                                " takes ", columns);
      return result;
    }
    lpi = static_cast<uint16_t>(needed);
    block->page_chars = static_cast<int32_t>(widest) * hundred;
    // More lines fit as they shrink: 6000 at 6 lines per inch becomes 10000 at 10, or 100 lines a
    // page.
    block->page_lines = static_cast<int32_t>(int64_t{block->page_lines} * needed / was);
  }
  const int per_page = std::max(1, block->page_lines / hundred);
  const auto printed = printout::print_lines(paged(text, per_page), title);
  lpi = original;  // the smaller pitch was this statement's only
  printers::release_printer_driver();
  if (!printed) {
    result.fault = "the print job failed";
    return result;
  }
  result.pages = printed->pages;
  result.file = printed->file;
  if (!file.empty() && !printed->file.empty()) {
    std::error_code failed;
    // A rename cannot cross file systems, so when it fails the job is copied and the first file
    // removed.
    std::filesystem::rename(printed->file, file, failed);
    if (failed) {
      std::filesystem::copy_file(printed->file, file,
                                 std::filesystem::copy_options::overwrite_existing, failed);
      if (!failed) std::filesystem::remove(printed->file, failed);
      failed.clear();
      if (!std::filesystem::exists(file)) {
        result.fault = text::join("the job ", printed->file, " could not be placed at ", file);
      }
    }
    // After a fault `file` goes on naming the place where the job was printed.
    if (result.fault.empty()) result.file = file;
  }
  return result;
}

}  // namespace statex2
