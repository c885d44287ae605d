// A customer's open orders: what the credit check adds to the customer's balance.
#pragma once

#include <cstdint>

#include "common/buf_block.h"
#include "common/export.h"

namespace glnzb {

// The amounts (hundredths) of the customer's stored seed orders that are not voided, closed,
// quotations or posting nothing ('A'), other than the order at `except`: each line's price x
// quantity (an empty quantity counting 1), less its discount.
OMBRIX_EXPORT int64_t open_balance(int db, dma customer, dma except);

}  // namespace glnzb
