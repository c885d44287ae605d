// Space in a database file: fifteen chains of free blocks by size, and the high-water mark.
#pragma once

#include "common/database.h"
#include "common/export.h"

namespace record {

inline constexpr int64_t max_allocation = 10'000'000;

// A block of at least `size` bytes, or 0. `at_end` passes over the free chains.
OMBRIX_EXPORT dma dbalc(int db, bool at_end, int64_t size);

// A zeroed index block, or 0.
OMBRIX_EXPORT dma bktalc(int db);

// Puts the record at `address` on its free chain. One of less than 32 bytes is left where it is.
OMBRIX_EXPORT void rcfre(int db, dma address);

// Walks the free chains; false, after a message, at the first fault.
OMBRIX_EXPORT bool test_freechains(int db);

}  // namespace record
