/*
 * Turns a prompt's text into a list of link marks, and a link's data into numbers. The scanner
 * cuts the text to its limit, then loops: it finds the next mark, takes kind and data, finds the
 * braces of the shown text and goes on after them. The positions it stores are offsets into the
 * text passed in. The other two functions each parse a data string such as a mark carries, and
 * keep no state between calls.
 */
#include "screen/mouse/link_marks.h"

#include <algorithm>
#include <cstddef>

#include "platform/string/text.h"

namespace screen {
namespace {

constexpr size_t mark_length = 4;

// `needle` in `text` from `from` on, without regard to case; npos when it is not there.
size_t find_nocase(std::string_view text, std::string_view needle, size_t from = 0) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (std::equal(needle.begin(), needle.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char a, char b) { return text::to_upper(a) == text::to_upper(b); })) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Without a digit at the very start the result is 0, even after a blank: "12a" gives 12, " 12"
// gives 0.
int64_t leading_number(std::string_view text) {
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The next item of a list separated by ','; the rest is left after its ','. Nothing after the
// last item leaves `rest` empty and `more` false.
std::string_view next_item(std::string_view& rest, bool& more) {
  const size_t comma = rest.find(',');
  const std::string_view item = rest.substr(0, comma);
  more = comma != std::string_view::npos;
  rest = more ? rest.substr(comma + 1) : std::string_view{};
  return item;
}

}  // namespace

std::vector<link_mark> link_marks(std::string_view text) {
  text = text.substr(0, std::min(text.size(), link_scan_length));
  std::vector<link_mark> marks;
  size_t from = 0;
  for (;;) {
    const size_t braces = find_nocase(text, "{{DD", from);
    const size_t comma = find_nocase(text, ",DD=", from);
    // `npos` is the largest value, so `min` picks the earlier mark, or `npos` when neither is
    // there. Both marks are 4 characters long, so `mark_length` serves for either.
    const size_t at = std::min(braces, comma);
    if (at == std::string_view::npos) break;
    size_t start = at + mark_length;
    while (start < text.size() &&
           std::string_view("= xX").find(text[start]) != std::string_view::npos) {
      ++start;
    }
    const std::string_view written = text.substr(start);
    link_mark mark;
    const size_t kind_end = written.find(',');
    mark.kind =
        text::text_upper(text::text_trim(written.substr(0, std::min(kind_end, link_kind_length))));
    // Without a ',' the kind and the data both start at the same place.
    std::string_view data =
        kind_end == std::string_view::npos ? written : written.substr(kind_end + 1);
    data = data.substr(0, std::min(data.size(), link_data_length));
    mark.data = std::string(data.substr(0, data.find('}')));

    // For "{{DD=AR,123}{Open}" the kind is AR, the data 123, `brace` and `last_open` 12, `end` 18
    // and the shown text Open.
    mark.brace = text.find('{', start);
    from = start;
    if (mark.brace != std::string_view::npos) {
      size_t open = mark.brace;
      while (open + 1 < text.size() && text[open + 1] == '{') ++open;
      mark.last_open = open;
      for (size_t close = text.find('}', open); close != std::string_view::npos;
           close = text.find('}', close)) {
        if (close + 1 < text.size() && text[close + 1] == '}') {
          close += 2;  // a "}}" pair is passed over
          continue;
        }
        mark.end = close + 1;
        break;
      }
      const size_t shown_end = mark.end == std::string_view::npos ? text.size() : mark.end;
      std::string_view shown = text.substr(open + 1, shown_end - open - 1);
      while (!shown.empty() && shown.back() == '}') shown.remove_suffix(1);
      mark.shown = std::string(shown);
      // The search goes on after the shown text, so a mark written inside it is not listed;
      // without a closing '}' nothing is left to scan.
      from = mark.end == std::string_view::npos ? text.size() : mark.end;
    }
    marks.push_back(std::move(mark));
    if (marks.back().brace == std::string_view::npos) break;  // nothing after it can be shown
  }
  return marks;
}

record_link parse_record_link(std::string_view data) {
  record_link link;
  bool more = true;
  std::string_view rest = data;
  // `more` tells an empty item from the end of the list: "120,,7" gives address 120, data set 0
  // and prompt 7, while "120" stops after the address.
  link.address = leading_number(next_item(rest, more));
  if (more) link.dataset = static_cast<uint16_t>(leading_number(next_item(rest, more)));
  if (more) link.prompt = static_cast<int32_t>(leading_number(next_item(rest, more)));
  if (more) link.line = static_cast<int32_t>(leading_number(next_item(rest, more)));
  if (more) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    link.rest = std::string(rest);
  }
  return link;
}

int64_t link_id_of(std::string_view data) {
  constexpr std::string_view key = "LINKID=";
  const size_t at = find_nocase(data, key);
  // The answer is 0 as well when no digit follows the key.
  return at == std::string_view::npos ? 0 : leading_number(data.substr(at + key.size()));
}

}  // namespace screen
