// `picture_format_values`: one picture, several values.
#include <string>

#include "platform/using/using.h"

namespace pictures {
namespace {

// Text between these marks passes through unchanged and takes no value, whatever picture
// characters it holds.
constexpr std::string_view markup_open = "{{", markup_close = "}}";
// Either of these is replaced by the value as it is, without a width.
constexpr std::string_view whole_value = "~", whole_value2 = "//";

bool is_quote(char c) { return c == '\'' || c == '`'; }

// The length of the numeric run at `at`, 0 when none begins there. Commas at its end belong to
// the text after it.
size_t numeric_run(std::string_view picture, size_t at) {
  const std::string_view rest = picture.substr(at);
  // A single "$", a comma or a "^" begins no run and is copied as ordinary text.
  if (!rest.starts_with('#') && !rest.starts_with("$$")) return 0;
  size_t end = 0;
  size_t last_place = 0;
  while (end < rest.size() && std::string_view("#,^$").find(rest[end]) != std::string_view::npos) {
    // Remembers the end of the last place that is no comma, so "###, " gives a run of 3 and the
    // comma stays text.
    if (rest[end] != ',') last_place = end + 1;
    ++end;
  }
  if (last_place < rest.size() && rest[last_place] == '-') ++last_place;  // the sign place
  return last_place;
}

}  // namespace

// Walks the picture once from left to right and hands each placeholder the next value in order.
// The order of the branches matters: markup is tried first, so nothing inside it is taken for a
// placeholder.
std::string picture_format_values(std::string_view picture, std::span<const std::string> values,
                                  size_t size) {
  std::string out;
  size_t taken = 0;
  const auto next_value = [&]() -> std::string_view {
    // When the values run out, the remaining placeholders get the empty text; a "###^##" then
    // shows 0.00.
    return taken < values.size() ? std::string_view(values[taken++]) : (++taken, "");
  };
  std::string formatted;
  size_t at = 0;
  while (at < picture.size()) {
    const std::string_view rest = picture.substr(at);
    if (rest.starts_with(markup_open)) {
      const size_t close = rest.find(markup_close, markup_open.size());
      // Markup that is never closed takes the rest of the picture with it.
      const size_t length = close == rest.npos ? rest.size() : close + markup_close.size();
      out.append(rest.substr(0, length));
      at += length;
    } else if (rest.starts_with(whole_value) || rest.starts_with(whole_value2)) {
      out.append(next_value());
      at += rest.starts_with(whole_value) ? whole_value.size() : whole_value2.size();
    } else if (const size_t run = numeric_run(picture, at); run != 0) {
      picture_format(rest.substr(0, run), next_value(), formatted);
      out.append(formatted);
      at += run;
    } else if (const size_t close = rest.find(rest[0], 1);
               is_quote(rest[0]) && close != rest.npos) {
      // Both quote marks belong to the piece, since they are places too. A mark without a partner
      // falls to the last branch and is copied.
      picture_format(rest.substr(0, close + 1), next_value(), formatted);
      out.append(formatted);
      at += close + 1;
    } else {
      out.push_back(rest[0]);
      ++at;
    }
  }
  // `size` counts a terminator as well: 10 leaves at most 9 bytes, and 0 leaves none.
  if (out.size() >= size) out.resize(size ? size - 1 : 0);
  return out;
}

}  // namespace pictures
