// Undoing the postings of a stored invoice: its stock, its order, the invoices it credits and its
// ledger transactions.
#include <algorithm>
#include <vector>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/job_release.h"
#include "invoicing/order_posting.h"
#include "invoicing/posting.h"
#include "invoicing/screen_values.h"
#include "platform/journal/transactions.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;
namespace so = sales_order;
constexpr uint16_t voided = 0x1;
constexpr uint16_t cash_at_sale = 0x80;
// Two bits in one mask: `status & memo` holds when either 0x100 or 0x20 is set.
constexpr uint16_t memo = 0x120;
constexpr uint16_t paid = 0x2;
constexpr uint16_t lot_held = 0x10;  // header word -2 of a lot: its stock is not touched again

int transaction_file(int db) { return gbl().file_tables[db].of(file_kind::transaction).file_number; }

uint16_t status_of(buf_block* record) {
  return static_cast<uint16_t>(field::fld_num(record, inv::status.field, inv::status.width));
}

void mark_line(work_block& block, int line) {
  const size_t bit = static_cast<size_t>(line);
  if (bit / 8 < block.line_bitmap.size()) block.line_bitmap[bit / 8] |= 1u << (bit % 8);
}

// The first order line whose link in `field` is `link`.
int order_line_of(buf_block* order, int field_number, int64_t link) {
  // The result is a position from 1, and 0 means not found; with duplicates the lowest position
  // wins. `undo_credits` uses the same search on the credit links of an invoice.
  const int count = field::fld_count_num(order, field_number);
  for (int m = 1; m <= count; ++m) {
    if (field::fld_num(order, field_number, m) == link) return m;
  }
  return 0;
}

// The open order is committed again in the line's item, serial, lot and location.
bool commit_again(int db, buf_block* order, int64_t item, const std::array<int64_t, 3>& aux) {
  const dma address = ml_dma_of(order);
  // The link is added only when the order really has a line with this item; the serial, lot and
  // location are tested in the same way, one by one. A failure returns at once with earlier links
  // already added, and the caller then aborts the delayed write.
  if (order_line_of(order, so::item_links, item) &&
      !add_order_link(db, item, so::item_order_links, address)) {
    return false;
  }
  constexpr std::array<int, 3> fields{so::serial_links, so::lot_links, so::location_links};
  for (size_t k = 0; k < aux.size(); ++k) {
    if (aux[k] && order_line_of(order, fields[k], aux[k]) &&
        !add_order_link(db, aux[k], so::aux_order_links, address)) {
      return false;
    }
  }
  return true;
}

// The standard build matches strictly: a line without item by its whole description, an item's
// line by every one of its links, a link of 0 matching only 0.
bool order_line_takes(buf_block* order, int m, buf_block* stored, int line) {
  const int64_t item = field::fld_num(stored, inv::item_links, line);
  if (item == 0) {
    const std::string ordered = field::fld_text(order, so::description, m);
    const std::string invoiced = field::fld_text(stored, inv::description, line);
    if (standard_build) return invoiced == ordered;
    // The order's description only has to begin the invoiced one: "Labor" on the order takes back
    // "Labor, two hours", but not the other way round.
    return invoiced.compare(0, ordered.size(), ordered) == 0;
  }
  if (field::fld_num(order, so::item_links, m) != item) return false;
  const std::array<std::pair<int, int>, 3> pairs{{{so::serial_links, inv::serial_links},
                                                  {so::lot_links, inv::lot_links},
                                                  {so::location_links, inv::location_links}}};
  for (const auto& [order_field, invoice_field] : pairs) {
    const int64_t its = field::fld_num(order, order_field, m);
    // Outside the standard build a link of 0 on the order line accepts whatever was delivered:
    // serial 0 matches an invoiced serial 57, while serial 12 does not.
    if ((its != 0 || standard_build) && its != field::fld_num(stored, invoice_field, line)) {
      return false;
    }
  }
  return true;
}

// The order lines that take a stored line back: the line of the same number first, then every
// line from the first, as far as their remainders.
std::vector<int> lines_taking(buf_block* order, buf_block* stored, int line) {
  std::vector<int> taking;
  if (!field::fld_text(order, so::qty_remaining, line).empty() &&
      order_line_takes(order, line, stored, line)) {
    taking.push_back(line);
  }
  for (int m = 1; m <= so::max_lines; ++m) {
    if (field::fld_text(order, so::qty_remaining, m).empty() &&
        field::fld_num(order, so::item_links, m) == 0) {
      break;
    }
    if (m != line && order_line_takes(order, m, stored, line)) taking.push_back(m);
  }
  return taking;
}

