// The seed edition's table of customers' prices of items (file "PRICETABLE").
#pragma once

#include <cstdint>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"

namespace glnzb {

// The customer's price of the item (ten-thousandths); 0 when the table has none, when the
// company has no table or its price is no number.
OMBRIX_EXPORT int64_t price_table_lookup(int db, std::string_view customer_id, dma item);

}  // namespace glnzb
