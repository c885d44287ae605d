// Inventory posting: receipts and issues of an item, its stock rows, costs and composed items.
#pragma once

#include <cstdint>

#include "common/export.h"

struct buf_block;

namespace get {

// Posts a receipt (quantity above 0) or an issue (0 or below, four decimals) to the item and its
// serial, lot and location records, every record or none. `cost` is read as the given unit cost
// and receives the cost used; the other pointers may be null. Returns the result of writing the
// item, 0 when nothing was written.
OMBRIX_EXPORT int64_t invmod(uint32_t flags, int64_t* item, int64_t* serial, int64_t* lot,
                             int64_t* location, int64_t* quantity, int64_t* add_a, int64_t* add_b,
                             int64_t* cost, int64_t* extra_cost, int64_t* factor,
                             int32_t source_low, int32_t source_high);

// The receipt step on an item record that the caller holds: a stock row, the average cost, the
// components and the prices. Writes nothing itself but the components.
OMBRIX_EXPORT void invadd(int db, uint32_t flags, int64_t quantity, int64_t* cost,
                          int64_t* extra_cost, buf_block* item_record, int64_t* item,
                          int64_t* serial, int64_t* lot, int64_t* location, int32_t source_low,
                          int32_t source_high);

// Issues (quantity below 0) or returns the components of a composed item in their proportions,
// writes them, and gives the item their cost. `component` 0 is all of them, else that occurrence.
// Returns 1 when components were processed; the quantity becomes 0.
OMBRIX_EXPORT uint16_t compose(int db, int64_t* quantity, int64_t* cost, buf_block* item_record,
                               int64_t* item, int64_t* serial, int64_t* lot, int64_t* location,
                               int component);

}  // namespace get
