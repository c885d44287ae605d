// `post_order`: the screen's order (a snapshot of it) into the stored record, and the order's
// effects on the records around it.
#include <algorithm>
#include <string>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/_glnget/glnget.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "seed_orders/contract_draw.h"
#include "seed_orders/filing.h"
#include "seed_orders/handlers.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/order_fields.h"
#include "seed_orders/pallet_list.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Copies a snapshot of the screen's order into its stored record, then updates the invoices,
// contracts and contract orders it is linked to. Control enters at post_order, which first
// completes the line ids in the source and then fills the target field by field. The later steps
// read the target back, so status, lines and links have to be in it before invoices are marked,
// contract orders drawn on or factors filled in. Linked records are read one at a time, and each
// is either written back or its buffer freed.
constexpr uint16_t invoice_flagged = 0x8000;
constexpr int invoice_status = -14;
constexpr int invoice_status_width = 2;
constexpr int64_t one = 10'000;

// The lines of the source: while "QO" or "DE" holds text.
int line_count(const work_block& pass, buf_block* source) {
  int line = 1;
  while (!source_text(pass, source, qo, line).empty() ||
         !source_text(pass, source, de, line).empty()) {
    ++line;
  }
  return line - 1;
}

// Each line that has a price or a description gets an id unique in the order: an empty id, or one
// that an earlier line has, becomes the next above the largest id of all lines (so a first line
// without one is 1).
void number_lines(const work_block& pass, buf_block* source) {
  // Works on the source itself, so post_order calls it before anything is copied from there.
  // Without a prompt for the ids nothing is numbered.
  const uint16_t ids = prompt_of(pass, wvl);
  if (!ids) return;
  const auto has_line = [&](int line) {
    return !source_text(pass, source, up, line).empty() ||
           !source_text(pass, source, de, line).empty();
  };
  int lines = 0;
  while (has_line(lines + 1)) ++lines;
  int64_t largest = 0;
  // Ids stored beyond the last line in use count towards the largest too, so a new id cannot
  // repeat one of them.
  const int stored = std::max(lines, field::fld_count(source_of(source), ids));
  for (int line = 1; line <= stored; ++line) {
    largest = std::max(largest, text::text_to_long(field::fld_text(source_of(source), ids, line)));
  }
  std::vector<std::string> seen;
  // Earlier lines keep their ids and later duplicates change: ids 3, empty, 3 become 3, 4, 5. Ids
  // are compared as trimmed text, not as numbers.
  for (int line = 1; line <= lines; ++line) {
    std::string id(text::text_trim(field::fld_text(source_of(source), ids, line)));
    if (id.empty() || std::ranges::find(seen, id) != seen.end()) {
      id = std::to_string(++largest);
      field::fld_put(source_of(source), ids, line, id);
    }
    seen.push_back(id);
  }
}

// A zero link writes nothing, so whatever the target already holds in that place stays.
void store_link_if_set(buf_block* target, int field, dma link, int occurrence = 1) {
  if (link) field::fld_put_num(target, field, occurrence, link);
}

// Number field 13 from "ZB", and the 'F' mark of each linked invoice.
void store_invoices(const work_block& pass, int db, buf_block* source, buf_block* target) {
  // Reads the status from the target, not from the source, so it has to run after post_order has
  // stored the status.
  const uint16_t zb_prompt = prompt_of(pass, zb);
  if (!zb_prompt) return;
  const bool flagged = has_letter(field::fld_text(target, seed_order::status, 1),
                                  seed_order::letter::invoices_flagged);
  const int invoice_file = gbl().file_tables[db].of(file_kind::sales_invoice).file_number;
  const int count = field::fld_count_num(source_of(source), zb_prompt);
  for (int k = 1; k <= count; ++k) {
    const dma link = field::fld_num(source_of(source), zb_prompt, k);
    if (!link) continue;
    buf_block* const invoice = record::rcredl(db, link);
    if (!invoice) continue;
    // The link keeps its position k and is stored before the file is checked, so a record of
    // another file is still listed but gets no mark. A link that is zero or cannot be read leaves
    // its position unwritten.
    field::fld_put_num(target, seed_order::invoices, k, link);
    if (file_number_of(invoice) != invoice_file) {
      basecore::buf_free(invoice);
      continue;
    }
    uint16_t status =
        static_cast<uint16_t>(field::fld_num(invoice, invoice_status, invoice_status_width));
    // Only the top bit changes and the rest of the status stays: 0x0003 becomes 0x8003 when
    // flagged and returns to 0x0003 when not.
    status = flagged ? status | invoice_flagged : status & ~invoice_flagged;
    field::fld_put_num(invoice, invoice_status, invoice_status_width, status);
    record::rcwrtd(db, invoice);
  }
}

