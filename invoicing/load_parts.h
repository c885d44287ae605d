// The steps of `load_invoice` that have files of their own.
#pragma once

#include "common/pws.h"
#include "invoicing/work_block.h"

namespace invoicing {

// The screen's values from the loaded invoice's ledger transaction (`tx_record`): the date, the
// customer, the lines' amounts, costs and accounts, tax, receivable, cash and the items; a credit
// memo's signs turned. False, with nothing put, when the invoice has no transaction in hand.
bool load_transaction(PWS& task, work_block& block, int db);

}  // namespace invoicing
