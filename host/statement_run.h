// `ombrix --statement FORM --lines`: the lines that the statement engine builds for a form.
#pragma once

#include <optional>
#include <string_view>

namespace host {

struct statement_options {
  std::string_view form, companies;
  std::optional<std::string_view> level;
  bool lines = false, progress = false;
};

// Opens the company, runs the form and prints its lines; the status is the run's (2 for a form or
// company list that is not there).
int list_statement(std::string_view company, const statement_options& options);

}  // namespace host
