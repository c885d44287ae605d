// The words of one line of a screen file, and the quoting of texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screen_text {

struct token {
  std::string text;  // a quoted text without its quotes and escapes
  bool quoted = false;
};

// Splits a line at blanks, up to a '#' that begins a word. Texts are in double quotes and take the
// escapes \xHH, \\ and \". False, with the reason, for a text that is not sound.
bool split_line(std::string_view line, std::vector<token>& tokens, std::string& fault);

// A text as a quoted word that `split_line` reads back. Bytes outside printable ASCII are escaped.
std::string quote(std::string_view text);

// A decimal number, or one in hexadecimal after "0x"; a leading '-' when `negative_allowed`.
std::optional<int64_t> parse_number(std::string_view word, bool negative_allowed = true);

// "0x" and the hexadecimal digits of the value, in capitals.
std::string hex_text(uint64_t value);

// Whether a text is a number as `std::to_string` writes it, within the bounds.
bool is_plain_number(std::string_view text, int64_t lowest, int64_t highest);

}  // namespace screen_text
