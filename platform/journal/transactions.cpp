/*
 * Files ledger transactions and carries their amounts into account, customer and vendor balances.
 * A posting is checked as a whole first, then the record is written, and then `post_all` changes
 * the balances entry by entry. Taking a transaction back reads the entries from its record and
 * runs the same path with the sign turned, while voiding files a second transaction with opposite
 * amounts. Balances are changed by reading a record with its lock, adding and writing it, so the
 * steps rely on a group of writes to succeed or fail together.
 */
#include "platform/journal/transactions.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace journal {
namespace {

namespace tx = transaction_field;
namespace posted = posted_field;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// The result is false in all cases, so that a caller can show the message and fail in one
// statement.
bool refuse(std::string_view why) {
  error::msg_show(msg_flags::refusal, why);
  return false;
}

// The entries up to their end; false, after a message, when they have none within the bound, do
// not sum to 0, or carry an amount without an account or an account that can't be read.
bool check_entries(int db, const transaction_entry* entries, size_t& count) {
  // The bound is tested before the entry is read, so a list without an end is not followed past
  // `max_entries`. The end counts towards the bound, which leaves room for 4095 real entries.
  count = 0;
  while (entries && count < max_entries && entries[count].account != end_of_entries) ++count;
  if (!entries || count == max_entries) {
    return refuse(text::join("A transaction must end within ", max_entries, " entries"));
  }
  const int ledger = file_of(db, file_kind::ledger);
  int64_t sum = 0;
  for (size_t e = 0; e < count; ++e) {
    const transaction_entry& entry = entries[e];
    // An entry with neither account nor amount is a blank and is passed over; `post_amount` skips
    // it too.
    if (entry.account == 0) {
      if (entry.amount != 0) {
        return refuse(text::join("Entry ", e + 1, " of a transaction has an amount of ",
                                 entry.amount, " and no account"));
      }
      continue;
    }
    // Amounts that overflow are refused, since a wrapped sum could come out as 0 and pass for
    // balanced.
    if (__builtin_add_overflow(sum, entry.amount, &sum)) {
      return refuse("The entries of a transaction are too large to add up");
    }
    // The read serves only to prove that the account exists in the ledger file, before anything is
    // written.
    const unique_buf account(record::rcredf(db, entry.account, ledger));
    if (!account) {
      return refuse(text::join("Account ", entry.account, " of entry ", e + 1,
                               " of a transaction can't be read"));
    }
  }
  if (sum != 0) {
    return refuse(text::join("The entries of a transaction sum to ", sum, " and not to 0"));
  }
  return true;
}

// Adds the amount to a balance of a record read with its lock, and writes it.
bool add_to_balances(int db, buf_block* locked, int64_t amount, bool both) {
  if (!locked) return false;
  // From here the buffer belongs to this function and is freed on each return, so a caller must
  // not use it afterwards.
  const unique_buf held(locked);
  const int64_t balance = field::fld_num(locked, posted::balance, posted::balance_width) + amount;
  field::fld_put_num(locked, posted::balance, posted::balance_width, balance);
  if (both) {
    const int64_t period =
        field::fld_num(locked, posted::period_balance, posted::balance_width) + amount;
    field::fld_put_num(locked, posted::period_balance, posted::balance_width, period);
  }
  return record::rcwrt(db, locked) != 0;
}

// A payable entry into the balance of the vendor behind the name: a credit is owed.
bool post_to_vendor(int db, int64_t amount, int64_t name_link) {
  const unique_buf name(record::rcredf(db, name_link, file_of(db, file_kind::name)));
  const int64_t vendor = name ? field::fld_num(name.get(), posted::vendor_link, 1) : 0;
  if (vendor == 0) return true;  // a name that is no vendor keeps no balance
  buf_block* const locked = record::rcredlf(db, vendor, file_of(db, file_kind::vendor));
  if (!locked) return refuse(text::join("Vendor ", vendor, " can't be posted to"));
  const unique_buf held(locked);
  const int64_t owed = field::fld_num(locked, posted::vendor_balance, posted::balance_width);
  // Ledger amounts count debits as positive, but this balance is what is owed: a credit of -500 on
  // an owed 2000 gives 2500, and taking it back with +500 gives 2000 again.
  field::fld_put_num(locked, posted::vendor_balance, posted::balance_width, owed - amount);
  return record::rcwrt(db, locked) != 0;
}

// One entry's amount into its account and, on a receivable account, into the customer's balance, on a payable one into the vendor's.
bool post_amount(int db, int64_t account, int64_t amount, int64_t name_link) {
  if (account == 0 || amount == 0) return true;
  buf_block* const locked = record::rcredlf(db, account, file_of(db, file_kind::ledger));
  if (!locked) return refuse(text::join("Account ", account, " can't be posted to"));
  // The flags must be read now, because `add_to_balances` frees the buffer.
  const auto flags =
      static_cast<uint32_t>(field::fld_num(locked, posted::gl_flags, posted::gl_flags_width));
  if (!add_to_balances(db, locked, amount, true)) return false;
  // Payable is tested first, so an account with both flags posts to the vendor and not to the
  // customer.
  if ((flags & posted::payable) && name_link != 0) return post_to_vendor(db, amount, name_link);
  if (!(flags & posted::receivable) || name_link == 0) return true;
  const unique_buf name(record::rcredf(db, name_link, file_of(db, file_kind::name)));
  const int64_t customer = name ? field::fld_num(name.get(), posted::customer_link, 1) : 0;
  if (customer == 0) return true;  // a name that is no customer keeps no balance
  buf_block* const held = record::rcredlf(db, customer, file_of(db, file_kind::customer));
  if (!held) return refuse(text::join("Customer ", customer, " can't be posted to"));
  // The customer's balance lies at the same header field as an account's, which lets the function
  // serve both. With `both` false, header field -8 of the customer stays untouched.
  return add_to_balances(db, held, amount, false);
}

// A `sign` of 1 posts and -1 takes back. It stops at the first failure and does not itself reverse
// the entries before it.
bool post_all(int db, const transaction_entry* entries, size_t count, int64_t name_link, int sign) {
  for (size_t e = 0; e < count; ++e) {
    if (!post_amount(db, entries[e].account, sign * entries[e].amount, name_link)) return false;
  }
  return true;
}

void put_entries(buf_block* record, const transaction_entry* entries, size_t count) {
  for (size_t e = 0; e < count; ++e) {
    const int occurrence = static_cast<int>(e + 1);
    const transaction_entry& entry = entries[e];
    // Amounts are stored as decimal text, so -100.00 is filed as "-10000"; `entries_of` turns them
    // back into numbers.
    field::fld_put(record, tx::amounts, occurrence, text::join(entry.amount));
    field::fld_put_num(record, tx::accounts, occurrence, entry.account);
    for (int level = 0; level < 4; ++level) {
      field::fld_put_num(record, tx::first_level + level, occurrence, entry.levels[level]);
    }
    field::fld_put_num(record, tx::job_links, occurrence, entry.job);
  }
}

}  // namespace

