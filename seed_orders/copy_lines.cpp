// The lines of a stored document copied into the order on the screen (`copy_order_lines`): its
// customer checked or taken over, its lines written from the current line on, the header's empty
// prompts completed from it. Each copied line keeps the source's number in "CS" and the source's
// address as the number value, which filing stores as the line's contract order. Nothing is
// written to the database.
#include "seed_orders/copy_lines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/account_value.h"
#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "platform/_glnzb/origin_text.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/exchange/exchange.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/money.h"
#include "screen/prompt/navigation.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/line_order.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

namespace so = seed_order;

constexpr size_t text_limit = 199;
constexpr size_t address_limit = 99;
constexpr uint32_t expired_flags = 0x420;
constexpr uint32_t other_customer_flags = 0x100400;
constexpr uint32_t bad_quantity_flags = 0x2000000;
constexpr uint32_t copied_status_bits = 0x2000 | 0x4000 | 0x8000;  // 'D', 'E' and 'F'
constexpr std::string_view left_out_code = "C";

std::string text_of(buf_block* record, int field_number, int occurrence = 1) {
  return record ? field::fld_text(record, field_number, occurrence) : std::string();
}

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

unique_buf read_in(int db, dma link, int file) {
  return unique_buf(link && file ? record::rcredf(db, link, file) : nullptr);
}

void put_code(const work_block& block, std::string_view code, std::string_view text, int line) {
  const size_t s = slot_of_code(code);
  if (s < slot_count) put_slot(block, static_cast<slot>(s), text.substr(0, text_limit), line);
}

// A linked name into a header prompt: its link and its ID.
void put_linked_name(const work_block& block, int db, slot s, dma link) {
  const unique_buf name = read_in(db, link, file_of(db, file_kind::name));
  if (!name) return;
  put_slot_link(block, s, link);
  put_slot(block, s, text_of(name.get(), get::name_field::id));
}

enum class customer_outcome { go_on, declined, refused };

// The source's customer against the screen's: the screen takes it over when it has none, another
// customer's document only when the user says so, a customer on hold only past the hold test.
customer_outcome check_customer(PWS& task, work_block& block, buf_block* source) {
  const int db = task.dataset;
  const dma screen_customer = static_cast<dma>(slot_link(block, na));
  const dma owner = static_cast<dma>(field::fld_num(source, so::customer, 1));
  if (!screen_customer && !owner) return customer_outcome::go_on;
  if (screen_customer && screen_customer == owner) return customer_outcome::go_on;
  const std::optional<customer_standing> standing =
      owner ? customer_standing_of(db, owner) : std::nullopt;
  bool hold_check = false;
  if (!screen_customer && standing) {
    block.customer_requires_po = standing->requires_po;
    hold_check = standing->customer;
  } else {
    const std::string question =
        standing ? "Order belongs to " + standing->name.substr(0, address_limit) + ". Process anyway"
                 : std::string("Order doesn't belong to customer. Process anyway");
    if (!error::msg_ask(other_customer_flags, question, 0, 0)) return customer_outcome::declined;
    hold_check = standing && standing->customer;
  }
  if (hold_check && standing->on_hold && !customer_hold_passed(task, block)) {
    refuse_order_customer(task, block);
    return customer_outcome::refused;
  }
  if (!screen_customer && standing) {
    take_order_customer(block, db, owner);
    block.name_error_prompt = 0;
  }
  return customer_outcome::go_on;
}

