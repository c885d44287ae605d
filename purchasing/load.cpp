// `load_purchase`: a stored purchase invoice on the screen, viewed, or under its record lock for a
// change. Its texts come back through the field map, its amounts and accounts from the entries of
// its ledger transaction, its links from its number fields.
#include <algorithm>
#include <string>
#include <utility>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "purchasing/purchasing.h"
#include "purchasing/records.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "sales/transaction_entries.h"
#include "screen/paint/display.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace recs = purchasing_records;
namespace tx_field = journal::transaction_field;

constexpr uint32_t change_stored_right = 0x4;
constexpr task_flag loading_mark{&PWS::flag_word_2, 0x2};
constexpr task_flag no_load_repaint{&PWS::flag_word_1, 0x8000};
constexpr uint32_t redraw_all = 7;
constexpr size_t window_title_limit = 40;
constexpr char serial_separator = '.';

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// With a file number the record is read as one of that file, with 0 by its link alone. The number
// is taken from text field 1 in either case.
std::string number_of(int db, dma link, int file = 0) {
  const unique_buf record(link ? (file ? record::rcredf(db, link, file) : record::rcred(db, link))
                               : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

// An account without a main link shows as an empty text, which the zeroed buffer provides.
std::string account_shown(account_value value) {
  char text[account_text_size] = {};
  if (value.main) get::dspaccount(&value, text, sizeof text);
  return text;
}

// An account group of the screen (its text at the first prompt, the six links at it and after).
void put_account_value(const work_block& block, slot s, const account_value& value, int line) {
  put_text(block, s, account_shown(value), line ? line : 1);
  put_account_links(block, s, value, line);
}

// A list of links into a prompt, one a line: the record's number and its link.
void put_listed(const work_block& block, slot s, buf_block* invoice, int field_number, int db,
                int file) {
  int line = 0;
  for (int at = 1; at <= field::fld_count_num(invoice, field_number); ++at) {
    const dma link = field::fld_num(invoice, field_number, at);
    if (!link) continue;
    put_text(block, s, number_of(db, link, file), ++line);
    put_link(block, s, link, line);
  }
}

// Steps 5 to 8: the texts, the order, the terms, the dates, the status and the lists.
void fill_from_invoice(PWS& task, work_block& block, buf_block* invoice, int db) {
  for (size_t i = 0; i < block.map_count; ++i) {
    // `map_prompts`, `map_fields` and `field_map` run in step, so one index serves all three. An
    // entry without a prompt number, or whose prompt the screen lacks, is skipped.
    if (!block.map_prompts[i] || !has_prompt(block, field_map[i].prompt)) continue;
    const std::string stored = field::fld_text(invoice, block.map_fields[i], 0);
    if (!stored.empty()) field::fld_put(0, block.map_prompts[i], 0, stored);
  }
  if (const dma order = field::fld_num(invoice, pi::order_link, 1)) {
    const std::string number =
        number_of(db, order, record::dadfil(db, recs::purchase_order::file_name));
    // The text and the link are set together or not at all: when the order record gives no number,
    // the prompt keeps what it had.
    if (!number.empty()) {
      put_text(block, po, number);
      put_link(block, po, order);
    }
  }
  // A terms text already on the screen wins, and the stored code is turned into a text just when
  // there is none. This must come before the parsing, which reads the prompt and sets the terms
  // flags that `fill_entries` tests later.
  if (text_at(block, tr).empty()) {
    const auto code = field::fld_num(invoice, pi::terms_code.field, pi::terms_code.width);
    put_text(block, tr, acctutil::terms_text(static_cast<uint32_t>(code)));
  }
  acctutil::parse_terms(acctutil::terms_mode::from_text, text_at(block, tr),
                        block.document.terms_block);
  // A day number of 0 means no due date and leaves the prompt alone.
  if (const auto due = field::fld_num(invoice, pi::due_date.field, pi::due_date.width)) {
    put_text(block, dd, text::date_to_digits8(static_cast<uint16_t>(due)));
  }
  if (const int64_t paid = field::fld_num(invoice, pi::paid_amount.field, pi::paid_amount.width)) {
    put_text(block, pd, std::to_string(paid));
  }
  const uint16_t status = status_of(invoice);
  if (status) put_text(block, fl, acctutil::flags_to_text(status));

  // `voided_shown` carries over from the invoice loaded before. When a voided one gives way to one
  // that is not, the stamp is removed if it was drawn, and the header's date and time are written
  // and shown again.
  if (status & pi::status_bit::voided) {
    block.voided_shown = 1;
  } else if (block.voided_shown) {
    const bool drawn = block.stamp_drawn != 0;
    block.voided_shown = 0;
    if (drawn) {
      remove_void_stamp(task, block);
      put_text(block, header_date, block.today_text);
      put_text(block, header_time, acctutil::now_time_text());
      show(block, header_date);
      show(block, header_time);
    }
  }

  put_listed(block, st, invoice, pi::st_links, db, file_of(db, file_kind::name));
  put_listed(block, pb, invoice, pi::payment_links, db,
             record::dadfil(db, recs::disbursement::file_name));
  const struct {
    slot s;
    int field;
  } line_accounts[] = {{pcs, pi::pcs_links}, {psa, pi::psa_links}};
  for (const auto& each : line_accounts) {
    for (int line = 1; line <= field::fld_count_num(invoice, each.field); ++line) {
      const dma link = field::fld_num(invoice, each.field, line);
      if (!link) continue;
      account_value value{};
      value.main = link;
      put_text(block, each.s, account_shown(value), line);
      put_link(block, each.s, link, line);
    }
  }
}

// Step 9: the vendor and the date of the transaction.
void fill_vendor(PWS& task, work_block& block, buf_block* transaction, int db) {
  // The vendor link is taken from the transaction. When the name can't be read the vendor prompts
  // are left alone, but the date below is still put.
  const dma vendor = field::fld_num(transaction, tx_field::name_link, 1);
  const unique_buf name(vendor ? record::rcredf(db, vendor, file_of(db, file_kind::name)) : nullptr);
  if (name) {
    put_text(block, nm, field::fld_text(name.get(), recs::name::id, 1));
    put_link(block, nm, vendor);
    put_text(block, name_line, name_and_address(name.get()));
    // A name counts as a vendor when it has a vendor link.
    block.is_vendor = field::fld_num(name.get(), recs::name::vendor_link, 1) ? 1 : 0;
    block.name_error = 0;
    show_name_address(task, block, name.get(), false);
  }
  const auto day = field::fld_num(transaction, tx_field::date, tx_field::header_width);
  put_text(block, dt, day ? text::date_to_digits8(static_cast<uint16_t>(day)) : std::string());
}

// Steps 10 and 11: each line's amount, account and item; the freight; the payable.
void fill_entries(work_block& block, buf_block* invoice, buf_block* transaction, int db) {
  const int aux = file_of(db, file_kind::inventory_aux);
  const int items = file_of(db, file_kind::inventory);
  // The longer of the two columns sets the count, so that a line with an item but no ledger entry
  // still shows: 3 entries and 5 items make 5 lines. The cap keeps the loop within the lines an
  // invoice may have.
  const int lines = std::min(static_cast<int>(max_lines),
                             std::max(field::fld_count(invoice, pi::line_entries),
                                      field::fld_count_num(invoice, pi::item_links)));
  for (int line = 1; line <= lines; ++line) {
    // Entry number 0 means the line has no ledger entry; its account and amount then stay blank.
    if (const int entry = sales::entry_number(invoice, pi::line_entries, line)) {
      put_account_value(block, ac, sales::entry_account(transaction, entry), line);
      put_text(block, am, std::to_string(sales::entry_amount(transaction, entry)), line);
    }
    if (const dma billed = field::fld_num(invoice, pi::billed_invoice_links, line)) {
      put_link(block, jbd, billed, line);
    }
    const dma item = field::fld_num(invoice, pi::item_links, line);
    // The rest of the loop body is about the item, so whatever must run for each line belongs
    // above this.
    if (!item) continue;
    std::string shown = number_of(db, item, items);
    put_link(block, in, item, line);
    // The order serial, lot, location matters: `i` also gives the link's place, so the parts go to
    // IN + 1, IN + 2 and IN + 3, as `take_item` stores them.
    const int parts[] = {pi::serial_links, pi::lot_links, pi::location_links};
    for (int i = 0; i < 3; ++i) {
      const dma part = field::fld_num(invoice, parts[i], line);
      if (!part) continue;
      // The numbers are strung together behind the item's: item `A10` with serial `77` shows as
      // `A10.77`. A missing part adds no separator.
      shown += text::join(serial_separator, number_of(db, part, aux));
      if (has_prompt(block, in)) field::fld_put_num(0, prompt_of(block, in) + 1 + i, line, part);
    }
    put_text(block, in, shown, line);
  }
  if (const int entry = sales::entry_number(invoice, pi::freight_entry)) {
    put_text(block, fa, std::to_string(sales::entry_amount(transaction, entry)));
    put_account_value(block, fc, sales::entry_account(transaction, entry), 0);
  }
  // The payable is stored as a credit, so its sign is turned for the screen: an entry of -12500
  // shows as 12500.
  if (const int entry = sales::entry_number(invoice, pi::payable_line)) {
    put_text(block, zw, std::to_string(-sales::entry_amount(transaction, entry)));
    account_text payable{};
    payable.value = sales::entry_account(transaction, entry);
    text::copy_text(payable.text, sizeof payable.text, account_shown(payable.value));
    put_account(block, tn, payable);
    // The account is the default of its kind for the rest of this invoice.
    const unique_buf ledger(payable.value.main ? record::rcredf(db, payable.value.main,
                                                                file_of(db, file_kind::ledger))
                                               : nullptr);
    // A ledger account that can't be read gives type 0 and so counts as neither cash nor card.
    const auto type = ledger ? static_cast<uint32_t>(field::fld_num(
                                   ledger.get(), recs::gl::flags.field, recs::gl::flags.width))
                             : 0;
    // Card terms are tested first and win over the account's own type. The flag comes from the
    // terms parsed in `fill_from_invoice`, which therefore has to run before this function.
    if (block.document.terms_block.flags & acctutil::terms_flag::card) {
      block.card_account = payable;
    } else if (type & recs::gl::cash_type) {
      block.cash_account = payable;
    } else {
      block.ap_account = payable;
    }
    block.payable_account = payable;
  }
}

// `rights` is a named object so that it lasts until the right has been asked for; a temporary
// would end before the call.
bool may_change_stored(PWS& task) {
  const flag_scope rights(task, sales::rights_query);
  return userprefs::user_right(rights_group, rights_program, change_stored_right);
}

// Every refused or failed load ends here, so that the screen does not stay in change mode for an
// invoice it has not got for changing. Freeing the record is left to the caller.
void leave_change_mode(sales::document_state& document) {
  document.change_mode = 0;
  document.dirty_flag = 0;
}

}  // namespace

// Gets the invoice first, in change mode through `TestLock` and otherwise by a plain read, and
// refuses it if need be; just then is the screen cleared and filled. A refused load therefore
// leaves the texts on the screen as they were. `loaded_address` must hold the wanted invoice
// before the call, and `change_mode` the way it is wanted.
void load_purchase(PWS& task) {
  work_block* const found = block_of(task);
  record_call("load_purchase " + std::to_string(found ? found->document.loaded_address : 0));
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  const int db = task.dataset;
  block.paid_recomputed = 0;
  document.dirty_flag = 0;

  if (document.change_mode) {
    // The right is asked for before the held record is freed, so a refusal keeps the record that
    // was loaded.
    if (!may_change_stored(task)) {
      error::msg_show(msg_flags::refusal, "You have insufficient privileges to edit this record.");
      return leave_change_mode(document);
    }
    // The pointer is emptied as the buffer is freed, so that it does not point to freed memory
    // when one of the returns below is taken.
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    // An answer other than 0 means the record was not obtained for a change. A buffer that came
    // back with it is freed too, and the load ends without a record.
    if (record::TestLock(db, document.loaded_address, keep_and_name, nullptr,
                         &document.loaded_record)) {
      basecore::buf_free(std::exchange(document.loaded_record, nullptr));
      return leave_change_mode(document);
    }
    // `TestLock` goes by the address alone, so the file has to be checked afterwards; the plain
    // read below names the file itself. A record of another file then ends like one that could not
    // be read.
    if (document.loaded_record && file_number_of(document.loaded_record) != invoice_file(db)) {
      basecore::buf_free(std::exchange(document.loaded_record, nullptr));  // and its lock
    }
  } else {
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.loaded_record = record::rcredf(db, document.loaded_address, invoice_file(db));
  }
  // Both ways of reading meet here. The address is cleared as well, so that it does not name an
  // invoice that is not loaded.
  if (!document.loaded_record) {
    document.loaded_address = 0;
    return leave_change_mode(document);
  }
  buf_block* const invoice = document.loaded_record;
  const uint16_t status = status_of(invoice);
  // When both bits are set, the message for memos is the one shown.
  if (status & (pi::status_bit::memo | pi::status_bit::specialised)) {
    // Memos and the invoices of a specialised screen are never shown here.
    error::msg_show((status & pi::status_bit::memo) ? msg_flags::notice : msg_flags::refusal,
                    (status & pi::status_bit::memo)
                        ? "Can't select a debit/credit memo with this screen"
                        : "This invoice may only be displayed with a specialized purchase "
                          "invoice screen.");
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));  // and its lock
    document.loaded_address = 0;
    return leave_change_mode(document);
  }

  // The old transaction is freed once the new invoice has been accepted, and is emptied so that an
  // invoice without a transaction does not show the amounts of the one before.
  basecore::buf_free(std::exchange(document.tx_record, nullptr));
  task.doc_reset_word = 0;
  const slot kept_slots[] = {title, header_date, header_time, status_line};
  std::string kept[std::size(kept_slots)];
  // `rcclr` clears the screen's prompts, so the title, date, time and status line are saved before
  // it and put back after it.
  for (size_t i = 0; i < std::size(kept_slots); ++i) kept[i] = text_at(block, kept_slots[i]);
  record::rcclr(0);
  for (size_t i = 0; i < std::size(kept_slots); ++i) put_text(block, kept_slots[i], kept[i]);
  keyentry::flush_keys();
  set_flag(task, loading_mark);

  // Runs before the transaction is read, so the invoice's own texts show even when the transaction
  // can't be read; it also leaves the parsed terms that `fill_entries` needs.
  fill_from_invoice(task, block, invoice, db);

  document.tx_address = field::fld_num(invoice, pi::transaction_link, pi::filing_transaction);
  if (document.tx_address) {
    const int transactions = file_of(db, file_kind::transaction);
    document.tx_record = document.change_mode
                             ? record::rcredlf(db, document.tx_address, transactions)
                             : record::rcredf(db, document.tx_address, transactions);
    // Told once for the invoice shown: a reload for a change or a removal says nothing more.
    if (!document.tx_record && block.unreadable_told != document.loaded_address) {
      // Holds the address of the invoice the message was given for. It is reset to 0 as soon as a
      // transaction is read, so a later failure is told again.
      block.unreadable_told = document.loaded_address;
      error::msg_show(msg_flags::refusal,
                      text::join("Purchase invoice ", field::fld_text(invoice, pi::number, 1),
                                 ": its ledger transaction can't be read; no amounts are shown"));
    }
  }
  if (document.tx_record) {
    block.unreadable_told = 0;
    fill_vendor(task, block, document.tx_record, db);
    fill_entries(block, invoice, document.tx_record, db);
  }

  put_text(block, mode_label, document.change_mode ? "Change:" : "Select:");
  // The number is read back from the prompt after the filling; when it is empty the handover flag
  // is 0 and both texts are empty.
  const std::string number = text_at(block, zk);
  text::copy_text(task.handover_text, sizeof task.handover_text, number);
  text::copy_text(task.handover_text2, sizeof task.handover_text2, number);
  task.handover_flag = number.empty() ? 0 : 1;

  // The limit applies to the number and name before the frame is added, so the whole title can
  // reach 40 + 12 = 52 characters.
  const std::string caption =
      text::join(number, ", ", text_at(block, name_line)).substr(0, window_title_limit);
  menu::set_window_title(text::join("Purch Ivc (", caption, ")"));
  // A caller that sets `no_load_repaint` gets the prompts filled without this redraw.
  if (!has_flag(task, no_load_repaint)) screen::scrndspl(redraw_all);
}

}  // namespace purchasing
