/*
 * Prices an order line from three parallel lists. `line_price_calc` splits them, skips rows of
 * other codes, and keeps both the first matching row and the one with the highest break reached,
 * so that a quantity below each break still gets a price.
 */
#include "platform/_glnzb/line_price.h"

#include <charconv>
#include <vector>

#include "platform/string/text.h"

namespace glnzb {
namespace {

constexpr char list_separator = '\xff';
constexpr int64_t break_scale = 100;  // hundredths of a unit against ten-thousandths

// An empty text counts as 0, so a missing break applies from the first unit; "1.5" or "12x" is no
// number, as the parse must reach the end.
std::optional<int64_t> whole(std::string_view text) {
  text = text::text_trim(text);
  if (text.empty()) return 0;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view at(const std::vector<std::string_view>& list, size_t i) {
  return i < list.size() ? list[i] : std::string_view();
}

}  // namespace

price_answer line_price_calc(const price_data& data, std::string_view price_code, int64_t quantity,
                             int64_t special_price) {
  price_answer answer;
  // 0 is a real special price; only a negative one means there is none.
  if (special_price >= 0) {
    answer.price = special_price;
    return answer;
  }
  const auto codes = text::split(data.codes, list_separator);
  const auto breaks = text::split(data.breaks, list_separator);
  const auto prices = text::split(data.prices, list_separator);
  const std::string_view code = text::text_trim(price_code);
  std::optional<int64_t> first_price, best_price;
  int64_t best_break = 0;
  for (size_t row = 0; row < codes.size(); ++row) {
    if (text::text_trim(codes[row]) != code) continue;
    const auto row_break = whole(at(breaks, row));
    const auto row_price = whole(at(prices, row));
    // The bound keeps the product with `break_scale` below from overflowing.
    if (!row_break || !row_price || *row_break > INT64_MAX / break_scale) {
      answer.bad_row = static_cast<int>(row) + 1;
      answer.bad_text = std::string(row_break ? at(prices, row) : at(breaks, row));
      answer.price = 0;
      return answer;
    }
    if (!first_price) first_price = row_price;
    const int64_t needed = *row_break * break_scale;
    // A break of 10000 needs a quantity of 1,000,000, which is 100 units. Of rows with equal
    // breaks the earlier one stays.
    if (needed <= quantity && (!best_price || *row_break > best_break)) {
      best_price = row_price;
      best_break = *row_break;
    }
  }
  answer.price = best_price.value_or(first_price.value_or(0));
  return answer;
}

}  // namespace glnzb
