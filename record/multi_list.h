// Multi-list entries: the fixed addresses of records, chained by file, newest first.
#pragma once

#include "common/buf_block.h"
#include "common/export.h"

namespace record {

// Makes the entry for the record in `buffer` and counts it; 0 on failure. Under `lock_new_record`
// the entry is locked and the buffer becomes its locked copy.
OMBRIX_EXPORT dma mlalc(int db, buf_block* buffer);

// Unlinks an entry and marks it freed. The file's record count is the caller's to change.
OMBRIX_EXPORT bool mlfre(int db, dma ml_dma);

// Moves an entry to the front of another file's chain. False also when a neighbour did not point
// back at it, although it has been moved then. The record counts stay as they are.
OMBRIX_EXPORT bool mlChangeFile(int db, dma ml_dma, int old_file, int new_file);

// From an entry to its record's data and back; 0 for none. Both leave the size for the
// calling thread (record/store/entries.h, `size_hint`).
OMBRIX_EXPORT dma mlpdma(int db, dma ml_dma);
OMBRIX_EXPORT dma dmamlp(int db, dma rcd_dma);

// Points an entry at the record's data. Returns `rcd_dma`, 0 on failure.
OMBRIX_EXPORT dma mlput(int db, dma rcd_dma, dma ml_dma, int32_t size);

// The entry `n` places older (newer, when negative); 0 when the chain ends first.
OMBRIX_EXPORT dma mlget(int db, dma ml_dma, int n);

// The newest entry of a file; 0 when it has none.
OMBRIX_EXPORT dma mlfirst(int db, int file);
OMBRIX_EXPORT dma get_ml_chain(int db, int file);

}  // namespace record
