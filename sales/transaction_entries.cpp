/*
 * Follows the links from a stored document to its ledger transactions. An entry number read from
 * one of the document's texts picks the entry whose amount and account are then read, and 0 passes
 * through these readers as "no entry", so they can be chained without checks. Undoing a void
 * unposts the void transactions first and deletes the document's own transaction only once that
 * has succeeded.
 */
#include "sales/transaction_entries.h"

#include <utility>

#include "common/gbl.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "record/records.h"
#include "sales/document.h"

namespace sales {

namespace tx_field = journal::transaction_field;

int entry_number(buf_block* document, int field, int line) {
  if (!document) return 0;
  const int64_t entry = text::text_to_long(field::fld_text(document, field, line));
  // The upper limit is tested before the cast, so a huge number gives 0 and not a narrowed, wrong
  // entry.
  return entry > 0 && entry <= static_cast<int64_t>(journal::max_entries) ? static_cast<int>(entry)
                                                                          : 0;
}

int64_t entry_amount(buf_block* transaction, int entry) {
  if (!transaction || entry <= 0) return 0;
  return basecore::text_to_int64(field::fld_text(transaction, tx_field::amounts, entry));
}

account_value entry_account(buf_block* transaction, int entry) {
  account_value value{};
  if (!transaction || entry <= 0) return value;
  value.main = field::fld_num(transaction, tx_field::accounts, entry);
  for (size_t level = 0; level < account_levels; ++level) {
    value.levels[level] =
        field::fld_num(transaction, tx_field::first_level + static_cast<int>(level), entry);
  }
  value.job = field::fld_num(transaction, tx_field::job_links, entry);
  return value;
}

bool unpost_linked_transactions(int db, buf_block* document, int links, int first) {
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  for (int occurrence = first; occurrence <= field::fld_count_num(document, links); ++occurrence) {
    const int64_t link = field::fld_num(document, links, occurrence);
    // A link of 0 is a gap in the list, not its end.
    if (!link) continue;
    buf_block* const transaction = record::rcredlf(db, link, transactions);
    // The first failure ends the walk; transactions of earlier occurrences have already been
    // unposted by then.
    if (!transaction || !journal::unpost_transaction(db, transaction)) return false;
  }
  return true;
}

std::string take_back_void(int db, document_state& document, int links, int first_void) {
  if (!unpost_linked_transactions(db, document.loaded_record, links, first_void)) {
    return "its void transaction could not be taken back";
  }
  if (document.tx_record) {
    if (!journal::delete_transaction(db, document.tx_record, 0)) {
      return "its transaction could not be deleted";
    }
    // The state's pointer is emptied as the block is freed, so the state does not keep a dangling
    // record.
    basecore::buf_free(std::exchange(document.tx_record, nullptr));
  }
  return {};
}

}  // namespace sales
