/*
 * Derives the day number and minute of the day from the UTC clock; a set `today_date` replaces the
 * day but not the time.
 */
#include <chrono>

#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/os/clock.h"

namespace acctutil {
namespace {

using namespace std::chrono;
// Day 1 is therefore 1 January 1920.
constexpr sys_days day_zero = 1919y / December / 31;

}  // namespace

uint16_t today() {
  if (const uint16_t set = gbl().today_date; set != 0) return set;
  const int64_t day = (floor<days>(os::utc_now()) - day_zero).count();
  return day > 0 && day <= UINT16_MAX ? static_cast<uint16_t>(day) : 0;
}

uint16_t now_time() {
  const sys_seconds now = os::utc_now();
  return static_cast<uint16_t>(duration_cast<minutes>(now - floor<days>(now)).count());
}

}  // namespace acctutil
