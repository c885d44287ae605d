// Turning the order list into invoices: each row filed as a stored sales invoice with its ledger
// transaction, its items out of stock and its order brought up to date, one row at a time in a
// group of writes of its own (all or nothing), the counter moved in the same group.
#pragma once

#include <cstdint>
#include <string>

#include "common/pws.h"
#include "order_processing/work_block.h"

namespace order_processing {

// Handlers.
void file();
void quit();

// What `build_invoice` found of the row's order.
enum class build_outcome {
  built,      // the invoice is filled and the order brought up to date (or the row has none)
  in_use,     // the order is held by another station: nothing of the row may be filed
  changed,    // the order was invoiced, voided, closed or changed since it was listed
  failed,     // a write was refused; the group has been given up
};

// Fills `invoice_buffer` for row `current_row` and updates its order, which is read under its
// lock before anything is written. Runs inside the row's group of writes.
build_outcome build_invoice(PWS& task, work_block& block, int db);

// Writes the invoice (its number first), takes its items out of stock and files its
// transaction. False when a part failed: the group has then been given up.
bool post_processed_invoice(PWS& task, work_block& block, int db);

// The messages of a row that was passed over.
std::string in_use_notice(std::string_view order);
std::string changed_notice(std::string_view order);

inline constexpr uint32_t skip_flags = 0x800;
inline constexpr uint32_t date_missing_flags = 0x44;
inline constexpr std::string_view date_missing = "Date is missing from some invoice lines";

}  // namespace order_processing
