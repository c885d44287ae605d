#include "sales/transaction_entries.h"

#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"

namespace sales {

namespace tx_field = journal::transaction_field;

int entry_number(buf_block* document, int field, int line) {
  if (!document) return 0;
  const int64_t entry = text::text_to_long(field::fld_text(document, field, line));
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

}  // namespace sales
