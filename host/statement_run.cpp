#include "host/statement_run.h"

#include <cstdio>
#include <string>

#include "platform/statex2/printing/statement_lines.h"
#include "screen/task/company.h"

namespace host {

int list_statement(std::string_view company, const statement_options& options) {
  constexpr int cannot_run = 2;
  if (company.empty() || options.form.empty() || !options.lines) {
    std::fputs(
        "usage: ombrix --company DIR --statement FORM --lines [--level N] "
        "[--companies LIST] [--progress]\n",
        stderr);
    return cannot_run;
  }
  if (!screen::open_company(std::string(company))) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(std::string(company)).c_str());
    return cannot_run;
  }
  statex2::statement_request request{std::string(options.form), std::string(options.companies),
                                     std::nullopt, options.progress};
  if (options.level) request.level = std::string(*options.level);
  const statex2::statement_listing listing = statex2::list_statement_lines(request);
  for (const std::string& line : listing.lines) std::puts(line.c_str());
  if (!listing.refusal.empty()) std::fprintf(stderr, "ombrix: %s\n", listing.refusal.c_str());
  return listing.status;
}

}  // namespace host
