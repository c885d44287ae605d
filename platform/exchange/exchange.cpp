/*
 * Converts amounts at the installation's one rate, which is read from the settings anew for each
 * conversion. The currency_store pair applies the conversion to a prompt on the screen and writes
 * the result into the prompt after it.
 */
#include "platform/exchange/exchange.h"

#include <charconv>
#include <string>

#include "common/find_pws.h"
#include "common/pws.h"
#include "platform/basecore/muldiv.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"

namespace exchange {

int64_t exchange_rate() {
  const std::string setting =
      userprefs::user_setting(0, userprefs::installation_scope, "EXCHANGE RATE");
  const std::string_view value = text::text_trim(setting);
  int64_t rate = 0;
  const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), rate);
  // The whole text must be a number: "12x" stops before its end and counts as unset, as does an
  // overflow. A rate of 0 must not pass, since it would become a divisor.
  if (value.empty() || fault != std::errc() || end != value.data() + value.size() || rate <= 0) {
    return unit_rate;
  }
  return rate;
}

int64_t currency_convert(int, uint16_t, int, int64_t amount, int, int way) {
  const int64_t rate = exchange_rate();
  int64_t result = amount;
  // At 1250000, 1000 becomes 1000 * 1250000 / 1000000 = 1250 to home and 1000 * 1000000 / 1250000
  // = 800 to the document. Any `way` other than to_home divides.
  const bool fits = way == direction::to_home
                        ? basecore::int64_muldiv(amount, rate, unit_rate, result)
                        : basecore::int64_muldiv(amount, unit_rate, rate, result);
  return fits ? result : amount;
}

int currency_check(int, uint16_t) { return 1; }
namespace {

void store_counterpart(int db, uint16_t day, uint16_t prompt, int line, int way) {
  const PWS* const task = find_pws();
  if (!task || !prompt || !task->flag_word_6.has(multiple_currencies_bit)) return;
  const std::string amount(text::text_trim(field::fld_text(0, prompt, line)));
  if (amount.empty()) {
    field::fld_put(0, prompt + 1, line, "");
    return;
  }
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(amount.data(), amount.data() + amount.size(), value);
  // A text that is not a whole number leaves the counterpart as it was, whereas an empty one
  // clears it.
  if (fault != std::errc() || end != amount.data() + amount.size()) return;
  field::fld_put(0, prompt + 1, line, std::to_string(currency_convert(db, day, 0, value, 0, way)));
}

}  // namespace

void currency_store(int db, uint16_t day, uint16_t prompt, int line) {
  store_counterpart(db, day, prompt, line, direction::to_home);
}

void currency_store_alt(int db, uint16_t day, uint16_t prompt, int line) {
  store_counterpart(db, day, prompt, line, direction::to_document);
}

void currency_to_home(int) {}
void currency_to_document(int) {}

}  // namespace exchange
