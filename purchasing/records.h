// Reading the stored purchase invoice's values by their scales.
#pragma once

#include <cstdint>

#include "common/buf_block.h"
#include "common/index_descriptor.h"
#include "common/purchasing_records.h"
#include "platform/field/field.h"

namespace purchasing {

inline constexpr int quantity_places = 4;

// A line's quantity received in ten-thousandths; an empty one counts as one (10,000).
int64_t quantity_received(record_selector invoice, int line);

// The purchase-invoice file of a database, its control-number index and its vendor's-invoice index.
int invoice_file(int db);
index_handle number_index(int db);
index_handle vendor_invoice_index(int db);

// The stored invoice's status word (header -14).
uint16_t status_of(buf_block* invoice);

}  // namespace purchasing
