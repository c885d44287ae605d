/*
 * Turns the text of an index definition into a checked descriptor, and swaps the root address
 * inside such a text. Parsing fills the segments first and only then has `complete_descriptor`
 * judge them together, so a descriptor built by other means can go through the same checks. Faults
 * travel as constant phrases, with null for none, and `parse_definition` copies the phrase into
 * the caller's `fault`.
 */
#include "platform/index/index_definition.h"

#include <algorithm>
#include <charconv>

#include "platform/string/text.h"

namespace indexes {
namespace {

constexpr char part_separator = ';';
constexpr size_t first_segment_part = 2;

// The whole text must be one number that fits `T`: an empty text, "12x" and a leading space or
// plus sign all fail.
template <typename T>
bool parse_number(std::string_view text, T& value) {
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc{} && result.ptr == end;
}

bool parse_segment(std::string_view text, key_segment& segment) {
  const auto items = text::split(text, ',');
  // The type is read straight into `flags`, so the bound at `type_mask` keeps a number from
  // setting option bits, which only the letters may do.
  if (items.size() < 3 || !parse_number(items[0], segment.field) ||
      !parse_number(items[1], segment.flags) || segment.flags > key_segment::type_mask ||
      !parse_number(items[2], segment.length)) {
    return false;
  }
  for (const char letter : items.size() > 3 ? items[3] : "") {
    switch (letter) {
      case 'U': segment.flags |= key_segment::upper_case; break;
      case 'E': segment.flags |= key_segment::no_key_when_empty; break;
      case 'O': segment.flags |= key_segment::per_occurrence; break;
      case 'K': segment.flags |= key_segment::keyword; break;
      default: return false;
    }
  }
  // A code set may hold commas itself, so it is cut from the whole text and not taken from one
  // item: "3,8,1,U,A,B" gives the set "A,B".
  const std::string_view codes = items.size() > 4 ? text.substr(items[4].data() - text.data()) : "";
  if (codes.size() >= sizeof segment.code_set) return false;
  std::ranges::copy(codes, segment.code_set);
  return true;
}

const char* segment_fault(const key_segment& segment) {
  const segment_type type = segment.type();
  const size_t size = value_size(type);
  // A type without a fixed size passes only as a text or a bit test.
  if (size == 0 && type != segment_type::text && !segment.tests_bit()) return "a type is unknown";
  if (segment.field == 0 && type != segment_type::sub_number) return "a segment has no field";
  if (segment.has(key_segment::keyword) && type != segment_type::text)
    return "keywords need a text";
  // A header value is copied as it is, whatever its width.
  const bool raw =
      segment.field < 0 && type != segment_type::in_code_set && type != segment_type::sub_number;
  return size != 0 && size != segment.length && !raw ? "a length does not suit its type" : nullptr;
}

}  // namespace

const char* complete_descriptor(index_descriptor& index) {
  const auto segments = index.key_segments();
  if (segments.empty()) return "it has no key";
  size_t length = 0;
  for (const key_segment& segment : segments) {
    if (const char* fault = segment_fault(segment)) return fault;
    length += segment.width();
  }
  const bool by_word = segments.back().has(key_segment::keyword);
  for (const key_segment& rest : std::span(index.segments).subspan(segments.size())) {
    if (rest.flags != 0 && (!by_word || rest.length != 0)) return "a segment lies behind the key";
  }
  // Rounding comes before the check, so a sum of 239 passes as 240, while 241 becomes 242 and
  // fails.
  length += length % 2;
  if (length > max_defined_key_length) return "its key is longer than 240 bytes";
  index.key_length = length;
  return nullptr;
}

std::optional<index_descriptor> parse_definition(std::string_view text, std::string& fault) {
  const auto parts = text::split(text, part_separator);
  index_descriptor index{};
  bool readable = parts.size() > first_segment_part &&
                  parts.size() <= first_segment_part + max_key_segments &&
                  parse_number(parts[1], index.root);
  for (size_t i = first_segment_part; readable && i < parts.size(); ++i) {
    readable = parse_segment(parts[i], index.segments[i - first_segment_part]);
  }
  const char* const reason = readable ? complete_descriptor(index) : "its definition is malformed";
  if (!reason) return index;
  fault = reason;
  return std::nullopt;
}

// With root 77, "Name;0;3,8,12" becomes "Name;77;3,8,12". A text without a second separator comes
// back unchanged.
std::string with_root(std::string_view text, dma root) {
  const std::string_view label = text.substr(0, text.find(part_separator));
  const size_t segments = text.find(part_separator, label.size() + 1);
  if (segments == text.npos) return std::string(text);
  return text::join(label, part_separator, root, text.substr(segments));
}

}  // namespace indexes
