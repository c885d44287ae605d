/*
 * Writes day numbers as month, day and year digits, and reads default dates such as "[T-1]",
 * counted from today. Day 1 is 1 January 1920, and 0 stands for no date. Text without brackets
 * goes on to `text_to_date`; a bracketed one takes its base from `today` and passes the sum
 * through `in_range`, which turns anything outside 1 to 65535 into 0.
 */
#include <chrono>
#include <cstdio>
#include <limits>

#include "common/gbl.h"
#include "platform/basecore/int64.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"

namespace text {
namespace {

using namespace std::chrono;
constexpr sys_days day_zero = 1919y / December / 31;

uint16_t in_range(int64_t day);

uint16_t today() {
  // A date set for the run takes precedence over the clock, which is read in UTC.
  if (const uint16_t set = gbl().today_date; set != 0) return set;
  return in_range((floor<std::chrono::days>(os::utc_now()) - day_zero).count());
}

uint16_t in_range(int64_t day) {
  return day > 0 && day <= std::numeric_limits<uint16_t>::max() ? static_cast<uint16_t>(day) : 0;
}

}  // namespace

std::string date_to_digits8(uint16_t day) {
  if (day == 0) return {};
  const year_month_day date(day_zero + days(day));
  char digits[12];
  std::snprintf(digits, sizeof digits, "%02u%02u%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return digits;
}

uint16_t text_to_date2(std::string_view expression) {
  std::string_view rest = text_trim(expression);
  if (!rest.starts_with('[') || !rest.ends_with(']')) return text_to_date(rest);
  rest = text_trim(rest.substr(1, rest.size() - 2));
  if (rest.empty() || to_upper(rest.front()) != 'T') return 0;
  rest = text_trim(rest.substr(1));
  if (rest.empty()) return today();

  const char sign = rest.front();
  if (sign != '+' && sign != '-') return 0;
  const std::string_view count = text_trim(rest.substr(1));
  // Five digits suffice for the range of days; "[T+99999]" is still read, then becomes 0 in
  // `in_range`.
  if (count.empty() || count.size() > 5 || count.find_first_not_of("0123456789") != count.npos) {
    return 0;
  }
  const int64_t offset = basecore::text_to_int64(count);
  const uint16_t base = today();
  return base == 0 ? 0 : in_range(sign == '+' ? base + offset : base - offset);
}

}  // namespace text
