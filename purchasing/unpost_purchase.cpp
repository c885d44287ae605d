// Taking a filed purchase invoice's postings back before it is refiled, voided or deleted: each
// line's receipt out of stock, what each line drew from the purchase order given back exactly,
// the order back on its items' lists of open orders, and its ledger transaction reversed.
#include <algorithm>
#include <utility>
#include <vector>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "purchasing/lines.h"
#include "purchasing/order_draws.h"
#include "purchasing/posting.h"
#include "purchasing/work_block.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/link_list.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace order_rec = purchasing_records::purchase_order;
namespace recs = purchasing_records;

// Takes back the stock, order and ledger effects of the stored invoice, working from the stored
// record rather than the screen. `unpost_purchase` goes through the stored lines first, then
// corrects the purchase order in one write, and handles the ledger transaction last, in the way
// the mode letter asks. The stored record must be loaded in the block, and the transaction is read
// into the block if it is not there yet. False means that a step failed or nothing was loaded.
struct stored_links {
  int64_t item, serial, lot, location;
};

stored_links links_of(buf_block* stored, int line) {
  return {field::fld_num(stored, pi::item_links, line), field::fld_num(stored, pi::serial_links, line),
          field::fld_num(stored, pi::lot_links, line),
          field::fld_num(stored, pi::location_links, line)};
}

// Whether the screen's line is the stored line as it was filed: its links and QR, UP and AD.
bool unchanged_on_screen(const work_block& block, buf_block* stored, int line) {
  const stored_links was = links_of(stored, line);
  // Serial, lot and location are read from the three fields that follow IN, in the order
  // `stored_links` holds them.
  const int first = prompt_of(block, in);
  const int64_t now[] = {link_at(block, in, line), field::fld_num(0, first + 1, line),
                         field::fld_num(0, first + 2, line), field::fld_num(0, first + 3, line)};
  // Quantities and prices are compared as text, so "20" against "20.0" counts as a change and the
  // line is unposted like an edited one.
  return now[0] == was.item && now[1] == was.serial && now[2] == was.lot &&
         now[3] == was.location &&
         text_at(block, qr, line) == field::fld_text(stored, pi::qty_received, line) &&
         text_at(block, up, line) == field::fld_text(stored, pi::unit_price, line) &&
         text_at(block, ad, line) == field::fld_text(stored, pi::freight, line);
}

// Puts the order back on the open-order list of a record its lines name. False when a write failed.
bool relist(int db, dma link, int field_number, dma order_link) {
  // No link, or a record that cannot be read, counts as success: there is no list to restore, and
  // the unposting goes on.
  if (link == 0) return true;
  const unique_buf held(record::rcredl(db, link));
  if (!held) return true;
  // The record is written just when the link was really added; an order that is still listed costs
  // no write.
  return !sales::add_link_once(held.get(), field_number, order_link).changed ||
         record::rcwrtd(db, held.get()) != 0;
}

// Relists the order under those links of the invoice line that also stand on some line of the
// order. An item received in place of the ordered one is therefore not given an open order it
// never had.
bool relist_line(int db, buf_block* order, dma order_link, const stored_links& line) {
  const std::vector<order_line> lines = order_lines_of(order);
  const struct {
    int64_t link;
    int order_field;
    int list_field;
  } named[] = {{line.item, order_rec::item_links, recs::inventory::po_links},
               {line.serial, order_rec::serial_links, recs::inventory_aux::po_links},
               {line.lot, order_rec::lot_links, recs::inventory_aux::po_links},
               {line.location, order_rec::location_links, recs::inventory_aux::po_links}};
  for (const auto& each : named) {
    if (each.link == 0) continue;
    bool on_order = false;
    for (const order_line& m : lines) {
      on_order = on_order || field::fld_num(order, each.order_field, m.occurrence) == each.link;
    }
    if (on_order && !relist(db, each.link, each.list_field, order_link)) return false;
  }
  return true;
}

