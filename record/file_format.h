// The format of a database file. Every station reads what the others write, so every offset, width
// and marker here is binding. All numbers are little-endian.
//
// A file is a 4,096-byte header followed, up to the high-water mark, by blocks of even size:
// records (common/record_layout.h), multi-list entries, index blocks (index/index_block.h) and
// free blocks.
//
// The header:
//
//   OFFSET  SIZE  DESCRIPTION
//       0      8  allocated size: the length the engine has grown the file to
//       8      8  high-water mark: the first byte never yet allocated
//      24   15*8  heads of the free chains; chain i holds blocks of at least 32 * 2^i bytes
//     144    184  descriptor of dictionary index 1, by name
//     328    184  descriptor of dictionary index 2, by file number
//     512     10  release text of a library
//     522     10  version text
//     532      2  open stamp, written once by the first open
//     540      2  set to 1 by a station that waits for lock key 8
//    1024  128*8  heads of the multi-list chains of files 1 to 128
//    2048  128*8  addresses of one-of-a-kind records 0 to 127
//    3072  128*8  counts of the live records of files 1 to 128
//
// A dictionary index descriptor:
//
//       0      2  file number: 1
//       2      2  index number
//       8      8  address of the root block; 0 while the index does not exist
//      16      1  key length
//      18   20*8  segments: field (2), flags (2), length (2), padding (2); length 0 ends them
//
// A multi-list entry (MLE). Every ordinary record has one, and is known by its address (mlDMA),
// which never changes while the record's data (rcdDMA) moves as it grows:
//
//       0      8  the next, older entry of the file's chain; 0 at the end
//       8      8  the previous entry; for the first one the header offset of the chain's head
//      16      8  rcdDMA; 0 until the record has been written
//      24      4  the record's size
//      28      4  12,345 plus the file number the entry was made for
//
// A freed entry keeps its place for good, with -1 in its first three words and 0 in the rest.
//
// The head of a free block:
//
//       0      4  -1
//       8      8  the next block of the chain; 0 at the end
//      16      4  the block's size
//      24      8  mlDMA of the record that was freed here; 0 in a remainder
#pragma once

#include <array>
#include <string_view>

#include "common/database.h"
#include "common/export.h"
#include "common/index_descriptor.h"
#include "common/little_endian.h"

