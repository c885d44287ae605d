// Ledger transactions: filing one from the entries a document module hands over, and taking it
// back. Each entry's amount goes into both balances of its account and, on a receivable account,
// into the balance of the customer the transaction names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/buf_block.h"
#include "common/export.h"

namespace journal {

// One entry of a transaction: an amount in hundredths, a debit positive, and the account value
// that carries it. An account of `end_of_entries` ends the list.
struct transaction_entry {
  int64_t amount;
  int64_t account;
  int64_t levels[4];  // the profit-centre levels 1 to 4
  int64_t job;
};
static_assert(sizeof(transaction_entry) == 56);
inline constexpr int64_t end_of_entries = -1;

// The most entries of one transaction: a 500-line invoice that posts a sales, a cost and an
// inventory entry per line and splits them over 500 centres needs 4,008.
inline constexpr size_t max_entries = 4096;

// The request of a document module, built in its own memory for the time of the call.
struct transaction_block {
  int64_t name_link;      // the customer's or vendor's name record
  int64_t document_link;  // the document's record
  uint16_t flags;
  uint16_t date;         // a day number
  uint16_t source_kind;  // 4 for sales invoices
  const transaction_entry* entries;
  buf_block* previous;  // the document's transaction before this filing, or null; freed here
};

// The stored transaction (the file "TRANSACTION").
namespace transaction_field {
inline constexpr int date = -2;  // 2 bytes
inline constexpr int source_kind = -4;
inline constexpr int state = -6;  // 2 bytes: `voided`
inline constexpr int header_width = 2;
inline constexpr uint16_t voided = 0x1;
inline constexpr int document_link = 1;  // number fields
inline constexpr int name_link = 2;
inline constexpr int accounts = 3;     // per entry, from occurrence 1
inline constexpr int first_level = 4;  // 4 to 7, per entry
inline constexpr int job_links = 8;    // per entry
inline constexpr int amounts = 1;      // text, per entry: a whole number in hundredths
}  // namespace transaction_field

// The stored ledger account and customer, as far as the postings change them.
namespace posted_field {
inline constexpr int period_balance = -8;  // 8 bytes, hundredths
inline constexpr int balance = -16;
inline constexpr int balance_width = 8;
inline constexpr int gl_flags = -20;  // 4 bytes
inline constexpr int gl_flags_width = 4;
inline constexpr uint32_t receivable = 0x200;  // amounts also go to the customer's balance
inline constexpr uint32_t payable = 0x100;     // amounts also go to the vendor's balance
inline constexpr int customer_balance = -16;
inline constexpr int customer_link = 1;  // of a name record
inline constexpr int vendor_balance = -8;  // what the company owes: a credit raises it
inline constexpr int vendor_link = 2;      // of a name record
}  // namespace posted_field

// Files the transaction in `file` of `db` and posts its entries; its address, or 0 after a message
// with nothing written when the entries do not sum to 0, an amount has no account, an account can't
// be read or the list has no end within `max_entries`. Inside a group of writes, a failed write
// gives the group up.
OMBRIX_EXPORT int64_t post_transaction(int db, int file, const transaction_block& block);

// Takes the postings of a stored transaction back and deletes it; the buffer is freed.
OMBRIX_EXPORT bool unpost_transaction(int db, buf_block* transaction);
// The same, and the buffer stays the caller's. `mode` is 0.
OMBRIX_EXPORT bool delete_transaction(int db, buf_block* transaction, int mode);
// Marks the transaction voided and files, dated today, one that turns each of its entries round
// and is voided too, so that the balances are as before and statements count neither. The address
// of that one, 0 on failure.
OMBRIX_EXPORT int64_t void_transaction(int db, buf_block* transaction);

// The entries of a stored transaction, ended as in a block.
OMBRIX_EXPORT size_t entries_of(buf_block* transaction, transaction_entry* entries, size_t room);

}  // namespace journal
