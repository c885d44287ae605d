/*
 * Orders index elements by walking the descriptor's segments at a running offset, with the record
 * address as the last resort, and lays out texts for such segments. `compare_segment` picks the
 * comparison from a segment's type and width, and the first unequal segment decides.
 */
#include "platform/string/key_compare.h"

#include <compare>
#include <cstring>

#include "common/record_layout.h"
#include "platform/string/text.h"

namespace text {
namespace {

template <typename T>
std::strong_ordering compare_as(const uint8_t* a, const uint8_t* b) {
  // `strong_order` gives floating-point values a total order, so even a NaN has a fixed place.
  return std::strong_order(load_le<T>(a), load_le<T>(b));
}

std::strong_ordering compare_segment(const key_segment& segment, const uint8_t* a,
                                     const uint8_t* b) {
  using enum segment_type;
  const size_t width = segment.width();
  if (segment.has(key_segment::keyword) || value_size(segment.type()) == 0 ||
      width > sizeof(uint64_t)) {
    return std::memcmp(a, b, width) <=> 0;
  }
  if (width == value_size(segment.type())) {
    switch (segment.type()) {
      case int32: return compare_as<int32_t>(a, b);
      case int64: return compare_as<int64_t>(a, b);
      case float32: return compare_as<float>(a, b);
      case float64: return compare_as<double>(a, b);
      default: break;
    }
  }
  // Reached by types without a signed or floating case, and by widths that differ from the type's
  // own.
  return load_uint(a, width) <=> load_uint(b, width);
}

int sign(std::strong_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

}  // namespace

int key_compare(const uint8_t* element, const uint8_t* key, const index_descriptor& index) {
  size_t offset = 0;
  for (const key_segment& segment : index.key_segments()) {
    if (offset + segment.width() > index.key_length) break;
    // The key goes first, which makes the result positive when the element sorts before it.
    const auto order = compare_segment(segment, key + offset, element + offset);
    if (order != 0) return sign(order);
    offset += segment.width();
  }
  const uint64_t address = index.address_in(key);
  return address == 0 ? 0 : sign(address <=> static_cast<uint64_t>(index.address_in(element)));
}

void put_key_text(uint8_t* destination, const key_segment& segment, std::string_view text) {
  size_t taken = 0;
  for (const char c : text) {
    if (taken == segment.length || c == '\0' || c == occurrence_separator) break;
    // Skipped blanks do not count towards the length: "A B" in a segment of length 2 is stored as
    // "AB".
    if (c != ' ') destination[taken++] = segment.has(key_segment::upper_case) ? to_upper(c) : c;
  }
}

}  // namespace text