namespace record {

inline constexpr int64_t max_file_position = 16'000'000'000;
inline constexpr int max_file_number = 128;
inline constexpr int one_of_a_kind_count = 128;
inline constexpr int free_chain_count = 15;

constexpr bool has_chain(int file_number) {
  return file_number >= 1 && file_number <= max_file_number;
}

namespace file_header {
inline constexpr int64_t bytes = 4096;
inline constexpr size_t descriptor_bytes = 184;
inline constexpr size_t text_bytes = 10;

inline constexpr stored<int64_t> allocated_size{0};
inline constexpr stored<dma> high_water{8};
constexpr stored<dma> free_chain(int chain) { return {24 + 8 * static_cast<size_t>(chain)}; }
constexpr size_t dictionary_index(int number) { return 144 + descriptor_bytes * (number - 1); }
inline constexpr size_t release = 512;
inline constexpr size_t version = 522;
inline constexpr stored<uint16_t> open_stamp{532};
inline constexpr stored<uint16_t> key_8_wanted{540};
constexpr stored<dma> chain_head(int file) { return {1016 + 8 * static_cast<size_t>(file)}; }
constexpr stored<dma> one_of_a_kind(int n) { return {2048 + 8 * static_cast<size_t>(n)}; }
constexpr stored<int64_t> record_count(int file) { return {3064 + 8 * static_cast<size_t>(file)}; }

inline constexpr size_t space_bytes = 144;  // the part that the allocator works on
inline constexpr std::string_view current_version = "1.0(A)";
inline constexpr std::string_view old_version = "VER C/S0";

static_assert(free_chain(free_chain_count - 1).end() == space_bytes);
static_assert(dictionary_index(1) == space_bytes && dictionary_index(2) == 328);
static_assert(dictionary_index(2) + descriptor_bytes == release);
static_assert(release + text_bytes == version && version + text_bytes == open_stamp.offset);
static_assert(chain_head(1).offset == 1024);
static_assert(chain_head(max_file_number).end() == one_of_a_kind(0).offset);
static_assert(one_of_a_kind(one_of_a_kind_count - 1).end() == record_count(1).offset);
static_assert(record_count(max_file_number).end() == bytes);
}  // namespace file_header

using header_image = std::array<uint8_t, file_header::bytes>;

// Whether a block can lie at this address.
constexpr bool is_block_address(dma address) {
  return address >= file_header::bytes && address <= max_file_position && address % 2 == 0;
}

namespace stored_descriptor {
inline constexpr stored<uint16_t> file_number{0};
inline constexpr stored<uint16_t> index_number{2};
inline constexpr stored<dma> root{8};
inline constexpr stored<uint8_t> key_length{16};
constexpr size_t segment(size_t s) { return 18 + 8 * s; }
inline constexpr stored<int16_t> segment_field{0};
inline constexpr stored<uint16_t> segment_flags{2};
inline constexpr stored<uint16_t> segment_length{4};
static_assert(segment(max_key_segments) + 6 == file_header::descriptor_bytes);
}  // namespace stored_descriptor

namespace mle {
inline constexpr stored<dma> next{0};
inline constexpr stored<dma> previous{8};
inline constexpr stored<dma> data{16};
inline constexpr stored<int32_t> size{24};
inline constexpr stored<uint32_t> marker{28};
inline constexpr size_t bytes = 32;
inline constexpr uint32_t marker_base = 12'345;
inline constexpr dma freed = -1;
static_assert(data.end() == size.offset && marker.end() == bytes);
}  // namespace mle

using mle_image = std::array<uint8_t, mle::bytes>;

namespace free_block {
inline constexpr stored<int32_t> marker{0};
inline constexpr stored<dma> next{8};
inline constexpr stored<uint32_t> size{16};
inline constexpr stored<dma> former_ml_dma{24};
inline constexpr size_t bytes = 32;  // also the size of the smallest block on a chain
inline constexpr int32_t free_marker = -1;
static_assert(former_ml_dma.end() == bytes);
}  // namespace free_block

using free_block_image = std::array<uint8_t, free_block::bytes>;

// A definition in the data dictionary is a record of file 1. Screens and pictures share that file
// and its indexes, under other kinds.
namespace definition {
inline constexpr int name_field = 1;      // text
inline constexpr int indexes_field = 11;  // text: one index definition per occurrence
inline constexpr int kind_value = -2;     // 16-bit header values
inline constexpr int variant_value = -4;
inline constexpr int number_value = -6;
inline constexpr uint16_t file_kind = 2;
inline constexpr uint16_t screen_kind = 1;
inline constexpr uint16_t name_length = 30;

// The key of dictionary index 1 is name, kind and number; that of index 2 kind, variant and number.
inline constexpr stored<uint16_t> by_name_kind{30};
inline constexpr stored<uint16_t> by_name_number{32};
inline constexpr stored<uint16_t> by_number_kind{0};
inline constexpr stored<uint16_t> by_number_variant{2};
inline constexpr stored<uint16_t> by_number_number{4};
}  // namespace definition

// Dictionary index 1 or 2, without a root.
OMBRIX_EXPORT index_descriptor dictionary_descriptor(int number);

// Dictionary index 1 or 2 with the root that its stored descriptor gives. The rest of the
// descriptor is fixed, so that bytes damaged there never change the keys of the dictionary.
index_descriptor dictionary_descriptor_at(const uint8_t* stored, int number);

// Whether the stored descriptor of dictionary index 1 or 2 is its fixed one, whatever its root.
OMBRIX_EXPORT bool is_dictionary_descriptor(const uint8_t* stored, int number);

index_descriptor decode_descriptor(const uint8_t* bytes);
void encode_descriptor(const index_descriptor& index, uint8_t* bytes);

// The NUL-padded release or version text at `offset`.
OMBRIX_EXPORT std::string_view header_text(const header_image& header, size_t offset);

}  // namespace record
