// Looks at space before the allocator hands it out, so that a write never spreads a damage that can
// be seen. Each gives the text of the fault found, or null.
#pragma once

#include "record/file_format.h"

namespace record {

// The part of a free block that is about to be taken must hold no live record or entry, nor the
// start of one; and the record that was freed there must not still be live.
const char* fault_in_free_space(int db, dma block, dma taken, int64_t size, dma former_ml_dma,
                                dma mark);

// Nothing has ever been written above the high-water mark: bytes there that are not zero belong to
// blocks in use, below a mark that has been set back.
const char* fault_above_mark(int db, dma mark, int64_t size);

}  // namespace record
