// The amounts and accounts of a stored document that live in its ledger transaction: the
// document's text fields name the transaction's entries by number (1 is the first entry).
#pragma once

#include <cstdint>
#include <string>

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

// Each ledger transaction that number field `links` of a document names from occurrence `first`
// on, read under its lock and taken back; false when one does not read or is refused.
bool unpost_linked_transactions(int db, buf_block* document, int links, int first);

struct document_state;
// The first half of an un-void: the void transactions (from occurrence `first_void` of `links`)
// taken back, then the document's own transaction, the state's `tx_record`, deleted. Empty, or
// the reason it failed.
std::string take_back_void(int db, document_state& document, int links, int first_void);

}  // namespace sales