// Contract order and item are written even when zero, which overwrites a link that was taken off
// the line. The other links are written only when set.
void store_lines(const work_block& pass, buf_block* source, buf_block* target, int lines) {
  for (int line = 1; line <= lines; ++line) {
    field::fld_put_num(target, seed_order::contract_orders, line,
                       source_link(pass, source, cs, line));
    store_link_if_set(target, seed_order::end_user, source_link(pass, source, eu, line), line);
    store_link_if_set(target, seed_order::pr, source_link(pass, source, pr, line), line);
    field::fld_put_num(target, seed_order::item, line, source_link(pass, source, in, line));
    store_link_if_set(target, seed_order::lot, source_link(pass, source, in, line, 1), line);
    // The line's account: as the order's, each level only while the one before it is set.
    dma links[seed_order::account_links];
    for (int k = 0; k < seed_order::account_links; ++k) {
      links[k] = source_link(pass, source, lg, line, k);
    }
    if (!links[0]) continue;
    // A line with an account but no second level takes the order's profit centre before the levels
    // are stored.
    if (!links[1]) links[1] = pass.order_profit_centre;
    field::fld_put_num(target, seed_order::line_account, line, links[0]);
    // Stops at the first empty level and leaves out the last one, the job, which is stored below
    // on its own condition. Links 5, 7, 0, 9 would store 5, 7 and 9.
    for (int k = 1; k + 1 < seed_order::account_links && links[k]; ++k) {
      field::fld_put_num(target, seed_order::line_account + k, line, links[k]);
    }
    const int job = seed_order::account_links - 1;
    store_link_if_set(target, seed_order::line_account + job, links[job], line);
  }
}

// Whether a refiled contract order has nothing left open: every line's quantity text is there and
// not above zero.
bool contract_used_up(buf_block* target, int lines) {
  // An empty quantity counts as open only when the line has an item; a description-only line is
  // passed over. Text that is no quantity counts as zero, and with no lines the answer is true.
  for (int line = 1; line <= lines; ++line) {
    const std::string quantity = field::fld_text(target, seed_order::quantity, line);
    if (quantity.empty()) {
      if (field::fld_num(target, seed_order::item, line)) return false;
      continue;
    }
    if (quantity_value(quantity).value_or(0) > 0) return false;
  }
  return true;
}

// Fills a factor only where none is stored, on lines with a lot and the mark "Y". A weight that is
// missing or zero leaves the field empty.
void store_pls_factors(int db, buf_block* target, int lines) {
  for (int line = 1; line <= lines; ++line) {
    const dma lot = field::fld_num(target, seed_order::lot, line);
    if (!lot || !field::fld_text(target, seed_order::pls_factor, line).empty() ||
        field::fld_text(target, seed_order::pls_mark, line) != "Y") {
      continue;
    }
    if (const int64_t factor = glnget::lot_unit_weight(db, lot).value_or(0)) {
      field::fld_put(target, seed_order::pls_factor, line, std::to_string(factor));
    }
  }
}

