// Posting a purchase invoice: its record from the screen, the purchase order it was received
// against (what each line drew from each order line kept on the line), its lists, dates and
// status, and then its lines into stock and the ledger.
#include <algorithm>
#include <string>
#include <vector>

#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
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
#include "sales/money.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace order_rec = purchasing_records::purchase_order;
namespace cd = purchasing_records::disbursement;
namespace recs = purchasing_records;

constexpr uint32_t record_built = 0x100000;  // of `flag_word_0`
constexpr uint32_t notice_flags = 0x800;
constexpr std::string_view backordered_message = "Purchase Order contains backordered items";

int64_t whole_part(std::string_view text) { return text::text_to_long(text); }

// Whether a line of the screen holds a received line: QR, IN or UP is not empty.
bool is_line(const work_block& block, int line) {
  return !text_at(block, qr, line).empty() || !text_at(block, in, line).empty() ||
         !text_at(block, up, line).empty();
}

void copy_mapped_prompts(const work_block& block, buf_block* record) {
  for (size_t i = 0; i < block.map_count; ++i) {
    if (!block.map_prompts[i] || !block.map_fields[i] || !has_prompt(block, field_map[i].prompt)) {
      continue;
    }
    const std::string text = field::fld_text(0, block.map_prompts[i], 0);
    if (!text.empty()) field::fld_put(record, block.map_fields[i], 0, text);
  }
}

// The screen's lines matched against the order's open lines, and the order's status; whether a
// line is still open.
bool receive_against_order(const work_block& block, buf_block* record, buf_block* order) {
  std::vector<order_line> lines = order_lines_of(order);
  report_unreadable(order, lines);
  bool backordered = false;
  const int first = prompt_of(block, in);
  for (int line = 1; line <= last_line && is_line(block, line); ++line) {
    const received_line received{link_at(block, in, line),
                                 field::fld_num(0, first + 1, line),
                                 text_at(block, ds, line),
                                 quantity_at(block, qr, line, one).value_or(one)};
    const draw_result drawn = draw_from_order(lines, received);
    field::fld_put(record, pi::order_draws, line, draws_text(drawn.draws));
    if (drawn.left_open_or_excess &&
        whole_part(text_at(block, qo, line)) - whole_part(text_at(block, qr, line)) > 0) {
      backordered = true;
    }
  }
  put_open_quantities(order, lines);
  uint16_t status = static_cast<uint16_t>(field::fld_num(order, order_rec::status.field, order_rec::status.width));
  const bool open = any_open(lines);
  if (backordered) status |= order_rec::status_bit::backordered;
  if ((backordered || open) &&
      link_at(block, nm, 1) == field::fld_num(order, order_rec::name_link, 1)) {
    error::msg_show(notice_flags, backordered_message);
  }
  if (!backordered && !open && !(status & order_rec::status_bit::stays_open)) {
    status |= order_rec::status_bit::complete;
  }
  field::fld_put_num(order, order_rec::status.field, order_rec::status.width, status);
  return open;
}

// Nothing is open any more: the order leaves the lists of open orders that its lines' items and
// serial, lot and location records keep. False when a write failed.
bool drop_order_links(int db, buf_block* order, dma order_link) {
  const std::vector<order_line> lines = order_lines_of(order);
  for (const order_line& line : lines) {
    if (line.item == 0) continue;
    const struct {
      dma link;
      int field;
    } lists[] = {{line.item, recs::inventory::po_links},
                 {line.serial, recs::inventory_aux::po_links},
                 {field::fld_num(order, order_rec::lot_links, line.occurrence),
                  recs::inventory_aux::po_links},
                 {field::fld_num(order, order_rec::location_links, line.occurrence),
                  recs::inventory_aux::po_links}};
    for (const auto& each : lists) {
      if (each.link == 0) continue;
      const unique_buf held(record::rcredl(db, each.link));
      if (!held) continue;
      if (sales::remove_links(held.get(), each.field, order_link) > 0 &&
          record::rcwrtd(db, held.get()) == 0) {
        return false;
      }
    }
  }
  return true;
}

// The purchase order of PO: its receipt date and count, its lines' open quantities and its status.
// False when its write failed.
bool post_to_order(int db, work_block& block, buf_block* record) {
  const dma link = link_at(block, po, 1);
  if (link == 0) return true;
  const int orders = record::dadfil(db, order_rec::file_name);
  const unique_buf order(record::rcredlf(db, link, orders));
  if (!order) return true;  // an order that can't be read is passed over
  field::fld_put_num(record, pi::order_link, 1, link);
  field::fld_put_num(order.get(), order_rec::receipt_date.field, order_rec::receipt_date.width,
                     text::text_to_date(text_at(block, dt)));
  const int16_t left = text::text_to_short(field::fld_text(order.get(), order_rec::receipts_left, 1));
  if (left != 0 && static_cast<uint16_t>(left) != 0xFFFF) {
    field::fld_put(order.get(), order_rec::receipts_left, 1, text::join(left - 1));
    field::fld_put(record, pi::counted_receipt, 1, "1");
    const auto status = static_cast<uint16_t>(
        field::fld_num(order.get(), order_rec::status.field, order_rec::status.width));
    if (left - 1 == 0 && !(status & order_rec::status_bit::stays_open)) {
      field::fld_put_num(order.get(), order_rec::status.field, order_rec::status.width,
                         status | order_rec::status_bit::complete);
    }
  }
  if (field::fld_text(order.get(), order_rec::keep_lines, 0).empty() &&
      !receive_against_order(block, record, order.get()) &&
      !drop_order_links(db, order.get(), link)) {
    return false;
  }
  return record::rcwrtd(db, order.get()) != 0;
}

