// Opening and closing room inside a record buffer.
#include <cstring>

#include "record/records.h"
#include "record/store/buffers.h"

namespace record {
namespace {

constexpr int64_t slack = 4;
constexpr int64_t growth_unit = 256;

// The prefix, the record at its new size and `slack` must fit the capacity. A shortfall is raised
// by `spare_room` and rounded up to whole units: a sum of 300 makes 2 units, so 512 bytes are
// asked for.
bool ensure_capacity(buf_block* buffer, int64_t new_size) {
  const int64_t missing =
      buffer->prefix_size + new_size + slack - static_cast<int64_t>(buffer->capacity);
  if (missing <= 0) return true;
  const int64_t units = (missing + spare_room + growth_unit - 1) / growth_unit;
  return basecore::buf_grow(buffer, units * growth_unit);
}

// With offset 100 and delta -20, a cached 130 becomes 110, but 110 would become 90, which lay in
// the bytes cut out, so its entry is cleared. Positions up to `offset` stay.
void move_cached_positions(uint8_t* prefix, int64_t offset, int64_t delta, int64_t new_size) {
  for (size_t k = 0; k < field_prefix::entries; ++k) {
    uint8_t* const entry = prefix + k * field_prefix::entry_bytes;
    int64_t cached = field_prefix::offset.load(entry);
    if (cached <= offset) continue;
    cached += delta;
    if (cached > new_size || cached < offset) {
      std::memset(entry, 0, field_prefix::entry_bytes);  // what it pointed at is gone
    } else {
      field_prefix::offset.store(entry, cached);
    }
  }
}

}  // namespace

// A positive delta opens zeroed bytes at `position`, a negative one cuts -delta bytes out from
// there. Go on with the returned pointer, since the buffer may have grown.
uint8_t* rcxpd(int field, buf_block* buffer, uint8_t* position, int64_t delta, uint8_t** cursor) {
  if (!basecore::buf_intact(buffer)) {
    return report(msg_flags::runtime_fault, "Memory module overflow has occurred in RCXPD_S");
  }
  const int64_t size = size_of(buffer);
  const int64_t offset = position - buffer->record();
  const int64_t removed = std::max<int64_t>(-delta, 0);
  if (offset < record_header::bytes || offset + removed > size || size + delta < min_record_size) {
    return report(msg_flags::structure_fault, "Position outside the record in RCXPD_S");
  }
  if (size + delta > max_record_size) return report(msg_flags::io_fault, "Record is too large");

  // Kept as an offset before the growth, because the record's address is read afresh after it.
  const bool cursor_follows = cursor && *cursor >= position && *cursor <= buffer->record() + size;
  const int64_t cursor_offset = cursor_follows ? *cursor - buffer->record() : 0;
  if (!ensure_capacity(buffer, size + delta)) {
    return report(msg_flags::io_fault, "Insufficient memory");
  }

  uint8_t* const record = buffer->record();
  std::memmove(record + offset + removed + delta, record + offset + removed,
               size - offset - removed);
  if (delta > 0) std::memset(record + offset, 0, delta);
  // A cursor inside the bytes cut out lands where they began.
  if (cursor_follows) *cursor = record + std::max(cursor_offset + delta, offset);

  record_header::size.store(record, size + delta);
  if (field < 0) record_header::length.store(record, record_header::length.load(record) + delta);
  // An insertion exactly at the second offset leaves it alone, so the new bytes fall behind that
  // border.
  if (const int32_t numbers = record_header::second_offset.load(record); offset < numbers) {
    record_header::second_offset.store(record, numbers + delta);
  }
  if (buffer->prefix()) move_cached_positions(buffer->prefix(), offset, delta, size + delta);
  return record + offset;
}

}  // namespace record
