// A record, as it is stored in a database file and as it lies in a record buffer.
//
//   OFFSET  SIZE  DESCRIPTION
//      0      4   size: header, data and terminator; even when written
//      4      4   second offset: where the number fields begin, 0 without any
//      8      8   mlDMA of the record's multi-list entry; n for one-of-a-kind record n
//     16      2   file number; 1000 + n for one-of-a-kind record n
//     18      2   not used
//     20      4   header length: where the text fields begin
//     24      -   header values, text fields and number fields (see platform/field/field.h)
//   size-1    1   NUL terminator
//
// A record buffer's data area holds an optional 96-byte prefix of cached field positions, the
// record, and spare room for it to grow in.
#pragma once

#include <span>

#include "common/buf_block.h"
#include "common/little_endian.h"

namespace record_header {
inline constexpr stored<int32_t> size{0};
inline constexpr stored<int32_t> second_offset{4};
inline constexpr stored<dma> ml_dma{8};
inline constexpr stored<uint16_t> file_number{16};
inline constexpr stored<int32_t> length{20};
inline constexpr int32_t bytes = 24;
static_assert(size.end() == second_offset.offset && second_offset.end() == ml_dma.offset &&
              ml_dma.end() == file_number.offset && length.end() == bytes);
}  // namespace record_header

inline constexpr int32_t min_record_size = record_header::bytes + 1;
inline constexpr int32_t max_record_size = 25'000'000;
constexpr bool is_record_size(int64_t size) {
  return size >= min_record_size && size <= max_record_size;
}

// One cached position of the prefix: three words of the field library's own, then an offset.
namespace field_prefix {
inline constexpr stored<int32_t> offset{8};
inline constexpr size_t entry_bytes = 12;
inline constexpr size_t entries = 8;
inline constexpr uint16_t bytes = 96;
static_assert(offset.end() == entry_bytes && entries * entry_bytes == bytes);
}  // namespace field_prefix

inline constexpr char occurrence_separator = '\xFF';

inline constexpr int dictionary_file = 1;
inline constexpr int one_of_a_kind_file_base = 1000;
inline constexpr int lock_registry_record = 1;
inline constexpr int defaults_record = 10;
inline constexpr int printer_profiles_record = 11;

inline int32_t size_of(const buf_block* buffer) {
  return record_header::size.load(buffer->record());
}
inline dma ml_dma_of(const buf_block* buffer) {
  return record_header::ml_dma.load(buffer->record());
}
inline int file_number_of(const buf_block* buffer) {
  return record_header::file_number.load(buffer->record());
}
inline std::span<uint8_t> bytes_of(const buf_block* buffer) {
  return {buffer->record(), static_cast<size_t>(size_of(buffer))};
}

// Names a record: a buffer, or the data record of a screen. 0 is the current screen, -1 the one
// that called it (and so on up to -9), 1 the sub-screen just run.
struct record_selector {
  record_selector(buf_block* buffer) : buffer(buffer) {}
  record_selector(int screen) : is_screen(true), screen(screen) {}

  buf_block* buffer = nullptr;
  bool is_screen = false;
  int screen = 0;

  bool is_current_screen() const { return is_screen && screen == 0; }
};
