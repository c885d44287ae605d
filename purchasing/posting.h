// Posting a purchase invoice's lines to stock and the ledger, and taking a line's stock back. Each
// runs inside the caller's group of writes (record/library.h); a part that fails gives the group
// up, so that nothing of the posting stands.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/pws.h"
#include "common/record_layout.h"

namespace purchasing {

inline constexpr uint32_t receive_flags = 4;   // purchase units
inline constexpr uint32_t reverse_flags = 38;  // purchase units, taken back
inline constexpr uint16_t purchase_source_kind = 5;
inline constexpr uint16_t paid_transaction = 0x2;

// Kinds of `write_serial_records`: a serial, a lot, a lot counted by the item's factor, a location.
namespace serial_kind {
inline constexpr uint16_t serial = 0x2;
inline constexpr uint16_t lot = 0x4;
inline constexpr uint16_t lot_by_factor = 0x14;
inline constexpr uint16_t location = 0x8;
}  // namespace serial_kind

// Fills `loaded_record` from the screen and writes it (its address into `loaded_address`),
// receives its lines against the purchase order of PO (what each drew from each order line kept
// in text 28), sets its lists, due date and status, and posts its lines. False when a part
// failed: the group has then been given up.
bool post_purchase(PWS& task, int db);

// The ledger transaction of the invoice on the screen, and each received line into stock: the
// entries' numbers into texts 6 to 8 of `loaded_record`, the links of item, serial, lot and
// location into its number fields 2, 5, 7, 8 and the transaction's address into number field 1.
// `paid` is `paid_transaction` or 0. False when a part failed: the group has then been given up.
bool post_purchase_lines(PWS& task, int db, uint16_t paid);

// The serial, lot or location record of `number` for `item`, made when there is none; 0 when
// the user may not add them (after a message) or the record found is of another kind.
dma write_serial_records(int db, dma item, std::string_view number, uint16_t kind);

// Takes back the postings of the stored invoice in `loaded_record`: each line's receipt, what the
// lines drew from the purchase order and the receipt counted off it, and the transaction, which
// mode 'D' reverses and drops, 'V' voids (the voiding one's address into `out`) and any other
// deletes. Mode 'F' leaves the lines that are unchanged on the screen in stock and marks them in
// `unchanged_lines`. False when a part failed: the group has then been given up.
bool unpost_purchase(PWS& task, int db, char mode, int64_t* out);

// Takes a stored line's receipt back out of stock. False when `invmod` refused it (the group has
// then been given up).
bool unpost_purchase_line(PWS& task, int line, int64_t* item, int64_t* serial, int64_t* lot,
                          int64_t* location);

}  // namespace purchasing
