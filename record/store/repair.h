#pragma once

#include "common/database.h"

namespace record {

// A read found that an entry and its record disagree about the size or about the entry's address.
// Mostly another station was just moving the record. This looks again under the locks of a write,
// without waiting for them, and corrects only a disagreement that is still there.
void repair_entry(int db, dma ml_dma);

}  // namespace record
