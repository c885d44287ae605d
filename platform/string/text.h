// Operations on texts. Texts are bytes; only ASCII letters have a case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/export.h"

namespace text {

constexpr char to_upper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

OMBRIX_EXPORT std::string text_upper(std::string_view text);
// A byte as \xHH; a value as a transcript line shows it, bytes below 0x20, 0xFE and 0xFF so.
OMBRIX_EXPORT std::string hex_escape(unsigned char byte);
OMBRIX_EXPORT std::string shown_value(std::string_view value);
OMBRIX_EXPORT std::string_view text_trim(std::string_view text);  // blanks at both ends
OMBRIX_EXPORT std::string text_replace(std::string_view text, std::string_view from,
                                       std::string_view to);
OMBRIX_EXPORT std::vector<std::string_view> split(std::string_view text, char separator);

// Whether a set of one-character codes holds any code of a list such as "5,A".
OMBRIX_EXPORT bool set_has(std::string_view set, std::string_view codes);
// The set with each code of the list added where it is missing (at the end, as typed), and
// without any of them (in either case).
OMBRIX_EXPORT std::string set_add(std::string_view set, std::string_view codes);
OMBRIX_EXPORT std::string set_remove(std::string_view set, std::string_view codes);

// The day number (1 January 1920 is day 1) of a date written month, day, year: six or eight digits,
// or three numbers with separators. 0 for anything else. Two-digit years lie in 1950 to 2049.
OMBRIX_EXPORT uint16_t text_to_date(std::string_view text);

// A day number as eight digits, month, day and year (MMDDYYYY); the empty text for day 0.
OMBRIX_EXPORT std::string date_to_digits8(uint16_t day);

// A date expression of a stored default. "[T]" is today (`today_date` of the global block, or the
// clock's date while the host has set none), "[T+n]" and "[T-n]" n days later or earlier; blanks
// are allowed inside the brackets and the letter may be lower case. Anything else is read as
// `text_to_date` reads it, and 0 is the answer when that fails or the day lies outside 1 to 65535.
OMBRIX_EXPORT uint16_t text_to_date2(std::string_view text);

// Texts and numbers, one after the other.
template <typename... Pieces>
std::string join(const Pieces&... pieces) {
  std::string result;
  const auto append = [&]<typename T>(const T& piece) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
      result += std::to_string(piece);
    } else {
      result += piece;
    }
  };
  (append(pieces), ...);
  return result;
}

}  // namespace text
