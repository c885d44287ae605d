// `ombrix --statement FORM --lines`: the lines that the statement engine builds for a form;
// `--grid`: its columns and the amounts of every line; without either, the printed statement as
// text, and as a PDF with `--pdf`.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace host {

struct statement_options {
  std::string_view form, companies;
  std::optional<std::string_view> level;
  bool lines = false, progress = false;
  // The grid: the run's dates (MM/DD/YYYY), and the leaving out of marked journal entries.
  bool grid = false, exclude_marked = false;
  std::optional<std::string_view> from, to;
  // The printed statement (neither --lines nor --grid): values "N=X" for prompt 40, and the PDF.
  std::vector<std::string_view> values;
  std::string_view printer, pdf;
};

// Opens the company, runs the form and prints its lines; the status is the run's (2 for a form or
// company list that is not there).
int list_statement(std::string_view company, const statement_options& options);

}  // namespace host
