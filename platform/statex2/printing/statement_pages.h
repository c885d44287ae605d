// The printed statement on a printer: its lines as pages, the job placed at a file.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"
#include "platform/statex2/printing/statement_text.h"

namespace statex2 {

inline constexpr char statement_printer[] = "PDF";

struct printed_pages {
  int pages = 0;
  std::string file;   // where the job is
  std::string fault;  // empty when the job was made
};

// Prints the lines on `printer` (the "PDF" printer when empty), a page begun where the text asks
// for one. Nothing is cut: lines wider than the printer's characters get a smaller pitch, and
// where none is small enough nothing is printed. The job's file goes to `file` when one is named.
OMBRIX_EXPORT printed_pages print_statement_pages(const statement_text& text,
                                                  std::string_view title, std::string_view printer,
                                                  const std::string& file);

}  // namespace statex2
