// A ledger as plain structs: accounts, centres and transactions, made at random from a seed,
// written into a database through the journal, and the sums a statement must show computed over
// the structs alone.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/general_journal_record.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace ledger_model {

struct account {
  std::string number;
  uint32_t flags = 0;
  dma address = 0;
};

struct entry {
  int account;      // index into the accounts
  int centre = -1;  // index into the centres, or none
  int64_t amount;   // hundredths
};

struct transaction {
  uint16_t date;
  uint16_t source = gj_record::journal_source;
  uint16_t journal_kind = 0;  // of its "GJ" record, for journal entries
  bool voided = false;        // voided through the journal: it and its reversal count nothing
  std::vector<entry> entries;
};

struct ledger {
  std::vector<account> accounts;
  std::vector<account> centres;
  std::vector<transaction> transactions;

  // What the transactions dated `from` to `to` put on an account, voided ones left out; with
  // `centre` (>= 0) only the entries of that centre.
  int64_t sum(int account, uint16_t from, uint16_t to, int centre = -1) const {
    int64_t total = 0;
    for (const transaction& each : transactions) {
      if (each.voided || each.date < from || each.date > to) continue;
      for (const entry& e : each.entries) {
        if (e.account == account && (centre < 0 || e.centre == centre)) total += e.amount;
      }
    }
    return total;
  }
  // The balance after the day `to`.
  int64_t balance(int account, uint16_t to) const { return sum(account, 0, to); }
};

// `accounts` accounts numbered 1000, 1010, ..., `centres` centres .10, .11, ..., and
// `transactions` of 2 to 6 entries dated from `first_day` over `days` days, in date order; one in
// fifty is voided, one in ten is a journal entry of a marked kind, the others of other sources.
inline ledger random_ledger(uint32_t seed, int transactions, int accounts, int centres,
                            uint16_t first_day, int days) {
  ledger made;
  for (int a = 0; a < accounts; ++a) made.accounts.push_back({text::join(1000 + 10 * a), 0, 0});
  for (int c = 0; c < centres; ++c) made.centres.push_back({text::join(".", 10 + c), 0x1, 0});
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<uint16_t> dates;
  for (int t = 0; t < transactions; ++t)
    dates.push_back(static_cast<uint16_t>(first_day + pick(0, days - 1)));
  std::sort(dates.begin(), dates.end());
  constexpr uint16_t sources[] = {1, 2, 3, 4, 5, 6};
  for (int t = 0; t < transactions; ++t) {
    transaction each{dates[t], gj_record::journal_source, 0, false, {}};
    each.source = sources[pick(0, 5)];
    if (each.source == gj_record::journal_source) {
      each.journal_kind = pick(0, 9) == 0   ? gj_record::marked
                          : pick(0, 9) == 0 ? gj_record::inventory_count
                                            : 0;
    }
    each.voided = pick(0, 49) == 0;
    const int count = pick(2, 6);
    int64_t sum = 0;
    for (int e = 0; e + 1 < count; ++e) {
      const int64_t amount = int64_t{pick(-500'000, 500'000)};
      each.entries.push_back({pick(0, accounts - 1), centres ? pick(-1, centres - 1) : -1, amount});
      sum += amount;
    }
    each.entries.push_back({pick(0, accounts - 1), -1, -sum});
    made.transactions.push_back(std::move(each));
  }
  return made;
}

// The files a ledger needs, defined when they are not: accounts by number and by description,
// transactions by document and by date, journal entries by number.
inline void define_files(int db) {
  dbselect::define_file(db, "GL", 6,
                        std::vector<std::string>{"Number;0;1,8,20,U", "Description;0;2,8,20,U"});
  dbselect::define_file(db, "TRANSACTION", 11,
                        std::vector<std::string>{"Document;0;1,11,8", "Date;0;-2,10,2"});
  dbselect::define_file(db, gj_record::file_name, 40,
                        std::vector<std::string>{"Number, kind;0;1,8,20,U;-2,2,2"});
}

inline dma write_account(int db, account& each, const char* description) {
  const int file = gbl().file_tables[db].of(file_kind::ledger).file_number;
  const unique_buf record(record::rcalc(db, file));
  field::fld_put(record.get(), 1, 1, each.number);
  field::fld_put(record.get(), 2, 1, description);
  field::fld_put_num(record.get(), -20, 4, each.flags);
  each.address = record::rcwrt(db, record.get());
  return each.address;
}

// Files one transaction through the journal, with its "GJ" record for a journal entry; the void
// through the journal too. The address of the transaction, 0 when it was refused.
inline dma post(int db, const ledger& books, const transaction& each, int number) {
  std::vector<journal::transaction_entry> entries;
  for (const entry& e : each.entries) {
    journal::transaction_entry filed{e.amount, books.accounts[e.account].address, {}, 0};
    if (e.centre >= 0) filed.levels[0] = books.centres[e.centre].address;
    entries.push_back(filed);
  }
  entries.push_back({0, journal::end_of_entries, {}, 0});
  dma document = 0;
  if (each.source == gj_record::journal_source) {
    const int file = record::dadfil(db, gj_record::file_name);
    const unique_buf record(record::rcalc(db, file));
    field::fld_put(record.get(), gj_record::number, 1, text::join(number));
    field::fld_put_num(record.get(), gj_record::kind, gj_record::kind_width, each.journal_kind);
    document = record::rcwrt(db, record.get());
  }
  const int file = gbl().file_tables[db].of(file_kind::transaction).file_number;
  const dma address = journal::post_transaction(
      db, file, {0, document, 0x8, each.date, each.source, entries.data(), nullptr});
  if (address == 0 || !each.voided) return address;
  const unique_buf filed(record::rcredl(db, address));
  return filed && journal::void_transaction(db, filed.get()) != 0 ? address : 0;
}

// Writes the centres, the accounts and the transactions; false when something was refused.
inline bool write_ledger(int db, ledger& books) {
  define_files(db);
  for (account& each : books.centres) {
    if (write_account(db, each, "CENTRE") == 0) return false;
  }
  for (account& each : books.accounts) {
    if (write_account(db, each, "ACCOUNT") == 0) return false;
  }
  for (size_t t = 0; t < books.transactions.size(); ++t) {
    if (post(db, books, books.transactions[t], static_cast<int>(t + 1)) == 0) return false;
  }
  return true;
}

}  // namespace ledger_model
