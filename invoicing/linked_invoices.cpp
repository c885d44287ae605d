// The invoice that a credit memo credits (TO) and the customer's purchase order (PO): both find
// another stored invoice.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace invoicing {
namespace {

constexpr size_t number_key_length = 20;
constexpr size_t po_key_length = 20;
constexpr uint8_t po_second_kind = 1;
constexpr uint16_t list_key = '*';
constexpr int transaction_name = 2;    // number field of a transaction: its name record
constexpr int transaction_amount = 1;  // text field of a transaction: the entry's amount
constexpr uint32_t not_found_flags = 4;
constexpr uint32_t other_customer_flags = 0x800;
constexpr uint32_t used_po_flags = 0x420;
constexpr uint32_t no_unpaid_flags = 0x800;
constexpr uint32_t no_customer_flags = 4;

int transaction_file(int db) {
  return gbl().file_tables[db].of(file_kind::transaction).file_number;
}

// The name record of the invoice's customer, through its transaction; 0 when either does not read.
dma customer_of_invoice(int db, buf_block* invoice, unique_buf* transaction_out = nullptr) {
  // The invoice doesn't give its customer directly: its transaction link leads to the transaction,
  // whose number field 2 is the name record. A link of 0 skips the read.
  const dma link =
      field::fld_num(invoice, sales_invoice::transaction_link, sales_invoice::invoice_transaction);
  unique_buf transaction(link ? record::rcredf(db, link, transaction_file(db)) : nullptr);
  const dma name = transaction ? field::fld_num(transaction.get(), transaction_name, 1) : 0;
  // A caller that also needs the transaction takes ownership here and saves a second read. It is
  // handed over even when it is null, so the caller has to test it.
  if (transaction_out) *transaction_out = std::move(transaction);
  return name;
}

index_handle po_index(int db) {
  return gbl().file_tables[db].of(file_kind::sales_invoice).index(sales_invoice::po_index);
}

// Turns the list key into typed text: "AB" ended with that key becomes "AB*", which
// `purchase_invoice` then takes as a request for the list. It must run before the test for empty
// input, since the key alone gives "*".
void append_star(PWS& task) {
  if (task.exit_code == enter_exit && task.last_key == list_key) {
    task.exit_code = 1;
    // The bound leaves room for the terminating null; a full buffer simply gets no star.
    std::strncat(task.input_text, "*", sizeof task.input_text - std::strlen(task.input_text) - 1);
  }
}

// The receivable still open on an invoice: its receivable entry less what was paid.
int64_t open_balance(buf_block* invoice, buf_block* transaction) {
  // The invoice stores the position of its receivable entry as text, counted from 1, and that
  // position picks the amount in the transaction. Position 3 with an amount of 50000 and 20000
  // paid leaves 30000. Without a position the receivable counts as 0.
  const int entry = static_cast<int>(
      basecore::text_to_int64(field::fld_text(invoice, sales_invoice::receivable_line, 1)));
  const int64_t receivable =
      entry > 0 ? basecore::text_to_int64(field::fld_text(transaction, transaction_amount, entry))
                : 0;
  return receivable - field::fld_num(invoice, sales_invoice::paid_amount.field,
                                     sales_invoice::paid_amount.width);
}

struct unpaid_row {
  std::string date, number, description, balance;
  dma address;
};

// The unpaid invoices of the customer, from the purchase order typed on.
std::vector<unpaid_row> unpaid_invoices(int db, std::string_view from, dma customer) {
  std::vector<unpaid_row> rows;
  const index_handle index = po_index(db);
  if (!index) return rows;
  const int file = invoice_file(db);
  index_key key{};
  // Byte 0 of the key is the kind, left at 0 here, and the number follows from byte 1. The rest
  // stays zero, so an empty text starts at the lowest key of this kind.
  std::memcpy(key.data() + 1, from.data(), std::min(from.size(), po_key_length));
  // The typed number only sets the starting point. The walk goes on to the end of the index and
  // reads each invoice, because the key doesn't hold the customer.
  for (dma address = record::ixbest(db, index, key); address;
       address = record::ixstep(db, index, key, 1)) {
    const unique_buf invoice(record::rcredf(db, address, file));
    if (!invoice) continue;
    unique_buf transaction(nullptr);
    if (customer_of_invoice(db, invoice.get(), &transaction) != customer || !transaction) continue;
    const int64_t balance = open_balance(invoice.get(), transaction.get());
    // Only an exact 0 counts as paid; an overpaid invoice has a negative balance and is still
    // listed.
    if (balance == 0) continue;
    const uint16_t day = static_cast<uint16_t>(
        field::fld_num(invoice.get(), sales_invoice::od_date.field, sales_invoice::od_date.width));
    const std::string digits = text::date_to_digits8(day);
    // Drops the fifth and sixth of eight digits to save width: 12345678 becomes 123478. A text of
    // another length, such as an empty one, is kept as it is.
    rows.push_back({digits.size() == 8 ? digits.substr(0, 4) + digits.substr(6) : digits,
                    field::fld_text(invoice.get(), sales_invoice::number, 1),
                    field::fld_text(invoice.get(), sales_invoice::description, 1).substr(0, 40),
                    text::text_unscale(balance, 2), address});
  }
  return rows;
}

// The list of the rows; the address of the one chosen, 0 for none.
dma choose_unpaid(PWS& task, const std::vector<unpaid_row>& rows) {
  pick_list_definition& list = dbselect::pick_list_of(task);
  clear_pick_list(list);
  static constexpr const char* titles[] = {"Date", "Invoice", "Description", "Balance"};
  list.pick_columns = 4;
  for (size_t column = 0; column < 4; ++column) {
    list.pick_titles[column] = titles[column];
    list.pick_formats[column] = pick_text_column;
  }
  list.pick_rows = pick_standard_rows;
  dbselect::list_begin(list);
  for (const unpaid_row& row : rows) {
    // These pointers borrow from `rows`, which therefore has to stay unchanged until the list has
    // been closed.
    list.pick_texts[0] = row.date.c_str();
    list.pick_texts[1] = row.number.c_str();
    list.pick_texts[2] = row.description.c_str();
    list.pick_texts[3] = row.balance.c_str();
    list.pick_value = row.address;
    dbselect::list_post(list);
  }
  // The row texts and value are cleared before the closing post, so that it carries nothing over
  // from the last row. The choice is read from the same structure after that post.
  list.pick_texts.fill(nullptr);
  list.pick_value = 0;
  list.pick_flags |= pick_closing;
  dbselect::list_post(list);
  return (list.pick_state & pick_chosen) ? list.pick_value : 0;
}

// Expects an address that the caller has already found. The old record is released and its pointer
// nulled first, so `load_invoice`, which also frees it, finds nothing to free again. Change mode
// is switched off, so the found invoice is loaded for viewing only.
void show_found(PWS& task, work_block& block, dma address) {
  sales::document_state& document = block.document;
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = address;
  document.change_mode = 0;
  clear_flag(task, data_changed);
  load_invoice(task, task.dataset);
}

}  // namespace