size_t entries_of(buf_block* transaction, transaction_entry* entries, size_t room) {
  size_t count = 0;
  // One place is kept for the end entry: a `room` of 3 holds at most two entries. The accounts
  // field decides where the list stops, and an account stored as 0 still counts as an entry.
  while (count + 1 < room) {
    const int occurrence = static_cast<int>(count + 1);
    const std::optional<int64_t> account =
        field::fld_num_end(transaction, tx::accounts, occurrence);
    if (!account) break;
    transaction_entry& entry = entries[count++];
    entry.account = *account;
    entry.amount = basecore::text_to_int64(field::fld_text(transaction, tx::amounts, occurrence));
    for (int level = 0; level < 4; ++level) {
      entry.levels[level] = field::fld_num(transaction, tx::first_level + level, occurrence);
    }
    entry.job = field::fld_num(transaction, tx::job_links, occurrence);
  }
  if (room > 0) entries[count] = {0, end_of_entries, {}, 0};
  return count;
}

int64_t post_transaction(int db, int file, const transaction_block& block) {
  // Taken over before the checks, so that the caller's buffer is freed even when the posting is
  // refused.
  const unique_buf previous(block.previous);
  size_t count = 0;
  if (!check_entries(db, block.entries, count)) return 0;
  const unique_buf filed(record::rcalc(db, file));
  if (!filed) return 0;
  field::fld_put_num(filed.get(), tx::date, tx::header_width, block.date);
  field::fld_put_num(filed.get(), tx::source_kind, tx::header_width, block.source_kind);
  field::fld_put_num(filed.get(), tx::document_link, 1, block.document_link);
  field::fld_put_num(filed.get(), tx::name_link, 1, block.name_link);
  put_entries(filed.get(), block.entries, count);
  // The record goes first and its balances after it; an address of 0 means that the write failed
  // and no balance has been touched.
  const int64_t address = record::rcwrt(db, filed.get());
  if (address == 0) return 0;
  return post_all(db, block.entries, count, block.name_link, 1) ? address : 0;
}

bool delete_transaction(int db, buf_block* transaction, int) {
  if (!transaction) return false;
  // Room for `max_entries` entries and the end, more than a transaction filed here can hold.
  std::vector<transaction_entry> entries(max_entries + 1);
  const size_t count = entries_of(transaction, entries.data(), entries.size());
  const int64_t name_link = field::fld_num(transaction, tx::name_link, 1);
  if (!post_all(db, entries.data(), count, name_link, -1)) return false;
  // The stored record is read anew with its lock for deletion, so the buffer passed in remains the
  // caller's.
  buf_block* const stored = record::rcredl(db, ml_dma_of(transaction));
  return stored && record::rcdel(db, stored);
}

bool unpost_transaction(int db, buf_block* transaction) {
  const unique_buf owned(transaction);
  return delete_transaction(db, transaction, 0);
}

int64_t void_transaction(int db, buf_block* transaction) {
  if (!transaction) return 0;
  std::vector<transaction_entry> entries(max_entries + 1);
  const size_t count = entries_of(transaction, entries.data(), entries.size());
  // Only the amounts change sign; accounts, levels and jobs stay, so each entry cancels its
  // original in the same place.
  for (size_t e = 0; e < count; ++e) entries[e].amount = -entries[e].amount;

  const auto state = field::fld_num(transaction, tx::state, tx::header_width);
  // The bit is added to the state, which keeps any others that are set.
  field::fld_put_num(transaction, tx::state, tx::header_width, state | tx::voided);
  if (record::rcwrt(db, transaction) == 0) return 0;

  const transaction_block turned{
      field::fld_num(transaction, tx::name_link, 1),
      field::fld_num(transaction, tx::document_link, 1),
      0,
      acctutil::today(),
      static_cast<uint16_t>(field::fld_num(transaction, tx::source_kind, tx::header_width)),
      entries.data(),
      nullptr};
  const int64_t address = post_transaction(db, file_number_of(transaction), turned);
  if (address == 0) return 0;
  buf_block* const filed = record::rcredl(db, address);
  if (!filed) return 0;
  // A `transaction_block` has no place for the state, so the new transaction is read back and
  // marked after it has been filed.
  field::fld_put_num(filed, tx::state, tx::header_width, tx::voided);
  return record::rcwrtd(db, filed) != 0 ? address : 0;
}

}  // namespace journal
