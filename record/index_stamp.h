// The change stamp of an index, for readers that must know whether anything changed it while they
// read: every change of the tree raises the stamp in its root block, and marks it while it lasts.
#pragma once

#include <cstdint>
#include <optional>

#include "common/export.h"
#include "common/index_descriptor.h"

namespace record {

// The stamp as the root block holds it now, with the mark of a change in progress; nothing when
// the index has no root or the block cannot be read.
OMBRIX_EXPORT std::optional<uint32_t> index_change_stamp(int db, index_handle index);

}  // namespace record
