// The walk over one customer's stored seed orders by the order file's customer index: only that
// customer's keys are read, never the whole file.
#pragma once

#include <functional>

#include "common/buf_block.h"
#include "common/export.h"

namespace glnzb {

// Each stored order of the customer (a name record) that can be read, with its address, in the
// index's order. Nothing for a company without an order file or a customer of 0.
OMBRIX_EXPORT void for_each_customer_order(int db, dma customer,
                                           const std::function<void(dma, buf_block*)>& each);

}  // namespace glnzb
