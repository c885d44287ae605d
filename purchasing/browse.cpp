// `next`, `previous` and `group` over the stored purchase invoices: the control-number index, or
// the vendor's-invoice index for a typed vendor's invoice number, stepped through the search keys,
// or every match listed for the clerk's choice; and `zk_mmd`, the same walk for other programs.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "purchasing/purchasing.h"
#include "purchasing/records.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_browse.h"
#include "sales/document_flags.h"
#include "sales/transaction_entries.h"
#include "screen/prompt/prompt_api.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace recs = purchasing_records;
namespace tx_field = journal::transaction_field;

constexpr uint32_t abandon_flags = 0x100400;
constexpr uint16_t never_listed = pi::status_bit::memo | pi::status_bit::specialised;
constexpr std::string_view amount_picture = "########^##";
constexpr std::string_view void_amount = "  **VOID.**";

// Lives on the stack of browse_purchases and reaches the callbacks as a void pointer, so it is
// valid only while browse_documents runs.
struct browse_context {
  work_block* block;
  int db;
  // Zero turns the filter off, which also happens when the filter is on but the screen holds no
  // vendor link.
  dma vendor;        // with the vendor filter: the screen's vendor
  char bound[key_text_size];  // kinds 1 and 2: the typed key, which bounds the walk
  // Zero means no bound, and past_bound then never ends the walk.
  size_t bound_length;
};

// Gives an empty pointer when the invoice has no link or the dataset has no transaction file;
// callers must test for that.
unique_buf transaction_of(int db, buf_block* invoice) {
  const dma link = field::fld_num(invoice, pi::transaction_link, pi::filing_transaction);
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  return unique_buf(link && transactions ? record::rcredf(db, link, transactions) : nullptr);
}

// The tests run from cheap to dear: the status bits are in the record at hand, while the vendor
// needs a read of the transaction. With the vendor filter on, an invoice without a transaction is
// refused, as its vendor cannot be known.
bool accepts_invoice(void* raw, buf_block* invoice) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  if (status_of(invoice) & never_listed) return false;
  if (context.vendor) {
    const unique_buf transaction = transaction_of(context.db, invoice);
    if (!transaction || field::fld_num(transaction.get(), tx_field::name_link, 1) != context.vendor)
      return false;
  }
  return passes_search(*context.block, context.db, invoice);
}

// Compares only the typed length, so the typed text works as a prefix: "12" keeps the walk on "12"
// and "120" and ends it at "13".
bool past_bound(void* raw, const index_key& key) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  return context.bound_length &&
         std::memcmp(key.data(), context.bound, context.bound_length) != 0;
}


std::string amount_text(int64_t hundredths) {
  std::string formatted;
  pictures::picture_format(amount_picture, std::to_string(hundredths), formatted);
  return formatted;
}

// The five texts must keep the order of the columns in control_columns and invoice_columns, which
// are matched to them by position.
std::vector<std::string> invoice_row(void* raw, buf_block* invoice) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const int db = context.db;
  // May be empty; the row is still listed, with date 0 and no name.
  const unique_buf transaction = transaction_of(db, invoice);
  buf_block* const tx = transaction.get();
  const dma vendor = tx ? field::fld_num(tx, tx_field::name_link, 1) : 0;
  const unique_buf name(vendor ? record::rcred(db, vendor) : nullptr);
  const bool voided = tx && (field::fld_num(tx, tx_field::state, tx_field::header_width) &
                             tx_field::voided);
  const int64_t payable =
      sales::entry_amount(tx, sales::entry_number(invoice, pi::payable_line));
  // The second text follows the key kind, by the same test that picks the column headings in
  // browse_purchases; change both together, or the numbers stand under the wrong heading.
  return {sales::list_date(tx ? field::fld_num(tx, tx_field::date, tx_field::header_width) : 0),
          field::fld_text(invoice, context.block->search_key_kind == 1 ? pi::number
                                                                       : pi::vendor_invoice,
                          1),
          name ? field::fld_text(name.get(), recs::name::name_text, 1) : std::string(),
          field::fld_text(invoice, pi::description, 1),
          voided ? std::string(void_amount) : amount_text(-payable)};
}

constexpr sales::pick_column control_columns[] = {
    {"Date", 60, sales::date_column},     {"Control", 90, sales::text_column},
    {"Name", 160, sales::text_column},    {"Description", 240, sales::text_column},
    {"Amount", 90, sales::amount_column},
};
constexpr sales::pick_column invoice_columns[] = {
    {"Date", 60, sales::date_column},     {"Invoice", 90, sales::text_column},
    {"Name", 160, sales::text_column},    {"Description", 240, sales::text_column},
    {"Amount", 90, sales::amount_column},
};

// Nothing more that way: the message, and a new invoice on the screen whose keys stay.
void reached_end(PWS& task, work_block& block, char direction) {
  error::msg_show(msg_flags::refusal, direction == 'P' ? "At beginning of file - no more matches"
                                                       : "At end of file - no more matches");
  // Set before clear_document runs, as that call has to find it to leave the search keys on the
  // screen.
  set_flag(task, sales::keep_search);
  sales::clear_document(task, &block, purchase_module());
  // With the key empty, a following step back can start from the number of the new invoice.
  block.document.search_key.fill(0);
}

