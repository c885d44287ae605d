// `load_invoice`: a stored invoice on the screen, and what decides which invoices may be shown.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "invoicing/load_parts.h"
#include "invoicing/pos.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"

namespace invoicing {
namespace {

constexpr task_flag loading_mark{&PWS::flag_word_2, 0x2};
constexpr task_flag no_load_repaint{&PWS::flag_word_1, 0x8000};
constexpr task_flag invoice_loaded{&PWS::flag_word_10, 0x40000};
constexpr uint16_t order_standing = 0x8;
constexpr int order_status_field = -14, order_status_width = 2;
constexpr int64_t rate_e5_scale = 10;  // millionths per unit of 1/100,000
constexpr size_t title_limit = 99, handover_limit = 99, window_title_limit = 40;
constexpr uint32_t redraw_all = 7;

// With a file number the link is read through `rcredf` for that file; with 0 the link alone
// decides. A link of 0 and a record that doesn't read both give an empty text.
std::string record_number(int db, int64_t link, int file = 0) {
  const unique_buf record(link ? (file ? record::rcredf(db, link, file) : record::rcred(db, link))
                               : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

// Accepts "-125" and "125" but neither "12.5", a lone "-" nor an empty text. Callers for whom
// empty is acceptable test for it first.
bool is_whole_number(std::string_view text) {
  const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int file_of(int db, int64_t link) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? file_number_of(record.get()) : 0;
}

std::string day_text(int64_t day) {
  return day ? text::date_to_digits8(static_cast<uint16_t>(day)) : std::string();
}

// A link of 0 leaves its line alone. When the linked record can't be read, the line shows an empty
// text but still receives the link, so the reference itself is not lost.
void put_links(const work_block& block, slot s, buf_block* invoice, int field, int db,
               int file = 0) {
  for (int line = 1; line <= field::fld_count_num(invoice, field); ++line) {
    const int64_t link = field::fld_num(invoice, field, line);
    if (!link) continue;
    put_slot(block, s, record_number(db, link, file), line);
    put_slot_link(block, s, link, line);
  }
}

// The texts of the loaded invoice go into their prompts, and its links into theirs.
void fill_screen(PWS& task, work_block& block, buf_block* invoice, int db) {
  // Index `i` means the same mapping in `map_fields`, `field_map` and `map_prompts`, so the three
  // must stay in the same order. Empty fields are skipped and leave their prompt as the clearing
  // in `load_invoice` left it.
  for (size_t i = 0; i < block.map_count; ++i) {
    const std::string stored = field::fld_text(invoice, block.map_fields[i], 0);
    if (!stored.empty() && has_prompt(block, field_map[i].prompt)) {
      field::fld_put(0, block.map_prompts[i], 0, stored);
    }
  }
  // Prices come to the screen's decimals. A stored price that is no whole number is shown as it
  // is, and told of once for the invoice; the record keeps it.
  std::string damaged;
  for (const slot s : {up, fp}) {
    if (!has_prompt(block, s)) continue;
    for (int line = 1; line <= field::fld_count(0, prompt_of(block, s)); ++line) {
      const std::string price = slot_text(block, s, line);
      // Only the first such price is remembered, which keeps it to one message however many lines
      // are affected.
      if (!price.empty() && !is_whole_number(price) && damaged.empty()) {
        damaged = text::join("line ", line, ": ", price);
      }
      if (block.up_decimals == 2 && price.size() > 2) {
        put_slot(block, s, record_price_to_screen(2, price), line);
      }
    }
  }
  if (!damaged.empty()) {
    error::msg_show(msg_flags::internal,
                    text::join("Invoice ", field::fld_text(invoice, sales_invoice::number, 1),
                               " holds a price that is no number, ", damaged));
  }

  const int64_t order = field::fld_num(invoice, sales_invoice::order_link, 1);
  const int order_file = file_of(db, order);
  // The order link can point into either of two files, and the file number of the record it
  // reaches decides which prompts get it. An unread record gives 0, which the first test keeps
  // from matching a file that has no number.
  if (order_file && order_file == record::locate_file(db, "ZR").file_number) {
    const unique_buf record(record::rcred(db, order));
    put_slot(block, zr, field::fld_text(record.get(), 1, 1));
    put_slot_link(block, zr, order);
    // The mark keeps the bit's own value, so it is 8 or 0 rather than 1 or 0: a status of 12 gives
    // 8, a status of 4 gives 0.
    block.standing_order_mark = static_cast<uint16_t>(
        field::fld_num(record.get(), order_status_field, order_status_width) & order_standing);
  } else if (order_file && order_file == record::locate_file(db, "ADVISORY").file_number) {
    put_slot(block, re, record_number(db, order));
    put_slot_link(block, re, order);
  }
  // Runs after the order link on purpose of precedence: when both are present, the recommendation
  // replaces the advisory record put into the same prompt above.
  if (const int64_t advice = field::fld_num(invoice, sales_invoice::recommendation_link, 1)) {
    put_slot(block, re, record_number(db, advice));
    put_slot_link(block, re, advice);
  }

  // The terms text stored with the invoice wins; the numeric code is turned into text only when
  // there is none. Parsing follows in both cases, so the terms block matches what the prompt
  // shows.
  if (slot_text(block, tr).empty()) {
    if (const int64_t code = field::fld_num(invoice, sales_invoice::terms_code.field,
                                            sales_invoice::terms_code.width)) {
      put_slot(block, tr, acctutil::terms_text(static_cast<uint32_t>(code)));
    }
  }
  acctutil::parse_terms(0, slot_text(block, tr), block.document.terms_block);

  const auto header = [&](sales_invoice::header_value value) {
    return field::fld_num(invoice, value.field, value.width);
  };
  if (const int64_t day = header(sales_invoice::od_date)) put_slot(block, od, day_text(day));
  if (const int64_t day = header(sales_invoice::ship_date)) put_slot(block, sd, day_text(day));
  if (const int64_t day = header(sales_invoice::dd_date)) put_slot(block, dd, day_text(day));
  block.paid_amount = header(sales_invoice::paid_amount);
  if (block.paid_amount) put_slot(block, pd, text::text_unscale(block.paid_amount, 2));

  const uint16_t status = static_cast<uint16_t>(header(sales_invoice::status));
  if (status) put_slot(block, fl, acctutil::flags_to_text(status));
  // `void_shown[0]` still tells of the invoice shown before. When a voided one gives way to one
  // that isn't, the stamp is removed if `void_shown[1]` is set, and the header date and time are
  // written again. Clearing both marks keeps the next load from repeating this.
  if (status & sales_invoice::status_bit::voided) {
    block.void_shown[0] = 1;
  } else if (block.void_shown[0]) {
    block.void_shown[0] = 0;
    if (block.void_shown[1]) {
      block.void_shown[1] = 0;
      take_void_stamp_away(task, block);
      put_slot(block, header_date, block.doc_date_text);
      put_slot(block, header_time, acctutil::now_time_text());
    }
  }

  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  // No file is given for these links, so they are followed wherever they lead; the three calls
  // below fix the file that their records are read from.
  put_links(block, cr, invoice, sales_invoice::cr_links, db);
  put_links(block, sm, invoice, sales_invoice::salesman_link, db, names);
  put_links(block, st, invoice, sales_invoice::ship_to_link, db, names);
  put_links(block, to, invoice, sales_invoice::credit_links, db, invoice_file(db));
  if (!standard_build) {
    // Each line's three references, as the screen's number fields 46, 48 and 47 hold them.
    constexpr int screen_fields[] = {46, 48, 47};
    for (int i = 0; i < 3; ++i) {
      const int stored = sales_invoice::line_refs + i;
      for (int line = 1; line <= field::fld_count_num(invoice, stored); ++line) {
        const int64_t link = field::fld_num(invoice, stored, line);
        if (!link) continue;
        field::fld_put(0, screen_fields[i], line, record_number(db, link, names));
        field::fld_put_num(0, screen_fields[i], line, link);
      }
    }
  }

  if (const int64_t rate = header(sales_invoice::rate_e5)) {
    // A stored rate of 8,250 hundred-thousandths becomes 82,500 millionths, which is 8.25% in both
    // units. `tax_rate` starts out equal to `stored_rate`.
    block.stored_rate = rate * rate_e5_scale;
    block.tax_rate = block.stored_rate;
    put_slot(block, xr, std::to_string(block.tax_rate));
  }
  const std::string tax_code = field::fld_text(invoice, sales_invoice::tax_code, 1)
                                   .substr(0, sales_invoice::tax_code_length);
  // Writes even an empty code, so the code of the invoice loaded before doesn't stay behind, and
  // cuts the text to the buffer.
  std::snprintf(block.tax_code, sizeof block.tax_code, "%s", tax_code.c_str());
}

// The standard build asks for the right to change a stored invoice before it loads one for change.
bool may_change_stored(PWS& task) {
  // The scope object has to live until the return, so that the flag is in force while `user_right`
  // runs.
  const flag_scope rights(task, sales::rights_query);
  return userprefs::user_right(rights_group, invoice_program, right::change_stored);
}

}  // namespace

// A `db` that is no valid slot gives 0 instead of indexing outside the file tables.
int invoice_file(int db) {
  return is_slot(db) ? gbl().file_tables[db].of(file_kind::sales_invoice).file_number.load() : 0;
}

index_handle number_index(int db) {
  return is_slot(db)
             ? gbl().file_tables[db].of(file_kind::sales_invoice).index(sales_invoice::number_index)
             : nullptr;
}

// Expects `loaded_address` and `change_mode` to be set by the caller. All refusals come before the
// screen is cleared, so a refused invoice leaves the prompts as they were. After that point the
// order is fixed: clear, fill the prompts, read the transaction, then the amounts, which need it.
// The document owns both `loaded_record` and `tx_record`.
void load_invoice(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  if (block.pos_mode) {  // the point-of-sale screen loads its own way
    load_pos_invoice(task, db);
    return;
  }
  sales::document_state& document = block.document;
  const int file = invoice_file(db);

  // Asked before anything is released, so a refusal leaves the record loaded earlier in place and
  // only ends change mode.
  if (standard_build && document.change_mode && !may_change_stored(task)) {
    error::msg_show(msg_flags::refusal, "You have insufficient privileges to edit this record.");
    document.dirty_flag = 0;
    document.change_mode = 0;
    return;
  }
  block.over_limit = 0;
  document.dirty_flag = 0;
  // The pointer is nulled before the block is freed, so that none of the early returns below
  // leaves the document with a freed record.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  if (document.change_mode) {
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    // A nonzero result means the lock was not obtained. Change mode then ends without a load, but
    // `loaded_address` is kept, unlike in the case of an unreadable record below.
    if (record::TestLock(db, document.loaded_address, keep_and_name, nullptr,
                         &document.loaded_record)) {
      basecore::buf_free(std::exchange(document.loaded_record, nullptr));
      document.dirty_flag = 0;
      document.change_mode = 0;
      return;
    }
    // `TestLock` is given no file to check against, so a record from another file is dropped here
    // and then handled like one that couldn't be read. The other branch passes the file to
    // `rcredf` instead.
    if (document.loaded_record && file_number_of(document.loaded_record) != file) {
      basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    }
  } else {
    document.loaded_record = record::rcredf(db, document.loaded_address, file);
  }
  if (!document.loaded_record) {
    document.loaded_address = 0;
    document.change_mode = 0;
    return;
  }
  buf_block* const invoice = document.loaded_record;
  const uint16_t status = static_cast<uint16_t>(
      field::fld_num(invoice, sales_invoice::status.field, sales_invoice::status.width));
  if (status & sales_invoice::status_bit::memo) {
    error::msg_show(msg_flags::refusal, "Can't select a debit/credit memo with this screen");
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.loaded_address = 0;
    document.change_mode = 0;
    return;
  }

  // The transaction belongs to the invoice shown before; if the new one has no transaction link,
  // nothing below would replace it.
  basecore::buf_free(std::exchange(document.tx_record, nullptr));
  // Title, status line, date and time must be read before `rcclr` clears the screen's values, and
  // are put back afterwards. The title goes through `title_text`, cut to 99 characters.
  const std::string title = slot_text(block, slot::title).substr(0, title_limit);
  std::snprintf(block.title_text, sizeof block.title_text, "%s", title.c_str());
  const std::string status_shown = slot_text(block, status_line);
  const std::string date_shown = slot_text(block, header_date);
  const std::string time_shown = slot_text(block, header_time);
  record::rcclr(0);
  task.doc_reset_word = 0;
  put_slot(block, status_line, status_shown);
  put_slot(block, header_date, date_shown);
  put_slot(block, header_time, time_shown);
  put_slot(block, page, std::to_string(screen::screen_page(0)));
  keyentry::flush_keys();
  set_flag(task, loading_mark);
  put_slot(block, slot::title, block.title_text);

  fill_screen(task, block, invoice, db);

  document.tx_address =
      field::fld_num(invoice, sales_invoice::transaction_link, sales_invoice::invoice_transaction);
  // An invoice without a link passes quietly; the message is only for a link whose record doesn't
  // read. The load goes on either way, with the header and lines already filled.
  if (document.tx_address) {
    const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
    document.tx_record = document.change_mode
                             ? record::rcredlf(db, document.tx_address, transactions)
                             : record::rcredf(db, document.tx_address, transactions);
    if (!document.tx_record) {
      error::msg_show(msg_flags::refusal,
                      text::join("Invoice ", field::fld_text(invoice, sales_invoice::number, 1),
                                 ": its ledger transaction can't be read; no amounts are shown"));
    }
  }
  // Without its transaction the invoice has no amounts: its totals stay empty rather than show a
  // made-up 0.
  if (load_transaction(task, block, db)) check_credit_limit(db, 1);

  put_slot(block, mode_label, document.change_mode ? "Change:" : "Select:");
  // The date saved before the clearing normally remains, so this applies only when there was none
  // to save. Date and time are set as a pair.
  if (slot_text(block, header_date).empty()) {
    put_slot(block, header_date, text::date_to_digits8(block.doc_date));
    put_slot(block, header_time, acctutil::now_time_text());
  }

  // Both handover texts get the same number, and the flag tells whether there is one: "1042" gives
  // 1, an empty number gives 0.
  const std::string number = slot_text(block, zb).substr(0, handover_limit);
  std::snprintf(task.handover_text, sizeof task.handover_text, "%s", number.c_str());
  std::snprintf(task.handover_text2, sizeof task.handover_text2, "%s", number.c_str());
  task.handover_flag = number.empty() ? 0 : 1;

  // The cut to 40 characters is made before the parentheses are added, so a long customer name
  // can't push the closing one off.
  const std::string caption = text::join(slot_text(block, zb), ", ", slot_text(block, name_line))
                                  .substr(0, window_title_limit);
  menu::set_window_title(text::join("Sales Ivc (", caption, ")"));
  // The flag lets a caller leave out the repaint; the prompts are filled all the same.
  if (!has_flag(task, no_load_repaint)) screen::scrndspl(redraw_all);
  // Set last, after the load has run its full course; the early returns above leave the flag as it
  // was.
  set_flag(task, invoice_loaded);
}

}  // namespace invoicing
