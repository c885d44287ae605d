#include <limits>
#include <string>

#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"

namespace batchwork {

uint16_t date_advance(int code, uint16_t day) {
  if (code != interval_thirty_days) {
    error::msg_show(msg_flags::internal,
                    "Date interval code " + std::to_string(code) + " is not known");
    return 0;
  }
  if (day == 0) return 0;
  // A day past the last one a day number holds is no date either.
  if (day > std::numeric_limits<uint16_t>::max() - days_of_thirty_day_interval) return 0;
  return static_cast<uint16_t>(day + days_of_thirty_day_interval);
}

}  // namespace batchwork
