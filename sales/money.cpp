/*
 * Reads number texts into fixed-point integers and computes line prices, amounts and tax from
 * them. The single-ratio formulas share one multiply-then-divide helper, while the kit price sums
 * its products in 128 bits before one division. A zero divisor or a result that does not fit comes
 * back as no value, so callers must test before use.
 */
#include "sales/money.h"

#include <charconv>

#include "platform/basecore/muldiv.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace sales {
namespace {

constexpr int64_t cents_per_unit_price = 100;  // ten-thousandths per hundredth

}  // namespace

bool is_decimal_text(std::string_view text, bool plus_allowed) {
  size_t at = !text.empty() && (text[0] == '-' || (plus_allowed && text[0] == '+')) ? 1 : 0;
  bool digits = false, point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A lone sign, a lone point or an empty text has no digit and fails here.
  return digits;
}

namespace {

std::optional<int64_t> muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (c == 0 || !basecore::int64_muldiv(a, b, c, result)) return std::nullopt;
  return result;
}

}  // namespace

std::optional<int64_t> quantity_of(std::string_view text, int64_t if_empty) {
  text = text::text_trim(text);
  if (text.empty()) return if_empty;
  if (!is_decimal_text(text)) return std::nullopt;
  // Eighteen significant digits fit 64 bits at four decimals; more is out of range.
  if (text.size() > 18) return std::nullopt;
  return text::text_scale(text, quantity_places);
}

std::optional<int64_t> whole_of(std::string_view text) {
  if (text.empty()) return 0;
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A partial read such as "12a" has no fault but stops early, so the end is compared too.
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view quantity_text(int64_t quantity, char (&buffer)[32]) {
  std::string text = text::text_unscale(quantity, quantity_places);
  while (text.back() == '0') text.pop_back();
  // Only the zeros are gone so far: "3.0000" is now "3." and "2.5000" is already "2.5".
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  const size_t length = text.copy(buffer, sizeof buffer - 1);
  buffer[length] = 0;
  // The view points into the caller's buffer and lasts no longer than it.
  return {buffer, length};
}

std::optional<int64_t> line_amount(int64_t unit_price, int64_t quantity, uint16_t up_decimals) {
  // 3 at 12.5000 is 125000 x 30000 / 1,000,000 = 3750, which is 37.50.
  return muldiv(unit_price, quantity,
                up_decimals == 2 ? quantity_one : quantity_one * cents_per_unit_price);
}

std::optional<int64_t> unit_price_of_amount(int64_t amount, int64_t quantity,
                                            uint16_t up_decimals) {
  return muldiv(amount, up_decimals == 2 ? quantity_one : quantity_one * cents_per_unit_price,
                quantity);
}

std::optional<int64_t> discounted(int64_t price, int64_t discount) {
  if (discount == 0) return price;
  return muldiv(price, millionths - discount, millionths);
}

std::optional<int64_t> discounted_to_hundredths(int64_t price, int64_t discount) {
  // A price of 12.3456 less 10 % gives 123456 x 900000 / 100,000,000 = 1111 hundredths, and the
  // second step makes it 111100.
  const std::optional<int64_t> cents =
      muldiv(price, millionths - discount, millionths * cents_per_unit_price);
  if (!cents) return std::nullopt;
  return muldiv(*cents, cents_per_unit_price, 1);
}

std::optional<int64_t> cost_based_price(int64_t cost, int64_t factor) {
  if (factor >= price_one) return std::nullopt;
  // Cost 7.5000 at factor 2500: 75000 x 10,000 / 7,500 = 100000, a price of 10.0000.
  return muldiv(cost, price_one, price_one - factor);
}

std::optional<int64_t> tax_of(int64_t taxable, int64_t rate) {
  return muldiv(taxable, rate, millionths);
}

std::optional<int64_t> kit_unit_price(std::span<const kit_component> components,
                                      int64_t kit_quantity, uint16_t up_decimals) {
  // Rounding waits for the one division below, so the components do not add up rounding errors of
  // their own.
  __int128 sum = 0;
  for (const kit_component& each : components) {
    sum += static_cast<__int128>(each.price) * each.quantity;
  }
  const int64_t divisor = (kit_quantity == 0 ? quantity_one : kit_quantity) *
                          (up_decimals == 2 ? cents_per_unit_price : 1);
  int64_t result = 0;
  if (!basecore::int128_div(sum, divisor, result)) return std::nullopt;
  return result;
}

}  // namespace sales
