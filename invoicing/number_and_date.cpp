// The invoice number (ZB) and the date (DT) of the header.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"

namespace invoicing {
namespace {

constexpr size_t typed_limit = 29;
constexpr size_t number_key_length = 20;
constexpr size_t date_text_limit = 9;
constexpr task_flag number_loaded{&PWS::flag_word_2, 0x10000};
constexpr char other_salesman[] = "This invoice belongs to another\rsalesman. You may not view it.";

// Whether the user may see the invoice at `address`: always without the salesman rule.
bool may_view(const work_block& block, int db, dma address) {
  // With the rule off the invoice is not even read. With it on, an invoice that can't be read is
  // asked about with a salesman link of zero.
  if (!block.lsv_on) return true;
  const unique_buf invoice(record::rcredf(db, address, invoice_file(db)));
  const dma salesman = invoice ? field::fld_num(invoice.get(), sales_invoice::salesman_link, 1) : 0;
  return sales::salesman_may_view(db, salesman, gbl().station.user_name);
}

}  // namespace

// Decides whether the typed number names a stored invoice to load or a new one. An emptied prompt
// only clears the new-number mark.
void invoice() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return;
  if (is_scan(*task)) {
    take_scan(*task, *block);
    return;
  }
  sales::document_state& document = block->document;
  if (!task->input_text[0]) {
    document.typed_new_number = 0;
    return;
  }
  // The entry is cut to 29 characters and then trimmed; of what is left, the first 20 bytes make
  // the key.
  const std::string typed(
      text::text_trim(std::string_view(task->input_text).substr(0, typed_limit)));
  // Zeroed first, so that a short number is not followed by the tail of an earlier, longer key.
  document.search_key.fill(0);
  std::memcpy(document.search_key.data(), typed.data(), std::min(typed.size(), number_key_length));
  index_key wanted{};
  std::memcpy(wanted.data(), typed.data(), std::min(typed.size(), number_key_length));
  const int db = task->dataset;
  const index_handle index = number_index(db);
  const dma found = index ? record::ixbest(db, index, document.search_key) : 0;
  // ixbest can come back with a neighbouring key left in search_key, so the typed key is kept in
  // `wanted` and compared over all 20 bytes. Typing 1001 when the nearest key is 10010 does not
  // load 10010; it falls through to a new number. A dataset without the index ends there too, with
  // `found` at 0.
  const bool same =
      std::equal(wanted.begin(), wanted.begin() + number_key_length, document.search_key.begin());
  if (found && found != document.loaded_address && same) {
    // The salesman rule is asked before anything of the invoice reaches the screen.
    if (!may_view(*block, db, found)) {
      error::msg_show(msg_flags::warning, other_salesman);
      clear();
      return;
    }
    // The old record is freed and its pointer cleared in one step, before load_invoice runs, so
    // the document does not point at freed memory meanwhile.
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.loaded_address = found;
    document.change_mode = 0;
    clear_flag(*task, data_changed);
    load_invoice(*task, db);
    if constexpr (!standard_build) clear_flag(*task, number_loaded);
    return;
  }
  document.typed_new_number = 1;
}

// Returns 0 when there is no work block, for a scan and for a refused date; otherwise the result
// of set_default_date.
int date_entry() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return 0;
  if (is_scan(*task)) {
    take_scan(*task, *block);
    return 0;
  }
  if (!acctutil::check_date(task->input_text)) {
    // The entry stays as typed for the clerk to correct; the invoice keeps its date.
    error::msg_show(msg_flags::internal, text::join("Not a date: ", task->input_text));
    set_flag(*task, goto_prompt);
    return 0;
  }
  // The precision stops the copy after 9 characters and snprintf terminates it within the field.
  std::snprintf(block->doc_date_text, sizeof block->doc_date_text, "%.*s",
                static_cast<int>(date_text_limit), task->input_text);
  return acctutil::set_default_date(block->doc_date_text);
}

// For callers that have no use for date_entry's result.
void date() { date_entry(); }

}  // namespace invoicing