// Without an order: the invoice itself is backordered when a line received less than ordered.
bool short_without_order(const work_block& block) {
  for (int line = 1; line <= last_line && !text_at(block, qo, line).empty(); ++line) {
    if (whole_part(text_at(block, qo, line)) > whole_part(text_at(block, qr, line))) return true;
  }
  return false;
}

// ST's names, the disbursements of PB that pay this invoice, and the JBD links.
void put_lists(int db, const work_block& block, buf_block* record) {
  int at = 0;
  for (int n = 1; n <= last_line; ++n) {
    const dma link = link_at(block, st, n);
    if (link == 0) break;
    field::fld_put_num(record, pi::st_links, ++at, link);
  }
  at = 0;
  const int checks = record::dadfil(db, cd::file_name);
  for (int n = 1; n <= last_line; ++n) {
    const dma link = link_at(block, pb, n);
    if (link == 0) break;
    const unique_buf check(record::rcredf(db, link, checks));
    if (!check) continue;
    bool pays = false;
    for (int k = 1; !pays; ++k) {
      const std::optional<dma> paid = field::fld_next_link(check.get(), cd::paid_invoice_links, k);
      if (!paid) break;
      pays = *paid == block.document.loaded_address;
    }
    if (pays) field::fld_put_num(record, pi::payment_links, ++at, link);
  }
  for (int line = 1; line <= last_line && is_line(block, line); ++line) {
    const dma billed = link_at(block, jbd, line);
    if (billed != 0) field::fld_put_num(record, pi::billed_invoice_links, line, billed);
  }
}

// Each job of the lines lists the invoice once. False when a write failed.
bool post_to_jobs(int db, const work_block& block) {
  std::vector<dma> seen;
  const int job_prompt = prompt_of(block, ac) + static_cast<int>(account_levels) + 1;
  const int lines = lines_on_screen(block);
  for (int line = 1; line <= lines; ++line) {
    const dma job = has_prompt(block, ac) ? field::fld_num(0, job_prompt, line) : 0;
    if (job == 0 || std::find(seen.begin(), seen.end(), job) != seen.end()) continue;
    seen.push_back(job);
    const unique_buf held(record::rcredl(db, job));
    if (!held) continue;  // a job that can't be read is passed over
    if (sales::add_link_once(held.get(), recs::job::purchase_links, block.document.loaded_address)
            .changed &&
        record::rcwrt(db, held.get()) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool post_purchase(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const record = block.document.loaded_record;
  copy_mapped_prompts(block, record);
  task.flag_word_0.set(record_built);
  block.document.loaded_address = record::rcwrt(db, record);
  if (block.document.loaded_address == 0) return false;

  bool backordered = false;
  if (link_at(block, po, 1) != 0) {
    if (!post_to_order(db, block, record)) return false;
  } else {
    backordered = short_without_order(block);
  }
  put_lists(db, block, record);
  const uint16_t due = text::text_to_date(text_at(block, dd));
  if (due != 0) field::fld_put_num(record, pi::due_date.field, pi::due_date.width, due);

  uint16_t status = static_cast<uint16_t>(acctutil::flags_from_text(text_at(block, fl)));
  if (backordered) status |= pi::status_bit::backordered;
  const int64_t paid = whole_at(block, pd, 1).value_or(0);
  const int64_t total = whole_at(block, zw, 1).value_or(0);
  if (paid == total && total != 0) {
    status |= pi::status_bit::paid;
  } else {
    status &= ~pi::status_bit::paid;
  }
  if (block.refiling) status |= pi::status_bit::refiled;
  if (block.hold_for_authorization) status |= pi::status_bit::hold;
  if (status != 0) field::fld_put_num(record, pi::status.field, pi::status.width, status);
  if (paid != 0) field::fld_put_num(record, pi::paid_amount.field, pi::paid_amount.width, paid);

  const int first_pcs = prompt_of(block, pcs);
  for (int line = 1; line <= last_line && is_line(block, line); ++line) {
    if (link_at(block, ac, line) == 0) continue;
    const dma cost = has_prompt(block, pcs) ? field::fld_num(0, first_pcs, line) : 0;
    const dma sales = link_at(block, psa, line);
    field::fld_put_num(record, pi::pcs_links, line, cost ? cost : block.cost_account.main);
    field::fld_put_num(record, pi::psa_links, line, sales ? sales : block.sales_account.main);
  }
  return post_purchase_lines(task, db, status & pi::status_bit::paid) && post_to_jobs(db, block);
}

}  // namespace purchasing
