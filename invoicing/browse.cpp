// `next`, `previous` and `group` over the stored invoices: the number index stepped through the
// search keys, or every match listed for the clerk's choice.
#include <algorithm>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "get/name_lookup.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entries.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_browse.h"
#include "sales/document_flags.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;
namespace tx_field = journal::transaction_field;

// Moves the clerk from one stored invoice to another in invoice_search_list(). Unsaved changes are
// settled first, then sales::browse_documents() does the search with accepts_invoice() as its
// filter and invoice_row() for the listed cells. A hit is loaded through load_invoice(); any other
// outcome ends in reached_end(). The address, the search key and the change marks are shared
// through the work block's document state, so the old invoice has to be given up before the new
// address is set.
constexpr uint32_t abandon_flags = 0x100400;
constexpr uint32_t searching_flags = 0x2000;
constexpr const char* void_amount = "   **VOID.**";

// Reaches both callbacks as a void pointer and lives on the stack of invoice_search_list(), so it
// holds only while browse_documents() runs.
struct browse_context {
  work_block* block;
  int db;
};

// Null when the invoice has no link, the dataset has no transaction file or the record cannot be
// read, so a caller has to test it.
unique_buf transaction_of(int db, buf_block* invoice) {
  const int64_t link = field::fld_num(invoice, inv::transaction_link, inv::invoice_transaction);
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  return unique_buf(link && transactions ? record::rcredf(db, link, transactions) : nullptr);
}

bool accepts_invoice(void* raw, buf_block* invoice) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const uint16_t status =
      static_cast<uint16_t>(field::fld_num(invoice, inv::status.field, inv::status.width));
  if (status & inv::status_bit::memo) return false;
  if (!invoice_key_filter(*context.block, context.db, invoice)) return false;
  // With the salesman rule a clerk sees only the invoices of the salesmen that list the clerk.
  return !context.block->lsv_on ||
         sales::salesman_may_view(context.db, field::fld_num(invoice, inv::salesman_link, 1),
                                  gbl().station.user_name);
}

// The cells stand in the order of invoice_columns. Without a transaction the date is made from day
// 0, the name comes from the invoice itself and the invoice cannot show as voided.
std::vector<std::string> invoice_row(void* raw, buf_block* invoice) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const int db = context.db;
  const unique_buf transaction = transaction_of(db, invoice);
  buf_block* const tx = transaction.get();
  const int64_t customer = tx ? field::fld_num(tx, tx_field::name_link, 1) : 0;
  const unique_buf name(customer ? record::rcred(db, customer) : nullptr);
  const bool voided =
      tx && (field::fld_num(tx, tx_field::state, tx_field::header_width) & tx_field::voided);
  // Both parts count: 2500 in cash and 7500 receivable give 10000, shown as 100.00.
  const int64_t amount =
      amount_at(tx, invoice, inv::cash_line) + amount_at(tx, invoice, inv::receivable_line);
  return {six_digit_date(tx ? field::fld_num(tx, tx_field::date, tx_field::header_width) : 0),
          field::fld_text(invoice, inv::number, 1),
          name ? field::fld_text(name.get(), get::name_field::name, 1)
               : field::fld_text(invoice, inv::name_text, 1),
          field::fld_text(invoice, inv::description, 1),
          voided ? std::string(void_amount) : text::text_unscale(amount, 2)};
}

constexpr sales::pick_column invoice_columns[] = {
    {"Date", 60, sales::date_column},     {"Invoice", 90, sales::text_column},
    {"Name", 160, sales::text_column},    {"Description", 240, sales::text_column},
    {"Amount", 90, sales::amount_column},
};

// Nothing more that way: the message, and a new invoice on the screen whose keys stay.
void reached_end(PWS& task, work_block& block, char direction) {
  error::msg_show(msg_flags::refusal, direction == 'P' ? "At beginning of file - no more matches"
                                                       : "At end of file - no more matches");
  // Raised before the screen is cleared, so that it is already up when clear_document() runs.
  set_flag(task, sales::keep_search);
  sales::clear_document(task, &block, invoice_module());
  block.document.search_key.fill(0);
}

}  // namespace

std::string six_digit_date(int64_t day) { return sales::list_date(day); }

void invoice_search_list(PWS& task, int db, char direction) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  if (document.change_mode || document.dirty_flag) {
    if (!error::msg_ask(abandon_flags, "Abandon your changes", 0, 0)) return;
    // The changes go, and with them the lock that the first change took: once.
    if (document.change_mode && document.loaded_address) {
      // The lock belongs to the old address, so it is released before a hit overwrites
      // loaded_address.
      record::rcdunlok(db, document.loaded_address);
    }
    document.dirty_flag = 0;
    document.change_mode = 0;
  }
  // The pointer is set to null as the record is freed, so later code that tests loaded_record does
  // not find freed memory.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  put_slot(block, mode_label, "Searching...");
  show_slot(task, block, mode_label, searching_flags);

  const bool no_keys = document.search_state.key_count == 0;
  // Going back without search keys starts from the invoice number on the screen. With an empty
  // number, or in another direction, the search key stays as it was.
  if (direction == 'P' && no_keys) {
    const std::string shown(text::text_trim(slot_text(block, zb)));
    if (!shown.empty()) {
      sales::key_before(document.search_key, text::text_upper(shown), inv::number_key_length,
                        inv::number_key_length);
    }
  }
  browse_context context{&block, db};
  const sales::browse_rules rules{
      db,      number_index(db), invoice_file(db), inv::number_key_length,
      nullptr, accepts_invoice,  invoice_row,      invoice_columns,
      &context};
  const sales::browse_result result =
      sales::browse_documents(task, direction, document.search_key, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    // load_invoice() gets no address as an argument, so it has to be in the document state first.
    // The change marks go before the load, so the invoice starts out as unchanged.
    document.loaded_address = result.address;
    document.change_mode = 0;
    clear_flag(task, data_changed);
    load_invoice(task, db);
    return;
  }
  reached_end(task, block, direction);
}

}  // namespace invoicing
