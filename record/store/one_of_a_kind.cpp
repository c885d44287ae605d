/*
 * Stores records that the header finds by number, with n carried in the buffer as file number
 * `one_of_a_kind_file_base` + n. A write puts the bytes in place first, then turns the header to
 * them if the address changed, and only then gives up the old block, all under the
 * `one_of_a_kind_writes` lock. The two functions that create records pad the buffer before they
 * pass it to the write.
 */
#include "record/store/one_of_a_kind.h"

#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/records.h"
#include "record/store/buffers.h"
#include "record/store/placement.h"

namespace record {
namespace {

constexpr int32_t min_defaults_size = 124;  // a smaller one cannot hold a company's settings

}  // namespace

bool check_one_of_a_kind_number(int64_t n) {
  if (n >= 0 && n < one_of_a_kind_count) return true;
  return report(msg_flags::structure_fault, "One-of-a-kind record ", n, " is outside 0 to ",
                one_of_a_kind_count - 1);
}

dma write_one_of_a_kind(int db, buf_block* buffer, bool may_create_defaults) {
  const int n = file_number_of(buffer) - one_of_a_kind_file_base;
  if (!check_one_of_a_kind_number(n)) return 0;
  const write_lock lock(db, one_of_a_kind_writes);
  const auto old_address = lock ? read_value(db, 0, file_header::one_of_a_kind(n)) : std::nullopt;
  if (!old_address) return report(msg_flags::structure_fault, "Can't write record");
  // Creating and rewriting exclude each other: an ordinary write of this record needs a header
  // address other than 0, a creating one needs exactly 0.
  if (n == defaults_record &&
      (size_of(buffer) < min_defaults_size || (*old_address == 0) != may_create_defaults)) {
    return report(msg_flags::structure_fault, "System Defaults record may be damaged");
  }

  record_header::ml_dma.store(buffer->record(), n);
  const unique_buf stored = peek_one_of_a_kind(db, n);
  placement placed(db, buffer, stored.get());
  const dma address = placed.address();
  if (address == 0) return report(msg_flags::structure_fault, "Can't write record");
  if (address != *old_address && !write_header_value(db, file_header::one_of_a_kind(n), address)) {
    // The header may hold either address now, so the destructor must not free the new block.
    placed.abandon();
    return report(msg_flags::structure_fault, "Can't write record");
  }
  placed.keep();
  set_stored_dma(buffer, db, address);
  return address;
}

bool make_one_of_a_kind(int db, int n, dma seen) {
  const write_lock lock(db, one_of_a_kind_writes);
  if (!lock) return false;
  // A header that cannot be read also differs from `seen`, so true means that another read is
  // worth trying, not that a record was written here.
  if (read_value(db, 0, file_header::one_of_a_kind(n)) != seen || peek_one_of_a_kind(db, n)) {
    return true;
  }
  const unique_buf empty = empty_buffer(db, one_of_a_kind_file_base + n, false);
  return empty && pad_for_writing(empty.get()) && write_one_of_a_kind(db, empty.get()) != 0;
}

bool create_defaults_record(int db, buf_block* buffer) {
  record_header::file_number.store(buffer->record(), one_of_a_kind_file_base + defaults_record);
  return pad_for_writing(buffer) && write_one_of_a_kind(or_current(db), buffer, true) != 0;
}

bool pad_for_writing(buf_block* buffer) {
  const int32_t size = size_of(buffer);
  if (!is_record_size(size) || buffer->prefix_size + static_cast<size_t>(size) > buffer->capacity) {
    return report(msg_flags::structure_fault, "Record size invalid, size=", size);
  }
  if (size % 2 != 0) return rcxpd(0, buffer, buffer->record() + size, 1) != nullptr;
  // A last byte other than NUL is overwritten and reported, yet the buffer still counts as fit to
  // write.
  if (std::exchange(buffer->record()[size - 1], '\0') != '\0') {
    report(msg_flags::structure_fault, "Record terminator not null[1]");
  }
  return true;
}

}  // namespace record
