// The amounts and accounts of a stored invoice: entries of its ledger transaction, which the
// invoice's text fields 11 to 16 name by number (1 is the first entry).
#pragma once

#include <cstdint>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "sales/transaction_entries.h"

namespace invoicing {

// The entry that a text field of the invoice names at a line, an entry's amount and its account:
// the sales library's, which every document module reads its transaction with.
using sales::entry_account;
using sales::entry_amount;
using sales::entry_number;

// The same through the invoice's field at a line.
inline int64_t amount_at(buf_block* transaction, buf_block* invoice, int field, int line = 1) {
  return entry_amount(transaction, entry_number(invoice, field, line));
}
inline account_value account_at(buf_block* transaction, buf_block* invoice, int field,
                                int line = 1) {
  return entry_account(transaction, entry_number(invoice, field, line));
}

}  // namespace invoicing
