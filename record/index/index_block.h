// A block of a B-tree index.
//
//   OFFSET  SIZE  DESCRIPTION
//       0      2  used: bytes in use, these four included
//       2      2  the key length; bit 15 marks an internal block
//       4      -  the elements, packed and ascending; they end by offset 4,092
//    4092      4  change stamp, in the root only: raised by every change of the index, with bit 31
//                 set while the change is being written
//
// An element is the key part and the 8-byte address of the record's multi-list entry. In an
// internal block it is an exact copy of the last element of a child, followed by that child's
// 8-byte address. The root stays at its address for the life of the index.
#pragma once

#include <array>
#include <cstring>
#include <span>

#include "common/database.h"
#include "common/little_endian.h"

namespace record {

struct index_block {
  static constexpr size_t size = 4096;
  static constexpr size_t first = 4;  // offset of the first element
  static constexpr size_t max_element = 256;
  static constexpr uint16_t internal_bit = 0x8000;
  static constexpr uint32_t changing_bit = 0x80000000;
  static constexpr stored<uint16_t> used_word{0};
  static constexpr stored<uint16_t> kind_word{2};
  static constexpr stored<uint32_t> change_stamp{4092};
  static_assert(kind_word.end() == first && change_stamp.end() == size);

  std::array<uint8_t, size> bytes;

  size_t used() const { return used_word.load(bytes.data()); }
  bool empty() const { return used() == first; }
  bool internal() const { return (kind_word.load(bytes.data()) & internal_bit) != 0; }
  size_t key_length() const { return kind_word.load(bytes.data()) & ~internal_bit; }
  size_t element_size() const { return key_length() + sizeof(dma); }  // without a child address
  size_t stride() const { return element_size() + (internal() ? sizeof(dma) : 0); }
  uint32_t stamp() const { return change_stamp.load(bytes.data()); }

  std::span<const uint8_t> without_stamp() const { return {bytes.data(), change_stamp.offset}; }
  const uint8_t* at(size_t offset) const { return &bytes[offset]; }
  size_t last_offset() const { return used() - stride(); }
  const uint8_t* last() const { return at(last_offset()); }
  dma child(size_t offset) const { return load_le<dma>(at(offset + element_size())); }
  bool has_room() const { return used() + stride() <= change_stamp.offset; }

  // Whether the counts allow the accessors above.
  bool is_well_formed() const {
    return used() >= first && used() <= change_stamp.offset && stride() <= max_element &&
           (used() - first) % stride() == 0 && !(internal() && empty());
  }

  // Whether this is the block that `parent_element` stands for.
  bool ends_with(const uint8_t* parent_element) const {
    return !empty() && std::memcmp(last(), parent_element, element_size()) == 0;
  }

  void set_used(size_t count) { used_word.store(bytes.data(), count); }

  // Empties the block; its stamp stays.
  void reset(size_t key_length, bool internal) {
    std::memset(bytes.data(), 0, change_stamp.offset);
    set_used(first);
    kind_word.store(bytes.data(), key_length | (internal ? internal_bit : 0));
  }

  // In an internal block `element` includes the child address.
  void overwrite(size_t offset, const uint8_t* element) {
    std::memcpy(&bytes[offset], element, stride());
  }
  void insert(size_t offset, const uint8_t* element) {
    std::memmove(&bytes[offset + stride()], at(offset), used() - offset);
    overwrite(offset, element);
    set_used(used() + stride());
  }
  void append(const uint8_t* element) { insert(used(), element); }
  void erase(size_t offset, size_t count) {
    std::memmove(&bytes[offset], at(offset + count), used() - offset - count);
    set_used(used() - count);
  }
};

static_assert(sizeof(index_block) == index_block::size);

}  // namespace record
