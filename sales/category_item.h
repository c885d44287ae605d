// The item that prices an item under category pricing: the item whose number is the item's
// category.
#pragma once

#include "common/buf_block.h"
#include "platform/basecore/object_table.h"

namespace sales {

// The category item of `item` (its category trimmed and upper-cased, looked up exactly in the
// inventory's first index), or null when there is none or it cannot be read.
unique_buf category_item(int db, buf_block* item);

}  // namespace sales