void store_contracts(const work_block& pass, int db, buf_block* source, buf_block* target,
                     dma address) {
  const uint16_t cc_prompt = prompt_of(pass, cc);
  if (!cc_prompt) return;
  const int contract_file = record::dadfil(db, sales_contract::file_name);
  const int count = field::fld_count_num(source_of(source), cc_prompt);
  for (int k = 1; k <= count; ++k) {
    const dma link = field::fld_num(source_of(source), cc_prompt, k);
    if (!link) continue;
    buf_block* const contract = record::rcredlf(db, link, contract_file);
    if (!contract) continue;
    field::fld_put_num(target, seed_order::contracts, k, link);
    // The contract gets the order's address as a back link and is written only if add_link_last
    // reports a change; otherwise the buffer is just freed.
    if (add_link_last(contract, sales_contract::order_links, address)) {
      record::rcwrtd(db, contract);
    } else {
      basecore::buf_free(contract);
    }
  }
}

}  // namespace

void post_order(const work_block& pass, int db, buf_block* source, buf_block* target, dma address) {
  record_call("post_order");
  if (!target) return;
  number_lines(pass, source);
  store_mapped(pass, target, source);
  store_dates_and_lines(pass, target, source);
  const int lines = line_count(pass, source);
  field::fld_put_num(target, seed_order::customer, 1, source_link(pass, source, na));

  std::string status = source_text(pass, source, fl).substr(0, 99);
  // Refiling adds "2" to the status. An empty status is not written, so the stored one then stays.
  if (pass.existing_order) status = text::set_add(status, "2");
  if (!status.empty()) {
    if (has_letter(status, seed_order::letter::g)) status = text::set_add(status, "6");
    field::fld_put(target, seed_order::status, 1, status);
  }
  store_invoices(pass, db, source, target);
  store_lines(pass, source, target, lines);
  store_link_if_set(target, seed_order::ship_to, source_link(pass, source, st));
  store_link_if_set(target, seed_order::salesman, source_link(pass, source, sa));
  store_link_if_set(target, seed_order::br, source_link(pass, source, br));
  store_link_if_set(target, seed_order::fb, source_link(pass, source, fb));
  store_link_if_set(target, seed_order::sh, source_link(pass, source, sh));
  store_account(pass, target, source);
  if (const uint16_t op_prompt = prompt_of(pass, op)) {
    const int count = field::fld_count_num(source_of(source), op_prompt);
    for (int k = 1; k <= count; ++k) {
      field::fld_put_num(target, seed_order::op, k,
                         field::fld_num(source_of(source), op_prompt, k));
    }
  }

  // Read back because the stored status can differ from the source's, which may be empty. Voided
  // and closed are tested on this one, quotation and posts_nothing on the source's.
  const std::string stored_status = field::fld_text(target, seed_order::status, 1);
  const bool posts = !has_letter(status, seed_order::letter::quotation) &&
                     !has_letter(status, seed_order::letter::posts_nothing);
  if (posts && !has_letter(stored_status, seed_order::letter::voided) &&
      !has_letter(stored_status, seed_order::letter::closed)) {
    link_order_items(pass, db, source, address);
  }
  // Needs the quantities and items already in the target. The "1" is added to the status as read
  // above, so a step placed in between that changes the stored status would have its change
  // overwritten.
  if (pass.existing_order && has_letter(status, seed_order::letter::contract_order) &&
      !has_letter(status, seed_order::letter::closed) &&
      !has_letter(status, seed_order::letter::never_closes) && contract_used_up(target, lines)) {
    field::fld_put(target, seed_order::status, 1, text::set_add(stored_status, "1"));
  }
  if (posts) {
    // Runs after store_lines, which puts each line's contract order link into the target passed
    // here.
    draw_from_contract_orders(pass, db, target, address, lines);
    apply_contract_quantities(pass, db, record_drawing, target, address);
  }
  store_pls_factors(db, target, lines);
  if (!source_text(pass, source, static_cast<slot>(slot_of_code("PT"))).empty() &&
      acctutil::site_is("TOLVENMAR")) {
    post_pallet_tags(pass, db, source, target);
  }
  store_contracts(pass, db, source, target, address);
}

}  // namespace seed_orders
