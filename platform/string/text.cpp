/*
 * Trims, splits, replaces and escapes byte strings, keeps sets of one-character codes, and turns
 * typed dates into day numbers. Trimming and splitting return views into the caller's text, which
 * must outlive them; the other text results are new strings. The set functions all rest on
 * set_has, which ignores case, and the date reader on trimming and splitting.
 */
#include "platform/string/text.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/basecore/int64.h"

namespace text {

std::string text_upper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), to_upper);
  return result;
}

std::string hex_escape(unsigned char byte) {
  constexpr std::string_view hex_digits = "0123456789ABCDEF";
  return {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 0xF]};
}

std::string shown_value(std::string_view value) {
  std::string shown;
  for (const char c : value) {
    // Where char is signed, a byte such as 0x80 would be negative and count as below 0x20 without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0xFE) {
      shown += hex_escape(byte);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string_view text_trim(std::string_view text) {
  // In a text of blanks alone the search gives npos; the minimum turns that into the whole length,
  // which is the most remove_prefix may take.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // With nothing left, npos + 1 wraps to 0 and the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string text_replace(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would match at 0 again and again without using up any text. What was put in is
  // not searched again, as it goes straight to the result.
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
  for (size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1)) {
    pieces.push_back(text.substr(0, at));
  }
  pieces.push_back(text);
  return pieces;
}

bool set_has(std::string_view set, std::string_view codes) {
  const std::string members = text_upper(set);
  return std::ranges::any_of(codes, [&](char code) {
    return code != ',' && code != ' ' && members.find(to_upper(code)) != members.npos;
  });
}

std::string set_add(std::string_view set, std::string_view codes) {
  std::string result(set);
  for (const char code : codes) {
    // Looking in the result rather than in `set` also drops repeats within the list: "A" with
    // "b,B" added becomes "Ab".
    if (code == ',' || code == ' ' || set_has(result, std::string_view(&code, 1))) continue;
    result += code;
  }
  return result;
}

std::string set_remove(std::string_view set, std::string_view codes) {
  std::string result;
  for (const char member : set) {
    // The roles are turned round here: the list to remove serves as the set, and each member is
    // looked up in it.
    if (!set_has(codes, std::string_view(&member, 1))) result += member;
  }
  return result;
}

uint16_t text_to_date(std::string_view text) {
  using namespace std::chrono;
  // The day before day 1, so that 0 stays free to mean "no date".
  constexpr sys_days day_zero = 1919y / December / 31;
  constexpr int first_short_year = 50;

  std::string digits(text_trim(text));
  std::ranges::replace(digits, '-', '/');
  if (digits.find_first_not_of("0123456789/") != digits.npos) return 0;
  if (digits.find('/') == digits.npos && (digits.size() == 6 || digits.size() == 8)) {
    // The later slash goes in first, while position 4 still counts digits only: "010220" becomes
    // "0102/20", then "01/02/20".
    digits.insert(4, "/").insert(2, "/");
  }
  const auto parts = split(digits, '/');
  if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2) return 0;
  if (parts[2].size() != 2 && parts[2].size() != 4) return 0;

  const auto number = [&](size_t i) { return static_cast<int>(basecore::text_to_int64(parts[i])); };
  int full_year = number(2);
  // 49 becomes 2049 and 50 becomes 1950; a four-digit year is taken as it stands.
  if (parts[2].size() == 2) full_year += full_year < first_short_year ? 2000 : 1900;
  const year_month_day date = year(full_year) / number(0) / number(1);
  // Three well-formed numbers may still name no day, such as 02/30/2024.
  if (!date.ok()) return 0;
  const auto day_number = (sys_days(date) - day_zero).count();
  // Days that do not fit in 16 bits give 0 instead of wrapping round to another date.
  return day_number > 0 && day_number <= std::numeric_limits<uint16_t>::max() ? day_number : 0;
}

}  // namespace text
