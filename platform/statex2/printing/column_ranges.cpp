/*
 * Turns a column heading's range code into first and last day numbers for a report. The heading is
 * split into a kind letter and a period word; the word picks dates worked out from the report's
 * own range by way of calendar dates. Days are 16-bit counts, and 0 stands for a date that does
 * not fit.
 */
#include "platform/statex2/printing/column_ranges.h"

#include <chrono>
#include <cstdio>

#include "platform/string/text.h"

namespace statex2 {
namespace {

using namespace std::chrono;

constexpr uint32_t balance_kind = 0x2;
constexpr uint32_t period_kind = 0x4;
constexpr sys_days day_zero = sys_days(1919y / December / 31);  // day 1 is 1 January 1920

year_month_day civil(uint16_t day) { return year_month_day(day_zero + days(day)); }

// Dates before day 1 or beyond day 65535 give 0 instead of wrapping round to a wrong day.
uint16_t day_of(const year_month_day& date) {
  const auto number = (sys_days(date) - day_zero).count();
  return number > 0 && number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
}

}  // namespace

uint16_t year_back(uint16_t day) {
  const year_month_day date = civil(day);
  year_month_day back = (date.year() - years(1)) / date.month() / date.day();
  // Only 29 February can fail to exist a year earlier; it becomes 28 February.
  if (!back.ok()) back = back.year() / back.month() / last;
  return day_of(back);
}

uint16_t start_of_year(uint16_t day) { return day_of(civil(day).year() / January / 1); }

uint16_t start_of_month(uint16_t day) {
  const year_month_day date = civil(day);
  return day_of(date.year() / date.month() / 1);
}

std::string date_text(uint16_t day) {
  if (day == 0) return "day 0";
  const year_month_day date = civil(day);
  char shown[16];
  std::snprintf(shown, sizeof shown, "%02u/%02u/%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return shown;
}

bool range_of_heading(std::string_view text, uint16_t from, uint16_t to, column_range& range,
                      std::string& fault) {
  // Cleared first, so a blank heading succeeds with a reset range and a fault leaves no old values
  // behind.
  range = {};
  text = text::text_trim(text);
  if (text.empty()) return true;
  const std::string upper = text::text_upper(text);
  const char kind = upper[0];
  // Trimming after the letter makes "P YTD" and "pytd" the same.
  const std::string word(text::text_trim(std::string_view(upper).substr(1)));
  if (kind != 'P' && kind != 'B') {
    fault = text::join("the column range \"", text, "\" is neither P nor B");
    return false;
  }
  uint16_t start = 0, end = 0;
  if (word == "RUN") {
    start = from, end = to;
  } else if (word == "YTD") {
    start = start_of_year(to), end = to;
  } else if (word == "PRIOR") {
    start = year_back(from), end = year_back(to);
  } else if (word == "PRIORYTD") {
    // For a `to` of 15 March 2024 this gives 1 January to 15 March 2023; PRIORYEAR below runs on
    // to 31 December 2023.
    start = year_back(start_of_year(to)), end = year_back(to);
  } else if (word == "PRIORYEAR") {
    start = year_back(start_of_year(to));
    end = day_of(civil(start).year() / December / 31);
  } else {
    fault = text::join("the column range \"", text,
                       "\" names none of RUN, YTD, PRIOR, PRIORYTD, PRIORYEAR");
    return false;
  }
  range.kind = kind == 'B' ? balance_kind : period_kind;
  // The period word still sets the end of a balance, so "B PRIOR" runs from 0 to a year before
  // `to`.
  range.start = kind == 'B' ? 0 : start;  // a balance counts from the first day on
  range.end = end;
  return true;
}

}  // namespace statex2
