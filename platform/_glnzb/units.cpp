/*
 * Converts quantities and prices between units by way of weight: each unit is first turned into
 * its pounds, then one multiply and divide gives the result. A quantity goes by from / to and a
 * price by the inverse, since a price is per unit. The source unit is looked up before the target,
 * and a unit without a weight ends the conversion there, before any arithmetic. Price conversion
 * with pack texts tries the text of a "U" or "E" first and falls back on the lot's figures.
 */
#include "platform/_glnzb/units.h"

#include <string>

#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace glnzb {
namespace {

constexpr int64_t one = 10'000;  // 1.0000
constexpr int64_t hundredweight = 100 * one;
constexpr int64_t thousand = 1'000;
constexpr uint32_t unknown_unit_flags = 4;

// Tests the zero divisor before the call and turns a failed int64_muldiv, such as INT64_MAX x 3 /
// 2, into nothing, so the initial 0 is not taken for an answer.
std::optional<int64_t> muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (c == 0 || !basecore::int64_muldiv(a, b, c, result)) return std::nullopt;
  return result;
}

// The count before a letter: "50L" is 50, "L" 1; nothing for no digits where some are needed.
std::optional<int64_t> leading_count(std::string_view digits) {
  if (digits.empty()) return 1;
  int64_t count = 0;
  for (const char c : digits) {
    // The bound is tested before the next digit goes in, so a count ends at 10,000,009 at most and
    // its later products stay well inside 64 bits.
    if (c < '0' || c > '9' || count > 1'000'000) return std::nullopt;
    count = count * 10 + (c - '0');
  }
  // A count of zero is refused, which makes "0L" an unknown code and keeps a zero weight out of
  // the divisions.
  return count > 0 ? std::optional<int64_t>(count) : std::nullopt;
}

}  // namespace

// True does not promise a weight: "A" is a code that never converts, and "80M" still needs the
// lot's seeds per pound.
bool is_table_code(std::string_view given) {
  const std::string code = text::text_upper(text::text_trim(given));
  if (code == "A" || code == "H" || code == "C" || code == "U" || code == "E") return true;
  if (code.empty() || (code.back() != 'L' && code.back() != 'M')) return false;
  return leading_count(std::string_view(code).substr(0, code.size() - 1)).has_value();
}

std::optional<int64_t> unit_pounds(std::string_view given, const unit_figures& lot) {
  const std::string code = text::text_upper(text::text_trim(given));
  if (code == "A" || code == "H") return std::nullopt;
  if (code == "C") return hundredweight;
  if (code == "U" || code == "E") {
    return lot.unit_pounds > 0 ? std::optional<int64_t>(lot.unit_pounds) : std::nullopt;
  }
  if (!code.empty() && (code.back() == 'L' || code.back() == 'M')) {
    // A bad count, as in "0L" or "XL", falls through to the message below.
    if (const std::optional<int64_t> count =
            leading_count(std::string_view(code).substr(0, code.size() - 1))) {
      if (code.back() == 'L') return *count * one;
      // Thousands of seeds: their weight by the lot's seeds per pound.
      if (lot.seeds_per_pound <= 0) return std::nullopt;
      // "80M" at 2,800 seeds a pound is 80,000 x 10,000 / 2,800, kept as 285,714 (28.5714 lb).
      return muldiv(*count * thousand, one, lot.seeds_per_pound);
    }
  }
  error::msg_show(unknown_unit_flags, text::join("Unknown unit of measure \"", code, "\""));
  return std::nullopt;
}

std::optional<int64_t> convert_qty_units(int64_t quantity, std::string_view from,
                                         std::string_view to, const unit_figures& lot) {
  const std::optional<int64_t> from_pounds = unit_pounds(from, lot);
  if (!from_pounds) return std::nullopt;
  const std::optional<int64_t> to_pounds = unit_pounds(to, lot);
  if (!to_pounds) return std::nullopt;
  return convert_by_weight(quantity, *from_pounds, *to_pounds);
}

std::optional<int64_t> convert_qty_value(int64_t price, std::string_view from, std::string_view to,
                                         const unit_figures& lot) {
  const std::optional<int64_t> from_pounds = unit_pounds(from, lot);
  if (!from_pounds) return std::nullopt;
  const std::optional<int64_t> to_pounds = unit_pounds(to, lot);
  if (!to_pounds) return std::nullopt;
  // The weights are swapped against the quantity's: 36.00 per 50 lb unit is 360,000 x 10,000 /
  // 500,000 = 7,200, or 0.72 a pound.
  return convert_by_weight(price, *to_pounds, *from_pounds);
}

std::optional<int64_t> convert_by_weight(int64_t value, int64_t from_pounds, int64_t to_pounds) {
  return muldiv(value, from_pounds, to_pounds);
}

std::optional<int64_t> pack_text_pounds(std::string_view pack_text) {
  const std::string text = text::text_upper(pack_text);
  for (size_t at = 0; at < text.size(); ++at) {
    // A number is tried only from its first digit; otherwise "150 LB" could also be read as 50.
    if (text[at] < '0' || text[at] > '9' || (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9'))
      continue;
    size_t end = at;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    size_t unit = end;
    while (unit < text.size() && text[unit] == ' ') ++unit;
    const std::string_view rest = std::string_view(text).substr(unit);
    // Only the start of the rest is compared, so "50 LBS" counts too. In "80M 50 LB" the 80 is
    // passed over and the 50 is found.
    if (rest.starts_with("LB") || rest.starts_with("#")) {
      const int64_t pounds = text::text_scale(std::string_view(text).substr(at, end - at), 4);
      if (pounds > 0) return pounds;
    }
    at = end;
  }
  return std::nullopt;
}

std::optional<int64_t> convert_price_units(int64_t price, std::string_view from,
                                           std::string_view from_text, std::string_view to,
                                           std::string_view to_text, const unit_figures& lot) {
  // A "U" or "E" unit is what its text names: another code of the table, a weight, or else one
  // unit of the lot.
  const auto pounds_of = [&](std::string_view code, std::string_view pack) {
    const std::string upper = text::text_upper(text::text_trim(code));
    if (upper == "U" || upper == "E") {
      const std::string named = text::text_upper(text::text_trim(pack));
      // The answer is final even when it is nothing: a "U" whose text is "A" does not convert, and
      // the lot's unit weight is not tried.
      if (is_table_code(named) && named != "U" && named != "E") return unit_pounds(named, lot);
      if (const auto pounds = pack_text_pounds(pack)) return pounds;
    }
    return unit_pounds(code, lot);
  };
  const std::optional<int64_t> from_pounds = pounds_of(from, from_text);
  if (!from_pounds) return std::nullopt;
  const std::optional<int64_t> to_pounds = pounds_of(to, to_text);
  if (!to_pounds) return std::nullopt;
  return convert_by_weight(price, *to_pounds, *from_pounds);
}

}  // namespace glnzb
