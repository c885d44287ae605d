#include "host/statement_run.h"

#include <cstdio>
#include <string>

#include "platform/acctutil/acctutil.h"
#include "platform/statex2/printing/column_ranges.h"
#include "platform/statex2/printing/statement_lines.h"
#include "platform/string/text.h"
#include "screen/task/company.h"

namespace host {

namespace {

constexpr int cannot_run = 2;

// A date of the command line; 0 after naming what is wrong.
uint16_t date_option(std::string_view option, std::string_view value) {
  const uint16_t day = text::text_to_date(value);
  if (day == 0) {
    std::fprintf(stderr, "ombrix: %s \"%s\" is no date (MM/DD/YYYY)\n", std::string(option).c_str(),
                 std::string(value).c_str());
  }
  return day;
}

}  // namespace

int list_statement(std::string_view company, const statement_options& options) {
  if (company.empty() || options.form.empty() || options.lines == options.grid ||
      (!options.grid && (options.from || options.to || options.exclude_marked))) {
    std::fputs(
        "usage: ombrix --company DIR --statement FORM --lines [--level N] "
        "[--companies LIST] [--progress]\n"
        "       ombrix --company DIR --statement FORM --grid [--from DATE] [--to DATE]\n"
        "              [--exclude-marked] [--level N] [--companies LIST] [--progress]\n",
        stderr);
    return cannot_run;
  }
  uint16_t to = 0, from = 0;
  if (options.grid) {
    to = options.to ? date_option("--to", *options.to) : acctutil::today();
    if (to == 0) return cannot_run;
    from = options.from ? date_option("--from", *options.from) : statex2::start_of_month(to);
    if (from == 0) return cannot_run;
    if (to < from) {
      std::fprintf(stderr, "ombrix: --to %s is before --from %s\n", statex2::date_text(to).c_str(),
                   statex2::date_text(from).c_str());
      return cannot_run;
    }
  }
  if (!screen::open_company(std::string(company))) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(std::string(company)).c_str());
    return cannot_run;
  }
  statex2::statement_request request{std::string(options.form), std::string(options.companies),
                                     std::nullopt, options.progress};
  if (options.level) request.level = std::string(*options.level);
  request.grid = options.grid;
  request.from = from;
  request.to = to;
  request.exclude_marked = options.exclude_marked;
  const statex2::statement_listing listing = statex2::list_statement_lines(request);
  for (const std::string& line : listing.lines) std::puts(line.c_str());
  if (!listing.refusal.empty()) std::fprintf(stderr, "ombrix: %s\n", listing.refusal.c_str());
  return listing.status;
}

}  // namespace host
