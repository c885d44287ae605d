#include "platform/exchange/exchange.h"

#include <charconv>
#include <string>

#include "platform/basecore/muldiv.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"

namespace exchange {

int64_t exchange_rate() {
  const std::string setting =
      userprefs::user_setting(0, userprefs::installation_scope, "EXCHANGE RATE");
  const std::string_view value = text::text_trim(setting);
  int64_t rate = 0;
  const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), rate);
  if (value.empty() || fault != std::errc() || end != value.data() + value.size() || rate <= 0) {
    return unit_rate;
  }
  return rate;
}

int64_t currency_convert(int, uint16_t, int, int64_t amount, int, int way) {
  const int64_t rate = exchange_rate();
  int64_t result = amount;
  const bool fits = way == direction::to_home
                        ? basecore::int64_muldiv(amount, rate, unit_rate, result)
                        : basecore::int64_muldiv(amount, unit_rate, rate, result);
  return fits ? result : amount;
}

int currency_check(int, uint16_t) { return 1; }
void currency_to_home(int) {}
void currency_to_document(int) {}

}  // namespace exchange
