// What an index is in memory. An index handle is an object-table block holding one descriptor.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/buf_block.h"
#include "common/database.h"
#include "common/index_key.h"
#include "common/little_endian.h"

inline constexpr int max_indexes_per_file = 12;
inline constexpr size_t max_key_segments = 20;
inline constexpr size_t max_index_levels = 15;
// Longer keys leave no room for the child address that the upper levels of a tree need.
inline constexpr size_t max_defined_key_length = 240;

enum class segment_type : uint8_t {
  int8 = 1,
  int16 = 2,
  int32 = 3,
  int64 = 4,
  float32 = 5,
  float64 = 6,
  text = 8,
  date = 10,
  link = 11,
  sub_number = 12,  // the occurrence the key was built from; it has no field
  bit_of_byte = 13,
  bit_of_int16 = 14,
  bit_of_int32 = 15,
  in_code_set = 18,
  bit_of_int64 = 20,
};

struct key_segment {
  static constexpr uint16_t type_mask = 0x7F;
  static constexpr uint16_t keyword = 0x80;           // one key per word; ends the key
  static constexpr uint16_t per_occurrence = 0x2000;  // one key per occurrence
  static constexpr uint16_t upper_case = 0x4000;
  static constexpr uint16_t no_key_when_empty = 0x8000;

  int16_t field;    // above 0 a text or number field, below 0 a header value
  uint16_t flags;   // the type and the bits above
  uint16_t length;  // bytes in the key; for the bit types the number of the bit
  char code_set[20];

  bool operator==(const key_segment&) const = default;
  segment_type type() const { return static_cast<segment_type>(flags & type_mask); }
  bool has(uint16_t flag) const { return (flags & flag) != 0; }
  bool tests_bit() const {
    using enum segment_type;
    return type() == bit_of_byte || type() == bit_of_int16 || type() == bit_of_int32 ||
           type() == bit_of_int64;
  }
  // Bytes the segment takes in a key; 0 ends the list.
  size_t width() const { return tests_bit() ? 1 : length; }
};

// The size of a segment type's value, or 0 for the types whose segment chooses its length.
constexpr size_t value_size(segment_type type) {
  using enum segment_type;
  switch (type) {
    case int8:
    case in_code_set: return 1;
    case int16:
    case date:
    case sub_number: return 2;
    case int32:
    case float32: return 4;
    case int64:
    case float64:
    case link: return 8;
    default: return 0;
  }
}

struct path_level {
  dma block;        // 0 ends the path
  uint16_t offset;  // of the chosen element in the block
  uint16_t used;    // the block's used count when it was read
};

// The way from the root (level 0) to an element.
using index_path = std::array<path_level, max_index_levels + 1>;

struct index_descriptor {
  static constexpr uint8_t in_temp_library = 0x10;
  static constexpr uint8_t root_locked = 0x20;

  uint16_t file_number;
  uint16_t index_number;
  dma root;  // 0: the index does not exist
  uint8_t key_length;
  std::array<key_segment, max_key_segments> segments;

  // Handles are shared by tasks, so what follows changes only under the engine's `index_lock`.
  index_path path;  // of the last search by any task: a hint, never trusted unchecked
  uint8_t flags;
  uint32_t change_stamp;  // of the root block, when it was last read

  // The segments that take room in a key.
  std::span<const key_segment> key_segments() const {
    size_t count = 0;
    while (count < segments.size() && segments[count].width() != 0) {
      if (segments[count++].has(key_segment::keyword)) break;
    }
    return {segments.data(), count};
  }
  size_t element_size() const { return key_length + sizeof(dma); }
  dma address_in(const uint8_t* element) const { return load_le<dma>(element + key_length); }
  void set_address_in(uint8_t* element, dma address) const {
    store_le(element + key_length, address);
  }
};

using index_handle = buf_block*;

inline index_descriptor& descriptor_of(index_handle handle) {
  return *reinterpret_cast<index_descriptor*>(handle->data);
}
