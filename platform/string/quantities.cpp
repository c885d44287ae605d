/*
 * Converts between decimal texts and integers with implied decimals, and looks for words in a
 * record's text fields. The readers share `take_sign`, gather the digits as an unsigned magnitude,
 * stop at the first character they cannot use, and apply the sign last. Because rounding and
 * limits act on the magnitude, negative values mirror positive ones, apart from the one extra
 * value at the low end of 16 bits.
 */
#include "platform/string/quantities.h"

#include <algorithm>
#include <cctype>

#include "platform/field/field.h"
#include "platform/string/text.h"

namespace text {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// `isalnum` is undefined for negative values, hence the cast for bytes above 127.
bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Skips blanks and a sign; returns whether the value is negative.
bool take_sign(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return negative;
}

int64_t power_of_ten(int places) {
  int64_t power = 1;
  for (int i = 0; i < places; ++i) power *= 10;
  return power;
}

}  // namespace

int64_t text_to_long(std::string_view text) {
  const bool negative = take_sign(text);
  uint64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

int16_t text_to_short(std::string_view text) {
  const bool negative = take_sign(text);
  constexpr uint64_t beyond = 32'768;  // past it the value is out of range either way
  uint64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) break;
    // Capping after each digit keeps a text of any length from overflowing; twenty nines simply
    // stay at 32768.
    value = std::min(value * 10 + static_cast<uint64_t>(c - '0'), beyond);
  }
  // The cap negated is exactly the lowest 16-bit value, while the positive side has to stop one
  // short of it.
  if (negative) return static_cast<int16_t>(-static_cast<int64_t>(value));
  return static_cast<int16_t>(std::min<uint64_t>(value, beyond - 1));
}

int64_t text_scale(std::string_view text, int places) {
  const bool negative = take_sign(text);
  uint64_t value = 0;
  int decimals = -1;  // digits after the point; -1 before it
  bool round_up = false;
  for (const char c : text) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!is_digit(c)) break;
    if (decimals >= places) {
      // Only the first digit beyond `places` decides the rounding. "1.23456" at 4 collects 12345,
      // sees the 6 and ends as 12346; later digits merely move the count on.
      if (decimals == places) round_up = c >= '5';
      ++decimals;
      continue;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  const int given = decimals < 0 ? 0 : std::min(decimals, places);
  // Supplies the decimals the text left out: "30.5" at 4 has collected 305 with one decimal, and
  // times 1000 that is 305000.
  value *= static_cast<uint64_t>(power_of_ten(places - given));
  if (round_up) ++value;
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

std::string text_unscale(int64_t value, int places) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude does
  // not fit in `int64_t`.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : value;
  std::string digits = std::to_string(magnitude);
  if (places > 0) {
    const size_t decimals = static_cast<size_t>(places);
    // Pads so that a digit remains before the point: 5 at 2 places becomes "005" and then "0.05".
    if (digits.size() <= decimals) digits = std::string(decimals + 1 - digits.size(), '0') + digits;
    const size_t point = digits.size() - decimals;
    digits = text::join(std::string_view(digits).substr(0, point), ".",
                        std::string_view(digits).substr(point));
  }
  return negative ? "-" + digits : digits;
}

std::string int64_to_text2(int64_t value) { return std::to_string(value); }

bool text_match_at(buf_block* record, std::string_view word, int mode) {
  if (!record) return false;
  const std::string wanted = text_upper(word);
  const bool whole = (mode & match_whole_word) != 0;
  const int fields = field::max_field;
  for (int number = 1; number < fields; ++number) {
    const auto stored = field::fld_text_end(record, number, 0);
    // The scan ends at the first number without a text, not only at the field limit.
    if (!stored) break;
    const std::string upper = text_upper(*stored);
    // A failed whole-word test moves on by one character, so "TULIP" is still found in "TULIPS
    // TULIP" after the first occurrence is rejected.
    for (size_t at = upper.find(wanted); at != std::string::npos;
         at = upper.find(wanted, at + 1)) {
      if (!whole) return true;
      const size_t end = at + wanted.size();
      const bool starts = at == 0 || !is_word_character(upper[at - 1]);
      const bool ends = end == upper.size() || !is_word_character(upper[end]);
      if (starts && ends) return true;
    }
  }
  return false;
}

}  // namespace text
