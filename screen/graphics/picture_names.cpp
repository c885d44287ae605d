/*
 * Splits a caller's picture text into name, base, kind, number and transparency option, and
 * converts file names to local paths. The parts come off from the right, each cut shortening the
 * text for the next, so the order of the steps matters. "C:\PICS\LOGO.BMP/T=128" gives opacity
 * 128, a name ending in "LOGO.BMP" and the base "LOGO".
 */
#include "screen/graphics/picture_names.h"

#include <algorithm>
#include <cctype>

#include "platform/basecore/int64.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/picture_record.h"

namespace screen {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Cuts `text` at the first `mark` and answers the number after it.
std::optional<int64_t> cut_mark(std::string& text, char mark) {
  const size_t at = text.find(mark);
  if (at == std::string::npos) return std::nullopt;
  // The number is read before the cut removes it. "LOGO[2(3" cut at "(" answers 3 and leaves
  // "LOGO[2".
  const int64_t value = basecore::text_to_int64(std::string_view(text).substr(at + 1));
  text.resize(at);
  return value;
}

}  // namespace

std::string local_file_name(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  // "C:\PICS\A.BMP" becomes "/PICS/A.BMP".
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    path.erase(0, 2);
  }
  return path;
}

picture_name read_picture_name(std::string_view text) {
  picture_name out;
  std::string name(text);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) {
    // Searching from the first dot keeps slashes in front of it as part of the path.
    const size_t slash = name.find('/', dot);
    if (slash != std::string::npos) {
      std::string_view option = std::string_view(name).substr(slash + 1);
      if (option.substr(0, 2) == "T=" || option.substr(0, 2) == "t=") {
        option.remove_prefix(2);
        if (!option.empty() && option.front() == ' ') option.remove_prefix(1);
      }
      // A leading digit means an opacity, anything else a colour text; "T=" itself may be absent.
      if (!option.empty() && is_digit(option.front())) {
        out.opacity = static_cast<uint8_t>(basecore::text_to_int64(option));
      } else if (!option.empty()) {
        out.key = trans_color(option);
      }
      name.resize(slash);
    }
  }
  // "[k" comes before "(n": the number is cut off first.
  if (const auto number = cut_mark(name, '(')) out.number = static_cast<uint8_t>(*number);
  if (const auto kind = cut_mark(name, '[')) out.kind = static_cast<int16_t>(*kind);
  // A forward slash alone does not make the name a file.
  out.is_file =
      (name.size() >= 2 && name[1] == ':') || name.find_first_of("\\.") != std::string::npos;
  // With no separator, `npos` + 1 wraps to 0 and the whole name is taken.
  std::string base = name.substr(name.find_last_of("\\/") + 1);
  base = base.substr(0, base.find('.'));
  if (base.size() >= picture_name_size) base.resize(picture_name_size - 1);
  out.base = base;
  out.name = name;
  return out;
}

}  // namespace screen
