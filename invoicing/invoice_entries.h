// The amounts and accounts of a stored invoice: entries of its ledger transaction, which the
// invoice's text fields 11 to 16 name by number (1 is the first entry).
#pragma once

#include <cstdint>

#include "common/account_value.h"
#include "common/buf_block.h"

namespace invoicing {

// The entry that text field `field` of the invoice names at `line`; 0 for none.
int entry_number(buf_block* invoice, int field, int line = 1);
// The amount of an entry in hundredths, a debit positive; 0 without a transaction or entry.
int64_t entry_amount(buf_block* transaction, int entry);
// The account value of an entry; all 0 without one.
account_value entry_account(buf_block* transaction, int entry);

// The same through the invoice's field at a line.
inline int64_t amount_at(buf_block* transaction, buf_block* invoice, int field, int line = 1) {
  return entry_amount(transaction, entry_number(invoice, field, line));
}
inline account_value account_at(buf_block* transaction, buf_block* invoice, int field,
                                int line = 1) {
  return entry_account(transaction, entry_number(invoice, field, line));
}

}  // namespace invoicing
