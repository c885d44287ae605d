// Posting an invoice to the rest of the books and taking it back: its sales order or quote, the
// invoice it credits, the stock of its items and its ledger transaction. Each runs inside the
// caller's group of writes (record/library.h); a part that fails gives the group up, so that
// nothing of the posting stands.
#pragma once

#include <cstdint>

#include "common/pws.h"

namespace invoicing {

// Fills the invoice's record from the screen and writes it, applies it to its order or quote and
// to the invoice it credits, and files its ledger transaction, taking its items out of stock.
// False when a part failed: the group has then been given up.
bool post_invoice(PWS& task, int db);

// The ledger transaction of the invoice on the screen, and a second one for the cash of an invoice
// whose `status_bits` (its status masked with 0x82) has 0x80. False when it could not be filed.
bool build_invoice_transaction(PWS& task, int db, uint16_t status_bits);

// Takes a line's quantity out of stock; gives the unit cost used (ten-thousandths). Amounts are
// scaled by 10,000. `ok` is false when the stock could not be posted.
int64_t post_item_quantity(int64_t* unit_cost, int64_t* quantity, PWS& task, int64_t* item,
                           int64_t* serial, int64_t* lot, int64_t* location, int line,
                           int64_t* backorder, int64_t* unit_price, bool& ok);

// Undoes the postings of the stored invoice in `loaded_record`. Mode 'D' deletes its transaction,
// 'V' voids it (its address into `out`), 'F' leaves lines that are unchanged on the screen in
// stock and marks them, any other deletes the transaction. False when a part failed.
bool unpost_invoice(PWS& task, int db, char mode, int64_t* out);

// Puts a stored line's quantity back into stock.
bool unpost_item_quantity(int line, PWS& task, int64_t* item, int64_t* serial, int64_t* lot,
                          int64_t* location);

}  // namespace invoicing
