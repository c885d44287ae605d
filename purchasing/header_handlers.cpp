// The header handlers of the control number, the vendor's invoice number, the dates, the terms,
// the status text and the control total.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "purchasing/purchasing.h"
#include "record/indexes.h"
#include "record/records.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;
namespace pi = purchasing_records::purchase_invoice;

constexpr uint32_t notice = 0x2000000;
constexpr size_t date_text_limit = 99, date_cut = 9;
constexpr uint64_t lookup_word = 0xFFFF;

std::string trimmed_input(const PWS& task, size_t limit) {
  std::string text(text::text_trim(task.input_text));
  if (text.size() > limit) text.resize(limit);
  return text;
}

index_handle invoice_index(int db, int number) {
  return gbl().file_tables[db].of(file_kind::purchase_invoice).index(number);
}

int invoice_file(int db) {
  return gbl().file_tables[db].of(file_kind::purchase_invoice).file_number;
}

index_key key_for(index_handle index, std::string_view text) {
  index_key key{};
  text::put_key_text(key.data(), descriptor_of(index).key_segments()[0],
                     text.substr(0, pi::key_length));
  return key;
}

bool keys_equal(index_handle index, const index_key& a, const index_key& b) {
  const size_t length = descriptor_of(index).key_segments()[0].length;
  return std::equal(a.begin(), a.begin() + length, b.begin());
}

bool vendor_on_screen(const work_block& block) { return block.is_vendor && link_at(block, nm); }

// The vendor that an invoice's ledger transaction names; 0 when it cannot be read.
dma vendor_of_invoice(int db, buf_block* invoice) {
  const dma transaction = field::fld_num(invoice, pi::transaction_link, pi::filing_transaction);
  const int file = gbl().file_tables[db].of(file_kind::transaction).file_number;
  const unique_buf read(transaction ? record::rcredf(db, transaction, file) : nullptr);
  return read ? field::fld_num(read.get(), recs::transaction::name_link, 1) : 0;
}

void open_found(PWS& task, work_block& block, dma address) {
  basecore::buf_free(std::exchange(block.document.loaded_record, nullptr));
  block.document.loaded_address = address;
  block.document.change_mode = 0;
  clear_flag(task, data_changed);
  load_purchase(task);
}

void clear_keys(work_block& block) {
  block.vendor_filter = 0;
  block.number_key[0] = 0;
  block.vendor_invoice_key[0] = 0;
}

// The payable account the terms call for.
const account_text& payable_for_terms(const work_block& block) {
  const uint32_t flags = block.document.terms_block.flags;
  if (flags & acctutil::terms_flag::card) return block.card_account;
  if (flags & acctutil::terms_flag::cash) return block.cash_account;
  return block.ap_account;
}

}  // namespace

void fill_due_date(work_block& block, std::string_view date) {
  const std::string due = acctutil::terms_due_date(block.document.terms_block, date);
  if (!due.empty()) put_text(block, dd, due);
}

void invoice() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const std::string typed(text::text_trim(task.input_text));
  if (typed.empty()) {
    block.document.typed_new_number = 0;
    return;
  }
  if (vendor_on_screen(block)) block.vendor_filter = 1;
  block.document.search_key.fill(0);
  text::copy_text(block.number_key, key_text_size, typed);

  const int db = task.dataset;
  if (task.exit_code == exit_enter && task.last_key == lookup_key) {
    block.search_key_kind = 1;
    browse_purchases(task, 'G');
    block.search_key_kind = 0;
    task.exit_code = exit_done;
  } else if (const index_handle index = invoice_index(db, pi::number_index)) {
    index_key key = key_for(index, typed);
    const index_key wanted = key;
    const dma address = record::ixexac(db, index, key);
    const unique_buf stored(address && typed.size() <= pi::key_length
                                ? record::rcredf(db, address, invoice_file(db))
                                : nullptr);
    if (!stored) {
      block.document.typed_new_number = 1;  // a new number, or one longer than the key
    } else if (field::fld_num(stored.get(), pi::status.field, pi::status.width) &
               pi::status_bit::specialised) {
      error::msg_show(notice,
                      "This invoice may only be displayed with a specialized purchase invoice "
                      "screen.");
    } else {
      open_found(task, block, address);
      block.document.search_key = wanted;
      task.exit_code = exit_done;
    }
  }
  clear_keys(block);
}