// A deleted invoice leaves the lists of the jobs its entries charge, since its address may be
// used again; a void keeps it there (its status tells). False when a write failed.
bool drop_from_jobs(int db, buf_block* transaction, dma invoice) {
  std::vector<journal::transaction_entry> entries(journal::max_entries);
  // The vector is made large enough for any transaction, then cut to the number of entries read.
  entries.resize(journal::entries_of(transaction, entries.data(), entries.size()));
  std::vector<dma> seen;
  for (const journal::transaction_entry& entry : entries) {
    // Several entries may charge one job; its record is read and rewritten once.
    if (entry.job == 0 || std::find(seen.begin(), seen.end(), entry.job) != seen.end()) continue;
    seen.push_back(entry.job);
    const unique_buf held(record::rcredl(db, entry.job));
    if (!held) continue;
    // The removal is tested first, so a job that did not list the invoice is not written.
    if (sales::remove_links(held.get(), recs::job::purchase_links, invoice) > 0 &&
        record::rcwrt(db, held.get()) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// 'F' skips lines the screen left unchanged; 'E', 'F' and 'V' keep the invoice on its jobs' lists,
// and any other letter removes it. `out` may be null and is set for 'V' alone, to what voiding the
// transaction returned.
bool unpost_purchase(PWS& task, int db, char mode, int64_t* out) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const stored = block.document.loaded_record;
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  if (!block.document.tx_record) {
    const dma at = field::fld_num(stored, pi::transaction_link, pi::filing_transaction);
    if (at != 0) block.document.tx_record = record::rcredlf(db, at, transactions);
  }
  buf_block* const tx = block.document.tx_record;
  // A voided transaction has had its stock and order effects taken back already. Skipping this
  // part keeps a later delete from reversing them twice, while the ledger step below still runs.
  if (tx && !(field::fld_num(tx, journal::transaction_field::state, 2) &
              journal::transaction_field::voided)) {
    const dma order_link = field::fld_num(stored, pi::order_link, 1);
    unique_buf order(order_link ? record::rcredl(db, order_link) : nullptr);
    for (int line = 1; line <= last_line; ++line) {
      stored_links links = links_of(stored, line);
      if (links.item == 0) {
        if (field::fld_text(stored, pi::qty_received, line).empty() &&
            field::fld_text(stored, pi::description, line).empty() &&
            field::fld_text(stored, pi::unit_price, line).empty())
          break;
        continue;
      }
      if (mode == 'F' && unchanged_on_screen(block, stored, line)) {
        // Marks the line as one whose stock posting was left standing.
        block.unchanged_lines.set(static_cast<size_t>(line));
        continue;
      }
      if (!unpost_purchase_line(task, line, &links.item, &links.serial, &links.lot,
                                &links.location)) {
        return false;
      }
      // The links are read again from the stored record, because the call above was given the
      // addresses of the local copies and may have changed them.
      if (order && !relist_line(db, order.get(), order_link, links_of(stored, line))) return false;
    }
    if (order) {
      // Whatever the filing drew from the order, and the receipt it counted, go back.
      std::vector<order_line> lines = order_lines_of(order.get());
      // Runs over every line, including those skipped above as unchanged, so the order gets back
      // all that this invoice drew. The quantities are gathered in `lines` and put into the order
      // once, after the loop.
      for (int line = 1; line <= last_line; ++line) {
        const std::string draws = field::fld_text(stored, pi::order_draws, line);
        if (!draws.empty()) give_back(lines, draws_of(draws));
      }
      put_open_quantities(order.get(), lines);
      // The receipt is returned only if this invoice was the one that counted it: with 2 receipts
      // left, the order goes back to 3.
      if (!field::fld_text(stored, pi::counted_receipt, 1).empty()) {
        const int16_t left =
            text::text_to_short(field::fld_text(order.get(), order_rec::receipts_left, 1));
        field::fld_put(order.get(), order_rec::receipts_left, 1, text::join(left + 1));
      }
      const auto status = static_cast<uint16_t>(
          field::fld_num(order.get(), order_rec::status.field, order_rec::status.width));
      // Clears the complete bit alone and keeps the order's other status bits.
      field::fld_put_num(order.get(), order_rec::status.field, order_rec::status.width,
                         status & ~order_rec::status_bit::complete);
      if (record::rcwrtd(db, order.get()) == 0) return false;
    }
  }
  if (!block.document.tx_record) return true;
  const bool deleting = mode != 'E' && mode != 'F' && mode != 'V';
  // Must come before the transaction is removed, since the jobs are found through its entries.
  if (deleting && !drop_from_jobs(db, block.document.tx_record, block.document.loaded_address)) {
    return false;
  }
  bool done = true;
  if (mode == 'D') {
    // The block lets go of the record as it is handed over, so the document keeps no pointer to
    // it; the other modes leave it in the block.
    done = journal::unpost_transaction(db, std::exchange(block.document.tx_record, nullptr));
  } else if (mode == 'V') {
    const int64_t voiding = journal::void_transaction(db, block.document.tx_record);
    if (out) *out = voiding;
    done = voiding != 0;
  } else {
    done = journal::delete_transaction(db, block.document.tx_record, 0);
  }
  if (!done) record::abort_delayed_write();
  return done;
}

}  // namespace purchasing
