// Keeping the indexes of a file current. The callers hold the file's `write_lock`.
#pragma once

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

}  // namespace record