// The item and its lot as "IN" shows them, and the line's account and tax mark.
void put_item_and_account(const work_block& block, int db, buf_block* source, int o, int t) {
  const dma item_link = static_cast<dma>(field::fld_num(source, so::item, o));
  const dma lot_link = static_cast<dma>(field::fld_num(source, so::lot, o));
  put_slot_link(block, in, item_link, t);
  put_slot_link(block, in, lot_link, t, 1);
  const unique_buf item = read_in(db, item_link, file_of(db, file_kind::inventory));
  if (!item) return;  // an unreadable item: no item text, account or tax mark
  std::string shown = text_of(item.get(), seed_item::number);
  const unique_buf lot = read_in(db, lot_link, record::dadfil(db, seed_lot::file_name));
  if (lot) shown = text::join(shown, ".", text_of(lot.get(), seed_lot::number));
  put_slot(block, in, shown, t);

  account_text account{};
  get::GetRelGL(0, source, so::line_account, o, &account.value, account.text);
  if (account.value.main || account.value.job) {
    put_account(block, lg, account, t);
  } else {
    put_account(block, lg, block.customer_line_account, t);
  }
  put_slot(block, tx, text_of(source, so::taxable, o), t);
}

// A linked record's text 1 into a line prompt with its link; nothing when it does not read.
void put_linked(const work_block& block, int db, slot s, dma link, int t) {
  if (!link) return;
  const unique_buf record(record::rcred(db, link));
  if (!record) return;
  put_slot_link(block, s, link, t);
  put_slot(block, s, text_of(record.get(), 1), t);
}

// One source line into screen line t. False when its quantity is no number.
bool copy_line(PWS& task, const work_block& block, dma source_address, buf_block* source, int o,
               int t) {
  const int db = task.dataset;
  for (const std::string_view code : copied_codes) {
    put_code(block, code, text_of(source, stored_field_of(code), o), t);
  }
  const std::string quantity = text_of(source, so::quantity, o);
  put_slot(block, oq, quantity.substr(0, text_limit), t);
  put_slot(block, lc, text::set_remove(text_of(source, so::line_code, o), "+,-"), t);
  const auto [pack, location] = glnzb::code_description(text_of(source, so::origin, o));
  if (!pack.empty()) put_slot(block, pa, pack, t);
  if (!location.empty()) put_slot(block, loc, location, t);
  put_slot(block, cs, text_of(source, so::number).substr(0, text_limit), t);
  put_slot_link(block, cs, source_address, t);
  const std::string line_id = text_of(source, so::line_id, o);
  put_code(block, "LN", line_id.empty() ? std::to_string(o) : line_id, t);
  put_linked(block, db, eu, static_cast<dma>(field::fld_num(source, so::end_user, o)), t);
  put_linked(block, db, pr, static_cast<dma>(field::fld_num(source, so::pr, o)), t);
  put_item_and_account(block, db, source, o, t);
  exchange::currency_store_alt(db, order_day(block), prompt_of(block, up), t);

  const bool number = sales::quantity_of(quantity, 0).has_value();
  // The stored PLS figures become units of the lot, as an order loaded shows them.
  if (number && !slot_text(block, pl, t).empty() && show_pls_line(block, t)) {
    store_currency(task, block, up, t);
  }
  return number;
}

// The header completed from the source: the terms and ship-to always, the rest only where the
// screen's prompt is empty.
void complete_header(const work_block& block, int db, buf_block* source, acctutil::terms_block& terms) {
  acctutil::parse_terms(acctutil::terms_mode::from_text, text_of(source, so::terms), terms);
  put_slot(block, te, text::text_upper(terms.text));
  price_line(db, 0);
  if (slot_text(block, sv).empty()) put_slot(block, sv, text_of(source, so::ship_via));
  if (!slot_link(block, sa)) {
    put_linked_name(block, db, sa, static_cast<dma>(field::fld_num(source, so::salesman, 1)));
  }
  if (!slot_link(block, br)) {
    put_linked_name(block, db, br, static_cast<dma>(field::fld_num(source, so::br, 1)));
  }
  if (const dma ship_to = static_cast<dma>(field::fld_num(source, so::ship_to, 1))) {
    put_linked_name(block, db, st, ship_to);
  }
  for (const std::string_view code :
       {"OS", "SF", "FO", "FT", "LA", "CM", "CN", "BI", "SN", "PO", "CP", "OB", "PH"}) {
    const size_t s = slot_of_code(code);
    if (s == slot_count || !slot_text(block, static_cast<slot>(s)).empty()) continue;
    put_slot(block, static_cast<slot>(s), text_of(source, stored_field_of(code)).substr(0, text_limit));
  }
  const uint32_t letters = acctutil::flags_from_text(text_of(source, so::status));
  if (letters & copied_status_bits) {
    put_slot(block, fl, acctutil::flags_to_text(static_cast<uint16_t>(letters & copied_status_bits)));
  }
}

