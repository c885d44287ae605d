#include "tools/screen_text/tokens.h"

#include <charconv>

namespace screen_text {
namespace {

constexpr char quote_mark = '"';
constexpr char escape_mark = '\\';
constexpr char comment_mark = '#';
constexpr std::string_view hex_digits = "0123456789ABCDEF";
constexpr std::string_view hex_prefix = "0x";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Reads a quoted text whose opening quote is at `at`, and leaves `at` behind its closing one.
bool read_text(std::string_view line, size_t& at, std::string& text, std::string& fault) {
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == quote_mark) {
      ++at;
      if (at < line.size() && !is_blank(line[at])) {
        fault = "a text must be followed by a blank";
        return false;
      }
      return true;
    }
    if (c == '\0') break;
    if (c != escape_mark) {
      text += c;
      continue;
    }
    if (++at == line.size()) break;
    const char escaped = line[at];
    if (escaped == quote_mark || escaped == escape_mark) {
      text += escaped;
    } else if (escaped == 'x' && at + 2 < line.size() && hex_value(line[at + 1]) &&
               hex_value(line[at + 2])) {
      const char byte = static_cast<char>(*hex_value(line[at + 1]) * 16 + *hex_value(line[at + 2]));
      if (byte == '\0') break;
      text += byte;
      at += 2;
    } else {
      fault = "unknown escape in a text; texts take \\xHH, \\\\ and \\\"";
      return false;
    }
  }
  fault = at < line.size() ? "a text cannot hold \\x00" : "a text has no closing quote";
  return false;
}

}  // namespace

bool split_line(std::string_view line, std::vector<token>& tokens, std::string& fault) {
  tokens.clear();
  for (size_t at = 0; at < line.size();) {
    if (is_blank(line[at])) {
      ++at;
    } else if (line[at] == comment_mark) {
      break;
    } else if (line[at] == quote_mark) {
      token& text = tokens.emplace_back(token{.text = {}, .quoted = true});
      if (!read_text(line, at, text.text, fault)) return false;
    } else {
      const size_t end = std::min(line.size(), line.find_first_of(" \t\r\"", at));
      if (end < line.size() && line[end] == quote_mark) {
        fault = "a quote inside a word";
        return false;
      }
      tokens.push_back({std::string(line.substr(at, end - at))});
      at = end;
    }
  }
  return true;
}

std::string quote(std::string_view text) {
  std::string quoted(1, quote_mark);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == quote_mark || c == escape_mark) {
      quoted += escape_mark;
      quoted += c;
    } else if (byte < ' ' || byte > '~') {
      quoted += "\\x";
      quoted += hex_digits[byte / 16];
      quoted += hex_digits[byte % 16];
    } else {
      quoted += c;
    }
  }
  return quoted += quote_mark;
}

std::optional<int64_t> parse_number(std::string_view word, bool negative_allowed) {
  int base = 10;
  const bool negative = negative_allowed && word.starts_with('-');
  if (negative) word.remove_prefix(1);
  if (word.starts_with(hex_prefix)) {
    word.remove_prefix(hex_prefix.size());
    base = 16;
  }
  uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  // A hexadecimal number may give all 64 bits; a negative one may not go past the lowest value.
  if (negative ? magnitude > uint64_t{1} << 63 : base == 10 && magnitude > INT64_MAX) {
    return std::nullopt;
  }
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

std::string hex_text(uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), hex_digits[value % 16]);
    value /= 16;
  } while (value != 0);
  return std::string(hex_prefix) + digits;
}

bool is_plain_number(std::string_view text, int64_t lowest, int64_t highest) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         value >= lowest && value <= highest && std::to_string(value) == text;
}

}  // namespace screen_text
