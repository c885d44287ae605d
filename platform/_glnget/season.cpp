/*
 * Finds the first day of the season a date falls in, and keeps a log of the typed quantities
 * passed to the quantity hook. `season_totals` reads the start setting anew on each call, while
 * the hook and `take_quantity_hook_calls` share one list under `hook_lock`.
 */
#include "platform/_glnget/season.h"

#include <mutex>
#include <utility>

#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"

namespace glnget {
namespace {

constexpr int default_month = 9, default_day = 1;
constexpr size_t year_digits_at = 4;  // in MMDDYYYY

std::mutex hook_lock;
std::vector<std::string> hook_calls;

// The setting's month and day; the default for anything that is not MM/DD of a real day.
std::pair<int, int> season_month_day() {
  const std::string setting =
      userprefs::user_setting(0, userprefs::installation_scope, "SEASON START");
  // `value` is a view into `setting`, which therefore has to stay alive as long as it is used.
  const std::string_view value = text::text_trim(setting);
  const size_t slash = value.find('/');
  if (slash == std::string_view::npos) return {default_month, default_day};
  const int64_t month = text::text_to_long(value.substr(0, slash));
  const int64_t day = text::text_to_long(value.substr(slash + 1));
  // This passes days such as 02/30; `season_totals` catches those when the date comes out as 0.
  if (month < 1 || month > 12 || day < 1 || day > 31) return {default_month, default_day};
  return {static_cast<int>(month), static_cast<int>(day)};
}

uint16_t day_of(int month, int day, int64_t year) {
  return text::text_to_date(text::join(month, "/", day, "/", year));
}

}  // namespace

void season_totals(uint16_t day, uint16_t* season_start, int) {
  if (!season_start) return;
  *season_start = 0;
  if (!day) return;
  const auto [month, first] = season_month_day();
  const int64_t year = text::text_to_long(text::date_to_digits8(day).substr(year_digits_at));
  uint16_t start = day_of(month, first, year);
  if (!start) start = day_of(default_month, default_day, year);
  // With a start of 09/01, 15 March of year Y is before 09/01 of Y, so its season began on 09/01
  // of Y - 1.
  if (start > day) start = day_of(month, first, year - 1);
  // The setting may be no real day in the earlier year, as 02/29 is in most years, so the default
  // is tried for that year too.
  if (!start || start > day) start = day_of(default_month, default_day, year - 1);
  *season_start = start;
}

void quantity_hook(int, uint16_t day, std::string_view typed, int64_t* first, int64_t* second,
                   std::string_view) {
  if (first) *first = 0;
  if (second) *second = 0;
  const std::lock_guard hold(hook_lock);
  hook_calls.push_back(text::join(day, " ", typed));
}

std::vector<std::string> take_quantity_hook_calls() {
  const std::lock_guard hold(hook_lock);
  return std::exchange(hook_calls, {});
}

}  // namespace glnget
