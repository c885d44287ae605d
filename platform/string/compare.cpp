/*
 * Copies, hashes, compares and searches texts given as views, so lengths come from the view unless
 * a function also stops at a 0 byte. The numeric comparison first reduces both texts to a sign and
 * bare digits with `decimal_of`, compares those without converting to a machine number, and falls
 * back to plain byte order when either is no number. Access lists work in two steps:
 * `text_prepare_list` normalizes the list once, and `list_has` then normalizes only the item it
 * looks for.
 */
#include "platform/string/compare.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "platform/string/text.h"

namespace text {

// With `size` 4, "HELLO" is stored as "HEL" and a 0 byte. A size of 0 must leave first, because
// `size - 1` would wrap to a huge count.
void copy_text(char* out, size_t size, std::string_view text) {
  if (size == 0) return;
  const size_t count = std::min(size - 1, text.size());
  std::memmove(out, text.data(), count);
  out[count] = 0;
}

uint32_t text_hash(std::string_view text) {
  constexpr uint32_t offset_basis = 2166136261u, prime = 16777619u;
  uint32_t hash = offset_basis;
  // The cast keeps a byte such as 0xE9 from being sign-extended where `char` is signed, which
  // would disturb the upper 24 bits of the hash.
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * prime;
  return hash;
}

int text_compare(std::string_view a, std::string_view b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

namespace {

// A decimal number as its sign and digits, leading zeros of the whole part and trailing zeros of
// the fraction dropped, so that two of them compare by length and then digit by digit.
struct decimal_digits {
  bool negative = false;
  std::string whole, fraction;
};

std::optional<decimal_digits> decimal_of(std::string_view text) {
  text = text_trim(text);
  decimal_digits out;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    out.negative = text.front() == '-';
    text.remove_prefix(1);
  } else if (!text.empty() && text.back() == '-') {
    out.negative = true;
    text.remove_suffix(1);
  }
  // Commas are skipped only in the whole part, so "1,250" is a number but "1.2,5" is not. A second
  // point also falls through to the digit test and is refused.
  bool point = false, digits = false;
  for (const char c : text) {
    if (c == ',' && !point) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = true;
    (point ? out.fraction : out.whole).push_back(c);
  }
  if (!digits) return std::nullopt;
  // For a whole part of zeros alone the search gives npos, and the minimum then erases the entire
  // string.
  out.whole.erase(0, std::min(out.whole.find_first_not_of('0'), out.whole.size()));
  while (!out.fraction.empty() && out.fraction.back() == '0') out.fraction.pop_back();
  if (out.whole.empty() && out.fraction.empty()) out.negative = false;  // -0 is 0
  return out;
}

int sign_of(int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

// Without leading zeros the longer whole part is the larger. Fractions align at the point, so
// plain text order is right for them: "5" sorts after "45", as .5 is more than .45.
int magnitude_compare(const decimal_digits& a, const decimal_digits& b) {
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (const int order = a.whole.compare(b.whole)) return sign_of(order);
  return sign_of(a.fraction.compare(b.fraction));
}

}  // namespace

int text_compare_alt(std::string_view a, std::string_view b) {
  const auto x = decimal_of(a), y = decimal_of(b);
  // One text that is no number sends both to the byte comparison, since a value cannot be ordered
  // against characters.
  if (!x || !y) return text_compare(a, b);
  if (x->negative != y->negative) return x->negative ? -1 : 1;
  const int order = magnitude_compare(*x, *y);
  return x->negative ? -order : order;
}

int text_compare_n(std::string_view a, std::string_view b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Reading 0 past the end makes the end of a view and a stored 0 byte equivalent, and lets the
    // loop stop once both texts have ended.
    const int x = i < a.size() ? static_cast<uint8_t>(a[i]) : 0;
    const int y = i < b.size() ? static_cast<uint8_t>(b[i]) : 0;
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

size_t text_find_nocase(std::string_view text, std::string_view needle) {
  const auto same = [](char x, char y) {
    return std::toupper(static_cast<uint8_t>(x)) == std::toupper(static_cast<uint8_t>(y));
  };
  const auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(), same);
  // An empty needle in an empty text also yields `end()`, yet counts as found at 0.
  return found == text.end() && !needle.empty() ? std::string_view::npos
                                                : static_cast<size_t>(found - text.begin());
}

bool text_equal_nocase(std::string_view a, std::string_view b) {
  // With equal sizes, a match at 0 covers the whole text.
  return a.size() == b.size() && text_find_nocase(a, b) == 0;
}

size_t text_find(std::string_view text, std::string_view needle) { return text.find(needle); }

std::optional<uint8_t> text_to_char(std::string_view item) {
  if (item.empty()) return std::nullopt;
  const bool hex = item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X');
  const bool digits =
      std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!hex && !digits) {
    if (item.size() == 1) return static_cast<uint8_t>(item[0]);
    return std::nullopt;
  }
  // A single digit is its value, so "7" gives 7 and not the character code 55, whereas "A" gives
  // 65.
  if (digits && item.size() == 1) return static_cast<uint8_t>(item[0] - '0');
  unsigned value = 0;
  const std::string_view number = hex ? item.substr(2) : item;
  const auto [end, failure] =
      std::from_chars(number.data(), number.data() + number.size(), value, hex ? 16 : 10);
  // The end check refuses a text with a bad tail, such as "0x1G", and the last test refuses "256".
  if (failure != std::errc() || end != number.data() + number.size() || value > 255) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

int text_order(std::string_view pattern, std::string_view text) {
  const auto sign = [](int difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; };
  for (size_t i = 0;; ++i) {
    // The star is tested before either end, so "AR*" also matches "AR". The "?" is tested after
    // the ends, so it needs a character to take.
    if (i < pattern.size() && pattern[i] == '*') return 0;
    if (i == pattern.size()) return i == text.size() ? 0 : 1;
    if (i == text.size()) return -1;
    if (pattern[i] == '?') continue;
    const int difference =
        static_cast<unsigned char>(text[i]) - static_cast<unsigned char>(pattern[i]);
    if (difference != 0) return sign(difference);
  }
}

std::string text_prepare_list(std::string_view list) {
  const std::string upper = text_upper(list);
  std::string prepared;
  for (std::string_view name : split(upper, ',')) {
    for (std::string_view part : split(name, '/')) {
      if (!prepared.empty()) prepared += ',';
      prepared += text_trim(part);
    }
  }
  return prepared;
}

bool list_has(std::string_view prepared, std::string_view item) {
  const std::string wanted = text_upper(text_trim(item));
  // A blank item must be refused here, or it could equal an empty name in the list.
  if (wanted.empty()) return false;
  return std::ranges::any_of(split(prepared, ','),
                             [&](std::string_view name) { return name == wanted; });
}

}  // namespace text
