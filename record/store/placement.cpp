/*
 * Writes a record's bytes and can undo that until the caller settles it. The constructor does the
 * whole write; the caller checks `address`, redirects what points at the record, and then calls
 * `keep`. The `stored` buffer is borrowed and must outlive the placement, whose destructor may
 * write its bytes back.
 */
#include "record/store/placement.h"

#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/space.h"
#include "record/store/write_counts.h"

namespace record {
namespace {

bool lies_below_mark(int db, dma end) {
  // The mark seen earlier can spare a read of the header. If that read fails, the comparison is
  // false and the fault is reported.
  if (end <= slot(db).high_water_seen || end <= read_value(db, 0, file_header::high_water)) {
    return true;
  }
  return report(msg_flags::high_water_fault, "Attempting to write record above high water mark");
}

}  // namespace

placement::placement(int db, const buf_block* buffer, const buf_block* stored)
    : db_(db), stored_(stored) {
  const int32_t size = size_of(buffer);
  if (stored && size_of(stored) == size) {
    if (lies_below_mark(db, stored->stored_dma + size)) address_ = stored->stored_dma;
  } else {
    address_ = dbalc(db, false, size);
  }
  if (address_ == 0) return;
  const record_bytes_write counted(db);
  if (!counted) {
    if (in_place()) address_ = 0;  // nothing was written over it
    return;
  }
  written_ = obxout(db, address_, size, buffer->record());
}

placement::~placement() {
  if (settled_ || address_ == 0) return;
  // Restored even when `written_` is false, since a failed transfer may have changed part of the
  // old record.
  if (in_place()) {
    const record_bytes_write counted(db_);
    obxout(db_, address_, size_of(stored_), stored_->record());
  } else if (written_) {
    rcfre(db_, address_);
  }
}

void placement::keep() {
  settled_ = true;
  if (stored_ && !in_place()) rcfre(db_, stored_->stored_dma);
}

void set_stored_dma(buf_block* buffer, int db, dma rcd_dma) {
  buffer->db = db;
  buffer->stored_dma = rcd_dma | (buffer->stored_dma & lock_bit);
}

}  // namespace record