// Every refusal clears the link, so a link from an earlier entry can't remain behind a rejected
// number. The link is set only at the end, once the invoice has been read and its customer agrees.
void credit_invoice() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int db = task.dataset;
  if (!task.input_text[0]) {
    put_slot_link(*block, to, 0);
    return;
  }
  const std::string typed(text::text_trim(task.input_text));
  index_key key{};
  std::memcpy(key.data(), typed.data(), std::min(typed.size(), number_key_length));
  const index_handle index = number_index(db);
  const dma address = index ? record::ixexac(db, index, key) : 0;
  const unique_buf invoice(address ? record::rcredf(db, address, invoice_file(db)) : nullptr);
  if (!invoice) {
    error::msg_show(build_flags(not_found_flags), "Invoice not found");
    put_slot_link(*block, to, 0);
    return;
  }
  const dma customer = customer_of_invoice(db, invoice.get());
  // The test for 0 is needed because an empty name prompt also gives 0, and two missing customers
  // would otherwise count as equal.
  if (!customer || customer != field::fld_num(0, prompt_of(*block, nm), 1)) {
    error::msg_show(build_flags(other_customer_flags), "Invoice doesn't belong to customer");
    put_slot_link(*block, to, 0);
    return;
  }
  const uint16_t status = static_cast<uint16_t>(
      field::fld_num(invoice.get(), sales_invoice::status.field, sales_invoice::status.width));
  // `status` is that of the invoice being credited. If that one is itself a credit memo, the
  // current invoice keeps its own status and terms.
  if (!(status & sales_invoice::status_bit::credit_memo)) {
    put_status_bits(*block, status_bits(*block) | sales_invoice::status_bit::credit_memo);
    // The mark makes the change of terms happen once. The flags are set before `parse_terms` runs
    // in its `from_flags` mode, and the resulting text goes back to the prompt so that screen and
    // terms block agree.
    if (!block->credit_memo_mark) {
      acctutil::terms_block& terms = block->document.terms_block;
      terms.flags =
          (terms.flags | acctutil::terms_flag::credit_memo) & ~acctutil::terms_flag::debit_memo;
      block->credit_memo_mark = 1;
      block->debit_memo_mark = 0;
      acctutil::parse_terms(acctutil::terms_mode::from_flags, slot_text(*block, tr), terms);
      put_slot(*block, tr, terms.text);
    }
  }
  put_slot_link(*block, to, address);
}

