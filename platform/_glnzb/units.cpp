#include "platform/_glnzb/units.h"

#include <string>

#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"

namespace glnzb {
namespace {

constexpr int64_t one = 10'000;  // 1.0000
constexpr int64_t hundredweight = 100 * one;
constexpr int64_t thousand = 1'000;
constexpr uint32_t unknown_unit_flags = 4;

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
    if (c < '0' || c > '9' || count > 1'000'000) return std::nullopt;
    count = count * 10 + (c - '0');
  }
  return count > 0 ? std::optional<int64_t>(count) : std::nullopt;
}

}  // namespace

std::optional<int64_t> unit_pounds(std::string_view given, const unit_figures& lot) {
  const std::string code = text::text_upper(text::text_trim(given));
  if (code == "A" || code == "H") return std::nullopt;
  if (code == "C") return hundredweight;
  if (code == "U" || code == "E") {
    return lot.unit_pounds > 0 ? std::optional<int64_t>(lot.unit_pounds) : std::nullopt;
  }
  if (!code.empty() && (code.back() == 'L' || code.back() == 'M')) {
    if (const std::optional<int64_t> count =
            leading_count(std::string_view(code).substr(0, code.size() - 1))) {
      if (code.back() == 'L') return *count * one;
      // Thousands of seeds: their weight by the lot's seeds per pound.
      if (lot.seeds_per_pound <= 0) return std::nullopt;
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
  return convert_by_weight(price, *to_pounds, *from_pounds);
}

std::optional<int64_t> convert_by_weight(int64_t value, int64_t from_pounds, int64_t to_pounds) {
  return muldiv(value, from_pounds, to_pounds);
}

}  // namespace glnzb
