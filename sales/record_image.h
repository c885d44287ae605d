// A stored record's image, kept before a filing changes it (for the change log, and to put the
// record back when the filing is given up).
#pragma once

#include "common/buf_block.h"
#include "platform/basecore/object_table.h"

namespace sales {

// A copy of the record in a buffer of no file that keeps the record's file number; an empty
// scratch buffer for null.
unique_buf image_of(buf_block* stored);

}  // namespace sales
