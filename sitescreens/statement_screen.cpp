/*
 * Fills the blank prompts of a statement screen with defaults, then prints one statement from
 * whatever the prompts hold. The prompts are the only state the two functions share, so a value
 * typed over a default is what the print run sees. Printing gathers a request, has its lines
 * listed, turns the listing into pages and writes the results back into prompts. Either function
 * returns at once when find_pws gives no task.
 */
#include "sitescreens/statement_screen.h"

#include <string>

#include "common/find_pws.h"
#include "platform/acctutil/acctutil.h"
#include "platform/batchwork/batchwork.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/statex2/printing/column_ranges.h"
#include "platform/statex2/printing/statement_lines.h"
#include "platform/statex2/printing/statement_pages.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace sitescreens {
namespace {

// The screen's prompts by number: the engine reads 6, 37 and 40 of the data record.
namespace prompt {
inline constexpr int form = 2;
inline constexpr int title = 3;
inline constexpr int short_title = 4;
inline constexpr int from = 5;
inline constexpr int level = 6;
inline constexpr int to = 7;
inline constexpr int job = 8;
inline constexpr int lines = 9;
inline constexpr int exclude_marked = 37;
inline constexpr int values = 40;
}  // namespace prompt
inline constexpr int value_lines = 10;
inline constexpr int defaults_record = 10;
inline constexpr int company_name_field = 2;
inline constexpr int company_name_occurrence = 18;
inline constexpr uint32_t refusal_flags = 0x30;

// Trims, so that a prompt holding only blanks counts as empty in the tests below, and returns a
// string of its own.
std::string prompt_text(int number, int line = 1) {
  return std::string(text::text_trim(field::fld_text(field::screen_data, number, line)));
}

}  // namespace

void statement_start() {
  PWS* const task = find_pws();
  if (!task) return;
  const int db = dbselect::current_database();
  // With database number 0, or without a defaults record, the company name stays empty and blank
  // titles are filled with empty text.
  const unique_buf defaults(db ? record::rcone(db, defaults_record) : nullptr);
  const std::string company =
      defaults ? field::fld_text(defaults.get(), company_name_field, company_name_occurrence) : "";
  if (prompt_text(prompt::title).empty()) field::fld_put(0, prompt::title, 1, company);
  if (prompt_text(prompt::short_title).empty()) {
    field::fld_put(0, prompt::short_title, 1, text::text_upper(company).substr(0, 38));
  }
  // One reading of the date serves both prompts. From is derived from today, not from a To date
  // already entered.
  const uint16_t today = acctutil::today();
  if (prompt_text(prompt::to).empty()) field::fld_put(0, prompt::to, 1, statex2::date_text(today));
  if (prompt_text(prompt::from).empty()) {
    field::fld_put(0, prompt::from, 1, statex2::date_text(statex2::start_of_month(today)));
  }
  if (prompt_text(prompt::exclude_marked).empty())
    field::fld_put(0, prompt::exclude_marked, 1, "N");
}

void print_statement() {
  PWS* const task = find_pws();
  if (!task) return;
  const auto refuse = [](std::string_view why) { error::msg_show(refusal_flags, why); };
  statex2::statement_request request;
  request.form = prompt_text(prompt::form);
  if (request.form.empty()) return refuse("Choose a statement form.");
  request.from = text::text_to_date(prompt_text(prompt::from));
  request.to = text::text_to_date(prompt_text(prompt::to));
  // A date of 0 counts as missing; equal dates are accepted as a period of one day.
  if (request.from == 0 || request.to == 0 || request.to < request.from) {
    return refuse("The dates of the statement are not a period.");
  }
  if (!prompt_text(prompt::level).empty()) request.level = prompt_text(prompt::level);
  request.exclude_marked = text::text_upper(prompt_text(prompt::exclude_marked)).starts_with('Y');
  request.text = true;
  request.title = prompt_text(prompt::title);
  request.short_title = prompt_text(prompt::short_title);
  for (int line = 1; line <= value_lines; ++line) {
    const std::string value = prompt_text(prompt::values, line);
    if (!value.empty()) request.values.emplace_back(line, value);
  }
  const statex2::statement_listing listing = statex2::list_statement_lines(request);
  if (listing.printed.delivered == 0) {
    return refuse(listing.refusal.empty() ? "No statement was made." : listing.refusal);
  }
  const statex2::printed_pages pages =
      statex2::print_statement_pages(listing.printed, request.form, "", "");
  if (!pages.fault.empty()) return refuse(pages.fault);
  // Reached only when listing and pages both succeeded, so a refused run leaves these two prompts
  // as they were.
  field::fld_put(0, prompt::job, 1, pages.file);
  field::fld_put(0, prompt::lines, 1, std::to_string(listing.printed.lines.size()));
  batchwork::show_status(text::join("Printed ", listing.printed.lines.size(), " lines"));
}

}  // namespace sitescreens
