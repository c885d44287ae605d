// Keeping the indexes of a file current. The callers hold the file's `write_lock`.
#pragma once

#include <optional>
#include <vector>

#include "common/index_descriptor.h"

namespace record {

enum class upkeep {
  done,
  stale_key,  // the new keys are in, but an old one could not be removed; that has been reported
  failed,     // the indexes are as they were
};

// Replaces the keys of the record as it was stored by those of the record being written, in all
// indexes of their files. Either may be null.
upkeep rcix(int db, buf_block* old_record, buf_block* new_record);

// The keys of the record, as `keys_of` builds them; nothing, after a message, when the index's
// descriptor is damaged. Writes and builds refuse then, and write nothing.
std::optional<std::vector<index_key>> keys_or_refusal(buf_block* record, index_handle index);

// For the mending of a write that a station did not live to finish: builds afresh each index of the
// file whose tree the write left broken, and index `changing` (0: none), which it was changing in
// more than one block; and makes the others hold exactly the keys that `stored`, the record at
// `ml_dma` as it is stored (null for none), builds. False when an index could not be mended.
bool mend_keys(int db, int file, dma ml_dma, buf_block* stored, int changing);

}  // namespace record