// A line's delivery goes back to the order lines it came off: each takes back at most what was
// delivered of it, as the posting spread an excess over the next lines; what is left over goes to
// the first of them.
void give_back_line(buf_block* order, buf_block* stored, int line, int64_t quantity) {
  const std::vector<int> taking = lines_taking(order, stored, line);
  if (taking.empty()) return;
  // Read from the record at each call, since the loop changes remainders and the last step may add
  // to a line that was already raised.
  const auto remaining = [&](int m) {
    return quantity_of(field::fld_text(order, so::qty_remaining, m));
  };
  for (const int m : taking) {
    // A negative quantity stops the loop at once and goes whole to the first line below, lowering
    // its remainder.
    if (quantity <= 0) break;
    const std::string ordered = field::fld_text(order, so::qty_ordered, m);
    // What was delivered is ordered less remaining, never below 0; without an ordinary ordered
    // quantity there is no such limit. Example: 8 go back to a line of 5 with 0 remaining and a
    // line of 10 with 6 remaining. The first takes 5, the second min(3, 4) = 3 and then has 9
    // remaining.
    const int64_t delivered =
        is_ordinary(ordered) ? std::max<int64_t>(quantity_of(ordered) - remaining(m), 0) : quantity;
    const int64_t back = std::min(quantity, delivered);
    if (back == 0) continue;
    field::fld_put(order, so::qty_remaining, m, quantity_text(remaining(m) + back));
    quantity -= back;
  }
  // With 8 to give back and a single line of 5 with 0 remaining, the loop returns 5 and this step
  // adds the other 3, leaving a remainder of 8.
  if (quantity != 0) {
    field::fld_put(order, so::qty_remaining, taking.front(),
                   quantity_text(remaining(taking.front()) + quantity));
  }
}

// The order gets its cycle back and, unless it recurs, its remainders, and is open again.
bool give_back_to_order(int db, unique_buf order, buf_block* stored, bool recurring) {
  const int64_t cycles = text::text_to_long(field::fld_text(order.get(), so::cycles_left, 1));
  // A count of -1 is kept as it is; other counts go up by one.
  if (cycles != -1) field::fld_put(order.get(), so::cycles_left, 1, std::to_string(cycles + 1));
  // A recurring order is written here, before its remainders and its closed bit are touched.
  // `release` gives up the buffer, so the order must not be used after the write.
  if (recurring) return record::rcwrtd(db, order.release()) != 0;
  for (int line = 1; line <= inv::max_lines; ++line) {
    const std::string shipped = field::fld_text(stored, inv::qty_shipped, line);
    // The first empty shipped quantity ends the invoice's lines. A text that is not empty but not
    // ordinary is passed over without ending them.
    if (shipped.empty()) break;
    if (!is_ordinary(shipped)) continue;
    give_back_line(order.get(), stored, line, quantity_of(shipped));
  }
  field::fld_put_num(order.get(), so::status, so::header_width,
                     field::fld_num(order.get(), so::status, so::header_width) & ~so::status_bit::closed);
  return record::rcwrtd(db, order.release()) != 0;
}

// The stored field holds the number of an entry, not an amount: a 3 there means the amount is the
// third occurrence of field 1 of the transaction. An entry number of 0 gives 0.
int64_t entry_amount(buf_block* transaction, buf_block* stored, int field_number) {
  const int64_t entry = text::text_to_long(field::fld_text(stored, field_number, 1));
  return entry ? basecore::text_to_int64(field::fld_text(transaction, 1, static_cast<int>(entry)))
               : 0;
}

// This invoice leaves the credit links of the invoices it credited, or that credited it.
bool undo_credits(int db, buf_block* stored, dma address, int64_t receivable) {
  const int invoices = invoice_file(db);
  // A memo points to the one invoice it credited, through occurrence 0 of its credit links. That
  // invoice loses the link, gets `receivable` added to its paid amount with its sign, and is no
  // longer marked paid.
  if (status_of(stored) & memo) {
    unique_buf credited(record::rcredlf(db, field::fld_num(stored, inv::credit_links, 0), invoices));
    if (!credited) return true;
    const int at = order_line_of(credited.get(), inv::credit_links, address);
    // Without a link back there is nothing to undo, which counts as success. The test also keeps
    // the paid amount from being changed again once the link is gone.
    if (at == 0) return true;
    field::fld_del_num(credited.get(), inv::credit_links, at);
    field::fld_put_num(credited.get(), inv::paid_amount.field, inv::paid_amount.width,
                       field::fld_num(credited.get(), inv::paid_amount.field, inv::paid_amount.width) +
                           receivable);
    field::fld_put_num(credited.get(), inv::status.field, inv::status.width,
                       status_of(credited.get()) & ~paid);
    return record::rcwrtd(db, credited.release()) != 0;
  }
  // Otherwise this walks the invoices that are linked to this one, up to the first link of 0. They
  // lose their link only; their amounts and status stay. One that can't be read or has no link
  // back is passed over.
  for (int occurrence = 1;; ++occurrence) {
    const int64_t link = field::fld_num(stored, inv::credit_links, occurrence);
    if (link == 0) return true;
    unique_buf other(record::rcredlf(db, link, invoices));
    if (!other) continue;
    const int at = order_line_of(other.get(), inv::credit_links, address);
    if (at == 0) continue;
    field::fld_del_num(other.get(), inv::credit_links, at);
    if (record::rcwrtd(db, other.release()) == 0) return false;
  }
}

}  // namespace

