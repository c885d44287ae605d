/*
 * Converts index descriptors between their 184-byte stored form and the one used in memory, and
 * supplies the two fixed descriptors of the data dictionary. Encoding and decoding share the
 * offsets in stored_descriptor, so a change to one must be matched in the other. When a dictionary
 * index is put to use, its stored bytes contribute just the root; the check decodes them in full
 * and compares the rest with the fixed form. No state is kept between calls.
 */
#include "record/file_format.h"

#include <algorithm>

#include "common/record_layout.h"

namespace record {

index_descriptor dictionary_descriptor(int number) {
  const auto word = [](int16_t value) {
    return key_segment{value, static_cast<uint16_t>(segment_type::int16), sizeof(uint16_t), {}};
  };
  index_descriptor index{};
  index.file_number = dictionary_file;
  index.index_number = number;
  if (number == 1) {
    // One word carries both the segment's type and its options, hence the OR.
    const uint16_t flags = static_cast<uint16_t>(segment_type::text) | key_segment::upper_case;
    index.segments = {key_segment{definition::name_field, flags, definition::name_length, {}},
                      word(definition::kind_value), word(definition::number_value)};
    // Must equal the sum of the segment lengths: 30 + 2 + 2 = 34 here, 2 + 2 + 2 = 6 for the other
    // index.
    index.key_length = definition::by_name_number.end();
  } else {
    index.segments = {word(definition::kind_value), word(definition::variant_value),
                      word(definition::number_value)};
    index.key_length = definition::by_number_number.end();
  }
  return index;
}

index_descriptor dictionary_descriptor_at(const uint8_t* stored, int number) {
  index_descriptor index = dictionary_descriptor(number);
  index.root = stored_descriptor::root.load(stored);
  return index;
}

bool is_dictionary_descriptor(const uint8_t* stored, int number) {
  index_descriptor found = decode_descriptor(stored);
  found.root = 0;
  const index_descriptor fixed = dictionary_descriptor(number);
  return found.file_number == fixed.file_number && found.index_number == fixed.index_number &&
         found.key_length == fixed.key_length && found.segments == fixed.segments;
}

index_descriptor decode_descriptor(const uint8_t* bytes) {
  namespace at = stored_descriptor;
  index_descriptor index{};
  index.file_number = at::file_number.load(bytes);
  index.index_number = at::index_number.load(bytes);
  index.root = at::root.load(bytes);
  index.key_length = at::key_length.load(bytes);
  for (size_t s = 0; s < max_key_segments; ++s) {
    const uint8_t* segment = bytes + at::segment(s);
    // Segments past the end stay value-initialised, which lets is_dictionary_descriptor compare
    // whole arrays. With all 20 in use there is no end mark, and the loop bound stops the scan.
    if (at::segment_length.load(segment) == 0) break;
    index.segments[s] = {at::segment_field.load(segment),
                         at::segment_flags.load(segment),
                         at::segment_length.load(segment),
                         {}};
  }
  return index;
}

void encode_descriptor(const index_descriptor& index, uint8_t* bytes) {
  namespace at = stored_descriptor;
  // Clears the gaps between the fields too. The caller must supply room for all 184 bytes.
  std::fill_n(bytes, file_header::descriptor_bytes, 0);
  at::file_number.store(bytes, index.file_number);
  at::index_number.store(bytes, index.index_number);
  at::root.store(bytes, index.root);
  at::key_length.store(bytes, index.key_length);
  for (size_t s = 0; s < max_key_segments; ++s) {
    uint8_t* segment = bytes + at::segment(s);
    at::segment_field.store(segment, index.segments[s].field);
    at::segment_flags.store(segment, index.segments[s].flags);
    at::segment_length.store(segment, index.segments[s].length);
  }
}

std::string_view header_text(const header_image& header, size_t offset) {
  const std::string_view padded(reinterpret_cast<const char*>(&header[offset]),
                                file_header::text_bytes);
  // Without a NUL, find gives npos and all 10 bytes are returned. The view points into the header
  // and must not outlive it.
  return padded.substr(0, padded.find('\0'));
}

}  // namespace record
