// The seed edition's allocations of items to customers: how much of an item a customer may order
// in the season and how much its stored orders already hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"

namespace glninv {

inline constexpr int64_t no_allocation = -1;

// Quantities in ten-thousandths, in the allocation's unit.
struct allocation_figures {
  int64_t used = 0;   // on the customer's stored orders
  int64_t extra = 0;  // a further quantity to count in
  int64_t allocation = no_allocation;
  std::string unit;  // the allocation's unit code
};

// Whether a stored order's status letters leave it out of "used": voided, a quotation, or posting
// nothing ('A').
OMBRIX_EXPORT bool left_out_of_allocations(std::string_view status);

// The customer's (a name record's) allocation of the item: the quantity and unit beside the item
// in the customer's item list; `no_allocation` when the item is not listed, has no allocation
// quantity or the customer cannot be read. "Used" counts the item's lines of the customer's stored
// orders that are not voided, quotations or posting nothing ('A'), each quantity (1 when empty)
// converted into the allocation's unit by its lot's figures.
OMBRIX_EXPORT allocation_figures allocation_check(int db, dma item_link, buf_block* item,
                                                  dma customer_name);

}  // namespace glninv