void purchase_invoice() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int db = task.dataset;
  append_star(task);
  if (!task.input_text[0]) return;
  std::string typed = task.input_text;

  if (typed.find('*') != std::string::npos) {
    const dma customer = field::fld_num(0, prompt_of(*block, nm), 1);
    if (!customer) {
      error::msg_show(build_flags(no_customer_flags), "Customer must be specified");
      set_flag(task, goto_prompt);
      return;
    }
    // A star counts anywhere in the text, and all of them are removed before the search: "12*4"
    // starts the list at "124".
    std::erase(typed, '*');
    const std::vector<unpaid_row> rows =
        unpaid_invoices(db, std::string_view(typed).substr(0, po_key_length), customer);
    if (rows.empty()) {
      error::msg_show(no_unpaid_flags, "No unpaid orders");
      set_flag(task, goto_prompt);
      return;
    }
    const dma chosen = choose_unpaid(task, rows);
    if (!chosen) {
      set_flag(task, goto_prompt);
      return;
    }
    show_found(task, *block, chosen);
    return;
  }

  const index_handle index = po_index(db);
  if (!index) return;
  dma address = 0;
  // The same number can be filed under either of two kinds, so each is tried in turn and the first
  // exact match wins.
  for (const uint8_t kind : {uint8_t{0}, po_second_kind}) {
    index_key key{};
    key[0] = kind;
    std::memcpy(key.data() + 1, typed.data(), std::min(typed.size(), po_key_length));
    const index_key wanted = key;
    address = record::ixbest(db, index, key);
    // `ixbest` may settle on a neighbouring key and leaves the key it found in `key`, hence the
    // comparison with a copy over the kind and all 20 number bytes. A typed "A1" doesn't match a
    // stored "A10", because the third byte is zero in one and '0' in the other.
    if (address && std::equal(key.begin(), key.begin() + 1 + po_key_length, wanted.begin())) break;
    address = 0;
  }
  // Finding the invoice already loaded is no second use of the number, so nothing is asked.
  if (!address || address == block->document.loaded_address) return;
  if (!error::msg_ask(used_po_flags, "Customer PO number has been used.\376Examine it.", 0, 0))
    return;
  show_found(task, *block, address);
}

}  // namespace invoicing
