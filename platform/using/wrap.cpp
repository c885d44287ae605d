/*
 * Cuts one line off the front of a message text. Both entry points turn the width into columns
 * with columns_of and pass it to take_line, which lets find_break choose the break and then
 * shortens the caller's string. Calling again with the same string therefore yields the next line.
 */
#include "platform/using/wrap.h"

namespace pictures {
namespace {

// Where the first line ends: the index of the break, and where the rest begins.
struct line_end {
  size_t end, rest;
};

line_end find_break(std::string_view text, size_t columns) {
  size_t shown = 0, depth = 0;
  size_t last_blank = std::string_view::npos;
  bool in_link = false;  // after the ";" of "{shown;link}"
  size_t last_safe = 0;  // a break here is outside braces
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '{' && text.substr(at, 2) == "{{") {
      const size_t close = text.find("}}", at + 2);
      at = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    if (c == '{') {
      ++depth;
      continue;
    }
    if (c == '}' && depth > 0) {
      if (--depth == 0) in_link = false;
      last_safe = at + 1;
      continue;
    }
    if (depth > 0 && c == ';') in_link = true;
    if (in_link) continue;
    const bool blank = depth == 0 && c == ' ';
    if (++shown > columns) {
      // A blank that is itself one too many ends the line, so with 8 columns "Keep dry and" still
      // yields "Keep dry".
      if (blank) return {at, at + 1};
      if (last_blank != std::string_view::npos) return {last_blank, last_blank + 1};
      const size_t end = depth == 0 ? at : (last_safe ? last_safe : text.size());
      return {end, end};
    }
    if (blank) {
      last_blank = at;
      last_safe = at;
    }
  }
  return {text.size(), text.size()};
}

std::string take_line(std::string& text, size_t columns) {
  // With 0 columns the break could fall at index 0 and take nothing, so a caller looping until the
  // text is empty would not finish.
  const line_end found = find_break(text, columns == 0 ? 1 : columns);
  std::string line = text.substr(0, found.end);
  size_t rest = found.rest;
  while (rest < text.size() && text[rest] == ' ') ++rest;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  text.erase(0, rest);
  return line;
}

size_t columns_of(int width, int mode) {
  if (width <= 0) return 1;
  // 56 pixels give 8 columns; a width of 1 to 6 pixels gives 0, which take_line raises to 1.
  return static_cast<size_t>(mode == 1 ? width / message_char_pixels : width);
}

}  // namespace

std::string wrap_text_mode(std::string& text, int width, int mode) {
  return take_line(text, columns_of(width, mode));
}

std::string wrap_text_mode1(std::string& text, int width, int mode) {
  return take_line(text, columns_of(width, mode));
}

}  // namespace pictures
