#include "host/script_line.h"

#include "host/key_script.h"

namespace host {
namespace {

constexpr char quote = '"';
constexpr char escape = '\\';
constexpr char comment = '#';

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the quoted text that begins at `at`; leaves `at` after its closing quote.
bool read_text(std::string_view line, size_t& at, std::string& text, std::string& reason) {
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == quote) {
      ++at;
      return true;
    }
    if (c != escape) {
      text += c;
      continue;
    }
    if (++at == line.size()) break;
    const char escaped = line[at];
    if (escaped == quote || escaped == escape) {
      text += escaped;
    } else if (escaped == 'x') {
      const int high = at + 1 < line.size() ? hex_value(line[at + 1]) : -1;
      const int low = at + 2 < line.size() ? hex_value(line[at + 2]) : -1;
      if (high < 0 || low < 0) return reason = "\\x needs two hexadecimal digits", false;
      text += static_cast<char>(high * 16 + low);
      at += 2;
    } else {
      return reason = "unknown escape \\" + std::string(1, escaped) + " in a text", false;
    }
  }
  reason = "a text has no closing quote";
  return false;
}

}  // namespace

bool split_line(std::string_view line, std::vector<script_word>& words, std::string& reason) {
  size_t at = 0;
  while (true) {
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at == line.size() || line[at] == comment) return true;
    script_word word{"", line[at] == quote};
    if (word.quoted) {
      if (!read_text(line, at, word.text, reason)) return false;
      if (at < line.size() && !is_blank(line[at]) && line[at] != comment)
        return reason = "a text must be followed by a blank", false;
    } else {
      while (at < line.size() && !is_blank(line[at]) && line[at] != comment) {
        if (line[at] == quote) return reason = "a quote inside a word", false;
        word.text += line[at++];
      }
    }
    words.push_back(std::move(word));
  }
}

}  // namespace host
