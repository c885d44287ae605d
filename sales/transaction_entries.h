// The amounts and accounts of a stored document that live in its ledger transaction: the
// document's text fields name the transaction's entries by number (1 is the first entry).
#pragma once

#include <cstdint>

#include "common/account_value.h"
#include "common/buf_block.h"

namespace sales {

// The entry that text field `field` of the document names at `line`; 0 for none or a text that is
// no entry number.
int entry_number(buf_block* document, int field, int line = 1);
// The amount of an entry in hundredths, a debit positive; 0 without a transaction or entry.
int64_t entry_amount(buf_block* transaction, int entry);
// The account value of an entry; all 0 without one.
account_value entry_account(buf_block* transaction, int entry);

}  // namespace sales
