// `dbtool books`: whether the ledger of a database adds up, and the entries of one document.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/general_journal_record.h"
#include "platform/basecore/int64.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "tools/dbtool/commands.h"

namespace dbtool {
namespace {

// The fields the ledger's records keep (common/sales_invoice_record.h and the journal).
constexpr int entry_amounts = 1, entry_accounts = 3, entry_first_level = 4;
// Fields of a transaction: the document it was posted from, and the name record it was posted to.
constexpr int document_link = 1, name_link = 2;
constexpr int transaction_links = 1;
// A negative number is a place in the record's header; fld_num then takes a width in bytes where a
// field takes an occurrence.
constexpr int balance = -16, balance_width = 8;
constexpr int gl_flags = -20, gl_flags_width = 4;
constexpr uint32_t receivable = 0x200;
constexpr int customer_link = 1;  // of a name record
constexpr int source_kind = -4, invoice_kind = 4;
constexpr int account_number = 1;
constexpr int levels = 4;
constexpr int first_marker = 11, last_marker = 16;
// A purchase invoice names its entries in texts 6 (per line), 7 (freight) and 8 (payable).
constexpr int first_purchase_marker = 6, last_purchase_marker = 8;

// A number of 0 means that the database has no such file; for_each_record then visits nothing.
struct files {
  int transactions = 0, ledger = 0, invoices = 0, names = 0, customers = 0;
};

// A database without some of these files has none of their records: the notes of the look-up
// for a definition that is not there are dropped.
files files_of(int db) {
  const files found{record::dadfil(db, "TRANSACTION"), record::dadfil(db, "GL"),
                    record::dadfil(db, "ZB"), record::dadfil(db, "NAME"),
                    record::dadfil(db, "CUSTOMER")};
  error::take_transcript();
  return found;
}

// Follows the file's chain of entries from the first to the last. A record that can't be read is
// passed over without a visit, and the buffer is freed after each visit, so a visitor must not
// keep the pointer. A return inside a visitor ends the visit of that one record, not the walk.
template <typename Visit>
void for_each_record(int db, int file, Visit visit) {
  if (file == 0) return;
  for (dma at = record::mlfirst(db, file); at != 0; at = record::mlget(db, at, 1)) {
    const unique_buf record(record::rcredf(db, at, file));
    if (record) visit(at, record.get());
  }
}

// One posting line of a transaction. Amounts are whole hundredths, so 1250 stands for 12.50.
struct entry {
  int64_t amount = 0;
  int64_t account = 0;
  int64_t centres[levels] = {};
};

// Occurrence e of the amount, account and level fields together make up entry e. The account field
// decides how many there are: the first occurrence without an account ends the list, and amounts
// after it are not read.
std::vector<entry> entries_of(buf_block* transaction) {
  std::vector<entry> found;
  for (int e = 1;; ++e) {
    const std::optional<int64_t> account = field::fld_num_end(transaction, entry_accounts, e);
    if (!account) break;
    entry each{basecore::text_to_int64(field::fld_text(transaction, entry_amounts, e)), *account};
    for (int level = 0; level < levels; ++level) {
      each.centres[level] = field::fld_num(transaction, entry_first_level + level, e);
    }
    found.push_back(each);
  }
  return found;
}

std::string amount_text(int64_t amount) { return text::text_unscale(amount, 2); }

// Serves accounts and centres alike, as both keep their number in field 1. Link 0 gives "-", and a
// record that can't be read gives its address, such as "?812".
std::string number_of(int db, int64_t link) {
  if (link == 0) return "-";
  const unique_buf record(record::rcred(db, link));
  return record ? field::fld_text(record.get(), account_number, 1) : "?" + std::to_string(link);
}

}  // namespace

// Totals the entries by account and by customer in a pass over the transactions, then holds the
// balances kept in the ledger and customer records against those totals. The transactions must
// come first, as the later passes read the maps they fill. Links between invoices and transactions
// are checked from both sides.
bool check_books(int db) {
  const files file = files_of(db);
  int faults = 0;
  const auto fault = [&](const std::string& what) {
    std::printf("fault: %s\n", what.c_str());
    ++faults;
  };
  std::map<int64_t, int64_t> by_account, by_customer;
  std::map<int64_t, int64_t> customer_of_name;
  int transactions = 0;
  for_each_record(db, file.transactions, [&](dma at, buf_block* transaction) {
    ++transactions;
    int64_t sum = 0;
    const int64_t name = field::fld_num(transaction, name_link, 1);
    for (const entry& each : entries_of(transaction)) {
      // The entries of a transaction must cancel out: 100.00 to one account needs -100.00 spread
      // over others.
      sum += each.amount;
      if (each.amount == 0) continue;
      by_account[each.account] += each.amount;
      const unique_buf account(record::rcredf(db, each.account, file.ledger));
      if (!account) {
        fault(text::join("transaction ", at, " posts to account ", each.account,
                         ", which can't be read"));
        continue;
      }
      const auto flags =
          static_cast<uint32_t>(field::fld_num(account.get(), gl_flags, gl_flags_width));
      // Only entries on a receivable account count towards a customer, who is reached through the
      // transaction's name record; a transaction without a name adds to no customer.
      if (!(flags & receivable) || name == 0) continue;
      const unique_buf name_record(record::rcredf(db, name, file.names));
      const int64_t customer =
          name_record ? field::fld_num(name_record.get(), customer_link, 1) : 0;
      if (customer) by_customer[customer] += each.amount;
    }
    if (sum != 0) fault(text::join("transaction ", at, " sums to ", amount_text(sum)));
    // Transactions from other sources than invoices have no invoice to look up, so their visit
    // ends here.
    if (field::fld_num(transaction, source_kind, 2) != invoice_kind) return;
    const int64_t invoice_address = field::fld_num(transaction, document_link, 1);
    const unique_buf invoice(record::rcredf(db, invoice_address, file.invoices));
    bool listed = false;
    // An invoice that can't be read leaves listed false, and so is reported like one that lacks
    // the link.
    for (int k = 1; invoice && k <= field::fld_count_num(invoice.get(), transaction_links); ++k) {
      listed |= field::fld_num(invoice.get(), transaction_links, k) == at;
    }
    if (!listed)
      fault(text::join("transaction ", at, " is not listed by its invoice ", invoice_address));
  });
  for_each_record(db, file.ledger, [&](dma at, buf_block* account) {
    const int64_t kept = field::fld_num(account, balance, balance_width);
    // An account without entries gets a total of 0 from the map, so it must keep a balance of 0.
    if (kept != by_account[at]) {
      fault(text::join("account ", field::fld_text(account, account_number, 1),
                       " has a balance of ", amount_text(kept), ", its entries ",
                       amount_text(by_account[at])));
    }
  });
  for_each_record(db, file.customers, [&](dma at, buf_block* customer) {
    const int64_t kept = field::fld_num(customer, balance, balance_width);
    if (kept != by_customer[at]) {
      fault(text::join("customer ", at, " has a balance of ", amount_text(kept),
                       ", its receivable entries ", amount_text(by_customer[at])));
    }
  });
  int invoices = 0;
  // The other direction of the link check: a transaction that an invoice lists must exist and name
  // that same invoice. Empty links are skipped.
  for_each_record(db, file.invoices, [&](dma at, buf_block* invoice) {
    ++invoices;
    for (int k = 1; k <= field::fld_count_num(invoice, transaction_links); ++k) {
      const int64_t link = field::fld_num(invoice, transaction_links, k);
      if (link == 0) continue;
      const unique_buf transaction(record::rcredf(db, link, file.transactions));
      if (!transaction || field::fld_num(transaction.get(), document_link, 1) != at) {
        fault(text::join("invoice ", field::fld_text(invoice, 1, 1), " names transaction ", link,
                         ", which does not name it"));
      }
    }
  });
  std::printf("Transactions: %d, invoices: %d, faults: %d\n", transactions, invoices, faults);
  return faults == 0 && nothing_was_reported();
}

// Finds the document by its number, then prints the entries of each transaction it lists, with the
// text of the document that names the entry. Succeeds only if all printed entries together sum to
// zero and nothing was reported.
bool show_document_entries(int db, std::string_view file_name, std::string_view number) {
  const files file = files_of(db);
  const int document_file = record::dadfil(db, file_name);
  const std::vector<unique_buf> indexes =
      document_file ? open_indexes(db, document_file) : std::vector<unique_buf>{};
  // An overlong number is refused here, before it is copied into the key.
  if (indexes.empty() || number.empty() || number.size() >= max_key_length) {
    return complain("There is no such document: ", file_name, " ", number);
  }
  // A document is found by its number: the whole key of its index 1, but for a journal entry,
  // whose key goes on with its kind word.
  const size_t key_length = record::index_sig(indexes[0].get());
  const size_t tail =
      document_file == record::dadfil(db, gj_record::file_name) ? gj_record::number_key_tail : 0;
  index_key key{};
  std::memcpy(key.data(), number.data(), number.size());
  // The zeros after the number are part of the match: with a key of 8 bytes, "100" does not find
  // "1004". The comparison with tail keeps the unsigned subtraction from wrapping round.
  const dma address =
      key_length > tail ? record::ixlead(db, indexes[0].get(), key, key_length - tail) : 0;
  const unique_buf document(address ? record::rcredf(db, address, document_file) : nullptr);
  if (!document) return complain("There is no such document: ", file_name, " ", number);
  // Which of the document's texts names each entry: 11 to 13 per line, 14 to 16 once; of a
  // purchase invoice 6 per line, 7 and 8 once.
  std::map<int64_t, std::string> markers;
  const bool purchase = file_name == "ZK" || file_name == "zk";
  for (int marker = purchase ? first_purchase_marker : first_marker;
       marker <= (purchase ? last_purchase_marker : last_marker); ++marker) {
    const int count = field::fld_count(document.get(), marker);
    for (int occurrence = 1; occurrence <= count; ++occurrence) {
      // The text holds an entry's number: if occurrence 2 of text 11 reads "3", entry 3 is
      // labelled "text 11.2". Zero names no entry, and a later text replaces an earlier one for
      // the same entry.
      const int64_t entry = text::text_to_long(field::fld_text(document.get(), marker, occurrence));
      if (entry) markers[entry] = text::join("text ", marker, ".", occurrence);
    }
  }
  int64_t sum = 0;
  for (int k = 1; k <= field::fld_count_num(document.get(), transaction_links); ++k) {
    const int64_t link = field::fld_num(document.get(), transaction_links, k);
    const unique_buf transaction(link ? record::rcredf(db, link, file.transactions) : nullptr);
    if (!transaction) continue;
    std::printf("transaction %lld\n", static_cast<long long>(link));
    // Counts from 1 within each transaction, as the markers do.
    int n = 0;
    for (const entry& each : entries_of(transaction.get())) {
      ++n;
      std::string centres;
      for (const int64_t centre : each.centres) {
        if (centre) centres += (centres.empty() ? "" : " ") + number_of(db, centre);
      }
      // The markers are applied to the document's first transaction only; entries of later ones
      // show "-", even where their numbers are the same.
      std::printf("%4d %-8s %-10s %12s %s\n", n, number_of(db, each.account).c_str(),
                  centres.empty() ? "-" : centres.c_str(), amount_text(each.amount).c_str(),
                  k == 1 && markers.contains(n) ? markers[n].c_str() : "-");
      sum += each.amount;
    }
  }
  std::printf("sum %s\n", amount_text(sum).c_str());
  return sum == 0 && nothing_was_reported();
}

// Recovers first and lists the unfinished writes afterwards, so the result tells what recovery
// could not settle, not what it found.
bool recover(int db) {
  record::recover_interrupted_writes(db);
  const std::vector<record::unfinished_write> left = record::unfinished_writes(db);
  if (!left.empty()) return complain(left.size(), " writes of dead stations are still unfinished");
  std::printf("Nothing of a dead station is left unfinished.\n");
  return true;
}

}  // namespace dbtool
