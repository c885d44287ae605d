// Reading, writing and deleting records, and working on record buffers.
//
// Database 0 is the task's current one. A buffer that a call returns is the caller's, who frees it
// with `buf_free` (or holds it in a `unique_buf`); freeing a locked copy releases its lock.
#pragma once

#include <vector>

#include "common/export.h"
#include "common/record_layout.h"
#include "platform/basecore/object_table.h"

namespace record {

// Null when there is no such record, when it is damaged or belongs to another file (`file` 0 is
// any), and for the locked forms when the lock is refused.
OMBRIX_EXPORT buf_block* rcred(int db, dma ml_dma);
OMBRIX_EXPORT buf_block* rcredf(int db, dma ml_dma, int file);
OMBRIX_EXPORT buf_block* rcredl(int db, dma ml_dma);
OMBRIX_EXPORT buf_block* rcredlf(int db, dma ml_dma, int file);

// For the tools that check a file from outside: the record at `rcd_dma` exactly as it is stored,
// without retries, repairs or messages of its own. Null when no record lies there.
OMBRIX_EXPORT buf_block* peek_record(int db, dma rcd_dma);

// One-of-a-kind record n, owned by no task. In the task's current database a missing one is made,
// except the System Defaults record.
OMBRIX_EXPORT buf_block* rcone(int db, int n);
OMBRIX_EXPORT buf_block* rconel(int db, int n);

// An empty record of a file, which its first write will lock; and one of no file, for scratch use.
OMBRIX_EXPORT buf_block* rcalc(int db, int file);
OMBRIX_EXPORT buf_block* rctmp();

// Stores the record and keeps every index of its file current. Returns its mlDMA (the rcdDMA of a
// one-of-a-kind record), or 0 after a message.
//
// After a failure the record is as it was, with one exception: when one of its old keys could not
// be removed from an index, the index is at fault, and the record and its new keys are stored.
OMBRIX_EXPORT dma rcwrt(int db, buf_block* buffer);
OMBRIX_EXPORT dma rcwrt_fast(int db, buf_block* buffer);

// The same, and the buffer is freed whatever the result.
OMBRIX_EXPORT dma rcwrtd(int db, buf_block* buffer);
OMBRIX_EXPORT dma rcwrtd_fast(int db, buf_block* buffer);

// Deletes the stored record with its keys and frees the buffer. After a failure the buffer is still
// the caller's, and the record is as it was unless the failure was a key that could not be removed.
OMBRIX_EXPORT bool rcdel(int db, buf_block* buffer);

// A write that a station did not live to finish, which the next writer in its file mends.
struct unfinished_write {
  int file;
  dma ml_dma;  // 0 for an add that had no entry yet
};

// Those that the intents beside the database name; none for a file without intents.
OMBRIX_EXPORT std::vector<unfinished_write> unfinished_writes(int db);

// For the maker of a company: writes the first System Defaults record, which `rcwrt` never does.
OMBRIX_EXPORT bool create_defaults_record(int db, buf_block* buffer);

// Empties a record; it keeps its file number and mlDMA.
OMBRIX_EXPORT bool rcclr(record_selector record);

// Copies a record over another, which keeps its file number, mlDMA and lock. The copy of a locked
// record is locked too, if it is a stored record and free.
OMBRIX_EXPORT void rccpy(record_selector source, record_selector destination);

// 0 when the two records are the same, byte for byte.
OMBRIX_EXPORT int rccmp(const buf_block* a, const buf_block* b);

OMBRIX_EXPORT void rcdmp(buf_block* buffer);
OMBRIX_EXPORT int32_t rcsize(record_selector record);  // 0 for a screen selector

// Makes `delta` zeroed bytes of room at `position`, or removes -`delta` bytes there; for a negative
// `field` the room belongs to the header. The record may move: the result is `position` in its new
// place, and `*cursor`, if it lay behind, follows its byte. Null when nothing could be changed.
OMBRIX_EXPORT uint8_t* rcxpd(int field, buf_block* buffer, uint8_t* position, int64_t delta,
                             uint8_t** cursor = nullptr);

struct field_counts {
  int text_end;  // the first text field that does not exist
  int most_text_occurrences;
  int number_end;
  int most_number_occurrences;
};

// Measures `buffer`, or without one the stored record. 1,000 unless a count is larger than that or
// there is no record.
OMBRIX_EXPORT int CountFields(int db, dma ml_dma, buf_block* buffer, field_counts* counts);

}  // namespace record