// Needs a loaded record, else it returns false with nothing changed. The steps run in order: stock
// and order, the ledger transaction, further transactions, credit links. `ok` stops the later
// steps once one has failed, and the delayed write is then aborted. Mode 'D' unposts the
// transaction, 'V' voids it and reports the address through `out`, and other modes, 'F' among
// them, delete it.
bool unpost_invoice(PWS& task, int db, char mode, int64_t* out) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const stored = block.document.loaded_record;
  sales::document_state& document = block.document;
  const int transactions = transaction_file(db);
  // A transaction already held by the document is used as it is. If there is none at all, stock
  // and order are left alone and `receivable` stays 0, but the further transactions and the credit
  // links are still handled.
  if (!document.tx_record) {
    if (const int64_t link = field::fld_num(stored, inv::transaction_link, 1)) {
      document.tx_record = record::rcredlf(db, link, transactions);
    }
  }
  bool ok = true;
  const uint16_t status = status_of(stored);
  int64_t receivable = 0;
  if (document.tx_record) {
    buf_block* const tx = document.tx_record;
    const auto tx_state = field::fld_num(tx, journal::transaction_field::state, 2);
    unique_buf order;
    bool recurring = false;
    // Stock and order go back when the transaction is not yet voided. With a voided one they still
    // do if the invoice itself is not marked voided and was a cash sale.
    if (!(tx_state & journal::transaction_field::voided) ||
        (!(status & voided) && (status & cash_at_sale))) {
      block.order_link = field::fld_num(stored, inv::order_link, 1);
      const int orders = record::dadfil(db, so::file_name);
      if (block.order_link && orders) order.reset(record::rcredlf(db, block.order_link, orders));
      if (order && (field::fld_num(order.get(), so::status, so::header_width) &
                    so::status_bit::quote)) {
        // A quote is dropped here, so the steps that follow neither commit its stock again nor
        // change its remainders.
        order.reset();
      }
      if (order) recurring = !field::fld_text(order.get(), so::cycle_code, 1).empty();
      const int lines = field::fld_count_num(stored, inv::item_links);
      for (int line = 1; ok && line <= lines; ++line) {
        int64_t item = field::fld_num(stored, inv::item_links, line);
        // A line without an item has no stock to return; its quantity can still go back to the
        // order by description in `give_back_to_order`.
        if (item == 0) continue;
        int64_t serial = field::fld_num(stored, inv::serial_links, line);
        int64_t lot = field::fld_num(stored, inv::lot_links, line);
        int64_t location = field::fld_num(stored, inv::location_links, line);
        bool held = false;
        if (lot) {
          const unique_buf lot_record(record::rcred(db, lot));
          held = lot_record && (field::fld_num(lot_record.get(), -2, 2) & lot_held);
        }
        // When filing again, a line whose item, serial and shipped text are the same on the screen
        // is marked and its stock left as posted. The texts are compared as written, so "2" and
        // "2.0" count as different. A held lot never takes this shortcut.
        if (mode == 'F' && !held && screen_link(block, in, line) == item &&
            screen_link(block, in, line, 1) == serial &&
            screen_text(block, qs, line) == field::fld_text(stored, inv::qty_shipped, line)) {
          mark_line(block, line);
          continue;
        }
        // The links are passed by address, so `commit_again` works with the values as this call
        // leaves them.
        ok = unpost_item_quantity(line, task, &item, &serial, &lot, &location);
        if (ok && order && !recurring) ok = commit_again(db, order.get(), item, {serial, lot, location});
      }
    }
    // Worked out before the ledger step, because mode 'D' hands the transaction away and the
    // credit links need the amount afterwards.
    receivable = entry_amount(tx, stored, inv::receivable_line) +
                 entry_amount(tx, stored, inv::cash_line);
    if (ok && order) ok = give_back_to_order(db, std::move(order), stored, recurring);
    if (ok && standard_build && (mode == 'D' || mode == 'V')) {
      ok = release_billed_records(db, tx, stored, document.loaded_address);
    }

    if (ok) {
      if (mode == 'D') {
        // The document's pointer is emptied in the same step as the record is handed over, so
        // nothing reaches it through the document later.
        ok = journal::unpost_transaction(db, std::exchange(document.tx_record, nullptr));
      } else if (mode == 'V') {
        const int64_t void_address = journal::void_transaction(db, tx);
        // The caller gets the address even when it is 0, which is also what marks the failure.
        if (out) *out = void_address;
        ok = void_address != 0;
      } else {
        ok = journal::delete_transaction(db, tx, 0);
      }
    }
  }
  // Starts at 2 because occurrence 1 is the transaction handled above. These are unposted in every
  // mode; one that can't be read is skipped, and the first link of 0 ends the walk.
  for (int occurrence = 2; ok; ++occurrence) {
    const int64_t link = field::fld_num(stored, inv::transaction_link, occurrence);
    if (link == 0) break;
    if (buf_block* const further = record::rcredlf(db, link, transactions)) {
      ok = journal::unpost_transaction(db, further);
    }
  }
  ok = ok && undo_credits(db, stored, document.loaded_address, receivable);
  if (!ok) record::abort_delayed_write();
  return ok;
}

}  // namespace invoicing
