/*
 * Converts a price text by shifting it two decimal places, and hands back the text itself where no
 * conversion applies.
 */
#include "sales/unit_price_text.h"

#include "platform/basecore/int64.h"
#include "platform/string/quantities.h"
#include "sales/money.h"

namespace sales {
namespace {

constexpr int64_t places_dropped = 100;  // ten-thousandths per hundredth
constexpr int places_added = 2;

}  // namespace

std::string unit_price_text(std::string_view text, uint16_t up_decimals, price_way way) {
  // The cut comes first, so even a text returned unconverted has at most 19 characters.
  text = text.substr(0, price_text_limit);
  if (up_decimals == 4) return std::string(text);
  if (way == price_way::to_record) {
    if (!is_decimal_text(text, false)) return std::string(text);
    return std::to_string(text::text_scale(text, places_added));
  }
  // An empty text skips the parse and comes back empty.
  std::optional<int64_t> value = text.empty() ? std::nullopt : whole_of(text);
  if (!value) return std::string(text);
  return std::to_string(basecore::int64_div(*value, places_dropped));
}

}  // namespace sales