// The cursor into the first line after the last one that "CS" holds: into "CS" where the screen
// shows it on every line, else into that line's quantity, as "CS" shows only its first line.
void cursor_after_lines(PWS& task, const work_block& block) {
  const std::vector<uint16_t> line_prompts = screen::group_of(task, prompt_of(block, qo));
  const bool per_line = std::ranges::find(line_prompts, prompt_of(block, cs)) != line_prompts.end();
  task.cur_prompt = prompt_of(block, per_line ? cs : qo);
  task.cur_line = static_cast<uint16_t>(field::fld_count(0, prompt_of(block, cs)) + 1);
  set_flag(task, goto_prompt);
}

}  // namespace

int stored_field_of(std::string_view code) {
  for (const mapped_field& each : field_map) {
    if (each.code == code) return each.field;
  }
  return 0;
}

bool quotation_expired(buf_block* document, uint16_t today) {
  if (!text::set_has(text_of(document, so::status), std::string(1, so::letter::quotation))) {
    return false;
  }
  const uint16_t expiry = text::text_to_date(text_of(document, so::quote_expiry));
  return expiry != 0 && expiry < today;
}

bool copy_order_lines(PWS& task, work_block& block, dma source_address, buf_block* source,
                      dma item_filter) {
  const int db = task.dataset;
  if (quotation_expired(source, acctutil::today()) &&
      !error::msg_ask(expired_flags, "Quotation is expired. Process anyway", 0, 0)) {
    field::fld_put(0, task.cur_prompt, task.cur_line, "");
    field::fld_put_num(0, task.cur_prompt, task.cur_line, 0);
    cursor_after_lines(task, block);
    return false;
  }
  const customer_outcome customer = check_customer(task, block, source);
  if (customer != customer_outcome::go_on) {
    cursor_after_lines(task, block);
    return customer == customer_outcome::refused;
  }

  int bad_quantity_line = 0;
  int t = task.cur_line ? task.cur_line - 1 : 0;
  for (int o = 1; o <= so::max_lines; ++o) {
    const std::string quantity(text::text_trim(text_of(source, so::quantity, o)));
    if (quantity.empty() && text_of(source, so::description, o).empty()) break;
    const auto value = sales::quantity_of(quantity, 0);
    if (!quantity.empty() && value && *value == 0) continue;
    if (text::set_has(text_of(source, so::line_code, o), left_out_code)) continue;
    if (item_filter && field::fld_num(source, so::item, o) != item_filter) continue;
    if (t + 1 > copy_line_limit) {
      error::msg_show(too_many_lines_flags, too_many_lines);
      break;
    }
    ++t;
    if (!copy_line(task, block, source_address, source, o, t) && !bad_quantity_line) {
      bad_quantity_line = o;
    }
  }
  if (bad_quantity_line) {
    error::msg_show(bad_quantity_flags,
                    text::join("Order ", text_of(source, so::number), " line ", bad_quantity_line,
                               " holds a quantity that is no number; it is copied as text"));
  }
  complete_header(block, db, source, block.terms_block);
  std::vector<uint16_t> shown = line_prompts_of(task, block);
  for (const slot s : {na, address_line, te, sv, sa, br, st, fl, ob, os}) shown.push_back(prompt_of(block, s));
  repaint_prompts(task, shown);
  cursor_after_lines(task, block);
  return false;
}

}  // namespace seed_orders
