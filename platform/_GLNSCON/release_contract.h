// The seed edition's sales contracts as an order leaves them: the list of orders that a contract
// names (its number field 3) keeps only the orders that still name it.
#pragma once

#include "common/buf_block.h"
#include "common/export.h"

namespace glnscon {

// Drops from the contract's order list every order that no longer names the contract (its number
// field 18), is voided (status letter '0') or is gone. The contract is written only when its list
// changed. False when the contract cannot be read or written; nothing is changed then.
OMBRIX_EXPORT bool release_contract_order(int db, dma contract);

}  // namespace glnscon