// Text longer than the index's key length is cut, and shorter text is padded with zeros.
void key_from_text(index_key& key, std::string_view text) {
  key.fill(0);
  std::memcpy(key.data(), text.data(), std::min(text.size(), pi::key_length));
}

bool key_is_empty(const index_key& key) {
  return std::all_of(key.begin(), key.end(), [](uint8_t byte) { return byte == 0; });
}

// The work block whose search `zk_mmd` follows: the task's own, else the nearest opener's.
work_block* stepper_block() {
  for (PWS* task = find_pws(); task; task = task->pws_parent.load()) {
    if (work_block* const block = block_of(*task)) return block;
  }
  return nullptr;
}

}  // namespace

// Puts the neighbouring or chosen invoice on the screen. It first settles unfiled changes, then
// builds the start key and the bound, lets browse_documents walk the index with the callbacks
// above, and finally loads the result or clears the screen. The direction is N, P or G.
void browse_purchases(PWS& task, char direction) {
  work_block* const found = block_of(task);
  record_call(std::string("browse_purchases ") + direction + " " +
              std::to_string(found ? found->search_key_kind : 0));
  if (!found) return;
  work_block& block = *found;
  const int db = task.dataset;
  sales::document_state& document = block.document;
  if (document.change_mode || document.dirty_flag) {
    // Declining leaves the invoice, its changes and its locks as they are.
    if (!error::msg_ask(abandon_flags, "Abandon your changes", 0, 0)) return;
    // The changes go, and with them the locks that the first change took, which go with the
    // buffers.
    basecore::buf_free(std::exchange(document.tx_record, nullptr));
    document.dirty_flag = 0;
    document.change_mode = 0;
  }
  put_text(block, mode_label, "Searching...");
  if (has_prompt(block, mode_label)) {
    screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(block, mode_label));
  }
  // Only the buffer goes; loaded_address stays, because the start key below is built from it.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));

  browse_context context{&block, db, block.vendor_filter ? link_at(block, nm) : 0, {}, 0};
  index_handle index = number_index(db);
  if (block.search_key_kind == 1 || block.search_key_kind == 2) {
    const char* const typed = block.search_key_kind == 1 ? block.number_key : block.vendor_invoice_key;
    if (block.search_key_kind == 2) index = vendor_invoice_index(db);
    // The length is capped at the buffer size, so a key that fills the buffer needs no terminator.
    const std::string_view text(typed, strnlen(typed, key_text_size));
    // The typed text both starts and bounds the walk. Its zero padding places it at or before
    // every key that begins with it.
    key_from_text(document.search_key, text);
    context.bound_length = std::min(text.size(), pi::key_length);
    std::memcpy(context.bound, text.data(), context.bound_length);
  } else if (direction != 'G' && document.search_state.key_count == 0 &&
             (document.loaded_address || (direction == 'P' && key_is_empty(document.search_key)))) {
    // The walk starts beside the invoice shown, or before the number of a new one: its number,
    // and after it the shown invoice's address (stepping on) or 1 (stepping back).
    const std::string shown(text::text_trim(text_at(block, zk)));
    sales::key_before(document.search_key, shown, pi::key_length, pi::key_length);
    if (direction != 'P' && document.loaded_address && !shown.empty()) {
      const int64_t address = document.loaded_address;
      // The address sits right behind the number's pi::key_length bytes, so invoices that share a
      // number still have distinct positions and the walk can go on from exactly the one shown.
      std::memcpy(document.search_key.data() + pi::key_length, &address, sizeof address);
    }
  }
  const bool by_control = block.search_key_kind == 1;
  // Filled by position, so the order here must follow the fields of browse_rules.
  const sales::browse_rules rules{db,
                                  index,
                                  invoice_file(db),
                                  pi::key_length,
                                  nullptr,
                                  accepts_invoice,
                                  invoice_row,
                                  by_control ? std::span(control_columns)
                                             : std::span(invoice_columns),
                                  &context,
                                  past_bound};
  const sales::browse_result result =
      sales::browse_documents(task, direction, document.search_key, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    // load_purchase is given only the task, so the address has to be in the block before the call.
    document.loaded_address = result.address;
    document.change_mode = 0;
    clear_flag(task, data_changed);
    load_purchase(task);
    task.cur_line = 1;
    return;
  }
  // Every outcome other than found or chosen ends here, with the screen cleared for a new invoice.
  reached_end(task, block, direction);
}

}  // namespace purchasing

// The position is kept in the stepper of the block found, so repeated calls continue one walk
// until restart is nonzero. Without a block on the task or its openers the result is null.
buf_block* zk_mmd(uint16_t db, uint16_t restart) {
  purchasing::work_block* const block = purchasing::stepper_block();
  if (!block) return nullptr;
  // A lambda that captures nothing, so it finds the block again for each candidate. It applies
  // only the search keys; the status bits and vendor filter of accepts_invoice play no part.
  static constexpr auto accepts = [](buf_block* candidate, int db) {
    purchasing::work_block* const own = purchasing::stepper_block();
    return own && purchasing::passes_search(*own, db, candidate);
  };
  return sales::step_documents(db, purchasing::number_index(db), purchasing::invoice_file(db),
                               block->document.stepper, restart != 0, accepts);
}
