/*
 * Turns the command line's options into one request to the statement engine, and its listing into
 * output and an exit status. A company and a form with neither --lines nor --grid go to
 * print_statement; the other combinations are checked here or answered with the usage. Wrong
 * values and dates are refused before the company is opened, and the company is opened before the
 * engine is asked. Lines go to standard output, while refusals, notes and the page count go to
 * standard error, so that they do not mix with piped lines.
 */
#include "host/statement_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/acctutil/acctutil.h"
#include "platform/statex2/printing/column_ranges.h"
#include "platform/statex2/printing/statement_lines.h"
#include "platform/statex2/printing/statement_pages.h"
#include "platform/string/text.h"
#include "screen/task/company.h"

namespace host {

namespace {

constexpr int cannot_run = 2;
constexpr int max_value_line = 99;  // the lines of prompt 40 a formula reads

// A date of the command line; 0 after naming what is wrong.
uint16_t date_option(std::string_view option, std::string_view value) {
  const uint16_t day = text::text_to_date(value);
  if (day == 0) {
    std::fprintf(stderr, "ombrix: %s \"%s\" is no date (MM/DD/YYYY)\n", std::string(option).c_str(),
                 std::string(value).c_str());
  }
  return day;
}

// The run's days from `--from` and `--to` (the first of `--to`'s month and today when not given);
// false after naming a date that does not parse or a `--to` before `--from`.
bool read_range(const statement_options& options, uint16_t& from, uint16_t& to) {
  // The end is settled first because the default start hangs on it: --to 03/15/2024 alone runs
  // from 03/01/2024.
  to = options.to ? date_option("--to", *options.to) : acctutil::today();
  if (to == 0) return false;
  from = options.from ? date_option("--from", *options.from) : statex2::start_of_month(to);
  if (from == 0) return false;
  // Equal dates pass, as a run of one day.
  if (to < from) {
    std::fprintf(stderr, "ombrix: --to %s is before --from %s\n", statex2::date_text(to).c_str(),
                 statex2::date_text(from).c_str());
    return false;
  }
  return true;
}

// The values of `--value N=X`; false after naming one that is not so.
bool read_values(const statement_options& options,
                 std::vector<std::pair<int, std::string>>& values) {
  for (const std::string_view each : options.values) {
    const size_t equals = each.find('=');
    // Without an equals sign the whole text stands in as the line number; the npos test below
    // still refuses it.
    const std::string_view line = each.substr(0, equals == each.npos ? each.size() : equals);
    // At most two digits reach atoi, so it cannot overflow: "07" gives 7, while "100", "-1" and ""
    // leave n at 0 and are refused.
    const bool digits =
        !line.empty() && line.size() <= 2 &&
        std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int n = digits ? std::atoi(std::string(line).c_str()) : 0;
    if (equals == each.npos || n < 1 || n > max_value_line) {
      std::fprintf(stderr, "ombrix: --value \"%s\" is no N=X with N from 1 to %d\n",
                   std::string(each).c_str(), max_value_line);
      return false;
    }
    values.emplace_back(n, std::string(each.substr(equals + 1)));
  }
  return true;
}

// The printed statement: its text on standard output, the engine's messages on standard error,
// and the PDF when asked.
int print_statement(std::string_view company, const statement_options& options) {
  std::vector<std::pair<int, std::string>> values;
  if (!read_values(options, values)) return cannot_run;
  uint16_t from = 0, to = 0;
  if (!read_range(options, from, to)) return cannot_run;
  if (!screen::open_company(std::string(company))) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(std::string(company)).c_str());
    return cannot_run;
  }
  statex2::statement_request request{std::string(options.form), std::string(options.companies)};
  if (options.level) request.level = std::string(*options.level);
  request.from = from;
  request.to = to;
  request.exclude_marked = options.exclude_marked;
  request.text = true;
  request.values = std::move(values);
  const statex2::statement_listing listing = statex2::list_statement_lines(request);
  // The notes come out before any test of success, so they are seen for a refused run too.
  for (const std::string& note : listing.notes) std::fprintf(stderr, "%s\n", note.c_str());
  if (!listing.refusal.empty()) std::fprintf(stderr, "ombrix: %s\n", listing.refusal.c_str());
  // With nothing delivered the status must not be 0, even when the listing itself reports 0; 1
  // stands in then.
  if (listing.printed.delivered == 0) return listing.status ? listing.status : 1;
  for (const std::string& line : listing.printed.lines) std::puts(line.c_str());
  // A printer without a PDF path is enough to have the pages made.
  if (!options.pdf.empty() || !options.printer.empty()) {
    const statex2::printed_pages pages = statex2::print_statement_pages(
        listing.printed, options.form, options.printer, std::string(options.pdf));
    // The text is already on standard output by now, so a fault here changes only the message and
    // the status.
    if (!pages.fault.empty()) {
      std::fprintf(stderr, "ombrix: %s\n", pages.fault.c_str());
      return 1;
    }
    std::fprintf(stderr, "pages %d%s%s\n", pages.pages, options.pdf.empty() ? "" : " at ",
                 std::string(options.pdf).c_str());
  }
  return listing.status;
}

}  // namespace

int list_statement(std::string_view company, const statement_options& options) {
  if (!company.empty() && !options.form.empty() && !options.lines && !options.grid) {
    return print_statement(company, options);
  }
  // Equal flags mean both were given, since a run with neither has left above unless the company
  // or form is missing. Values, PDF and printer belong to the printed statement alone, and dates
  // and the leaving out of marked entries need --grid.
  if (company.empty() || options.form.empty() || options.lines == options.grid ||
      !options.values.empty() || !options.pdf.empty() || !options.printer.empty() ||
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
  // With --lines no range is read, and both dates go to the engine as 0.
  if (options.grid && !read_range(options, from, to)) return cannot_run;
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