void vendorinvoice() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const bool lookup = task.exit_code == exit_enter && task.last_key == lookup_key;
  const std::string typed = trimmed_input(task, key_text_size - 1);
  if (typed.empty() && !lookup) return;
  if (vendor_on_screen(block)) block.vendor_filter = 1;
  text::copy_text(block.vendor_invoice_key, key_text_size, typed);

  const int db = task.dataset;
  if (lookup) {
    block.search_key_kind = 2;
    browse_purchases(task, 'G');
    block.search_key_kind = 0;
  } else if (const index_handle index = invoice_index(db, pi::vendor_invoice_index)) {
    const dma vendor = block.vendor_filter ? link_at(block, nm) : 0;
    const index_key wanted = key_for(index, typed);
    index_key key = wanted;
    dma hit = 0;
    for (dma at = record::ixbest(db, index, key); at && keys_equal(index, key, wanted);
         at = record::ixstep(db, index, key, 1)) {
      if (!vendor) {
        hit = at;
        break;
      }
      const unique_buf candidate(record::rcredf(db, at, invoice_file(db)));
      if (candidate && vendor_of_invoice(db, candidate.get()) == vendor) {
        hit = at;
        break;
      }
    }
    if (hit) open_found(task, block, hit);
  }
  task.exit_code = exit_done;
  clear_keys(block);
  block.document.search_key.fill(0);
}

void date() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const bool in_dd = has_prompt(block, dd) && task.cur_prompt == prompt_of(block, dd);
  const int line = task.cur_line ? task.cur_line : 1;
  std::string text = field::fld_text(0, task.cur_prompt, line);
  if (text.size() > date_text_limit) text.resize(date_text_limit);
  if (!acctutil::check_date(text)) {
    // A date that is none changes nothing: the prompt gets back the date it held.
    error::msg_show(notice, "Invalid date: " + text);
    if (in_dd) {
      put_text(block, dd, "");
    } else {
      put_text(block, dt, block.today_text);
    }
    set_flag(task, goto_prompt);
    return;
  }
  if (!in_dd) {
    text.resize(std::min(text.size(), date_cut));
    text::copy_text(block.today_text, sizeof block.today_text, text);
    acctutil::set_default_date(text);
  }
  if ((gbl().lookup_result.bits() & lookup_word) == 0 && !text_at(block, dd).empty()) return;
  if (!in_dd) fill_due_date(block, text_at(block, dt));
}

void terms() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;
  std::string typed = text_at(block, tr).substr(0, date_text_limit);
  if (!block.is_vendor && block.document.loaded_record) {
    const dma name = vendor_of_invoice(db, block.document.loaded_record);
    const int name_file = gbl().file_tables[db].of(file_kind::name).file_number;
    const unique_buf read(name ? record::rcredf(db, name, name_file) : nullptr);
    block.is_vendor = read && field::fld_num(read.get(), recs::name::vendor_link, 1) ? 1 : 0;
  }
  acctutil::terms_block& terms = block.document.terms_block;
  if (!block.is_vendor) {
    acctutil::parse_terms(acctutil::terms_mode::from_text, "CASH," + typed, terms);
    if (terms.flags & acctutil::terms_flag::card) {
      acctutil::parse_terms(acctutil::terms_mode::from_text, typed, terms);
    }
  } else {
    acctutil::parse_terms(acctutil::terms_mode::from_text, typed, terms);
  }
  put_text(block, tr, terms.text);

  const account_text& wanted = payable_for_terms(block);
  const account_value shown = account_links(block, tn);
  if (shown.main != wanted.value.main || shown.levels[0] != wanted.value.levels[0]) {
    account_text taken{};
    taken.value.main = wanted.value.main;
    taken.value.levels[0] = wanted.value.levels[0];
    text::copy_text(taken.text, account_text_size, wanted.text);
    put_account(block, tn, taken);
    block.payable_account = taken;
  }
}

void flag() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  work_block& block = *held;
  const uint32_t bits = acctutil::flags_from_text(text_at(block, fl));
  buf_block* const stored = block.document.loaded_record;
  const bool stored_voided = stored && (field::fld_num(stored, pi::status.field, pi::status.width) &
                                        pi::status_bit::voided);
  if ((bits & pi::status_bit::voided) && !stored_voided) {
    error::msg_show(notice, "You must use F8 to void a document");
    put_text(
        block, fl,
        acctutil::flags_to_text(static_cast<uint16_t>(bits & ~uint32_t{pi::status_bit::voided})));
  }
}

void checksum() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int line = task.cur_line ? task.cur_line : 1;
  const std::string text(text::text_trim(field::fld_text(0, task.cur_prompt, line)));
  if (text.empty()) return;
  int64_t total = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), total);
  if (error != std::errc{}) return;
  block.control_total = total;
  block.control_total_set = 1;
}

}  // namespace purchasing
