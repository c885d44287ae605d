/*
 * Posts, takes back and voids transactions in a test database, then reads the balances and the
 * stored records to see what happened. The fixture defines four files and links a name to a
 * customer, so that one posting can reach both the ledger and the customer. Most tests go through
 * `post`, which ends the entry list itself, and compare the four balances that `balances` gathers.
 * Refused and abandoned postings must also leave the transaction file empty.
 */
#include "platform/journal/transactions.h"

#include "record/library.h"
#include "record/multi_list.h"
#include "tests/support/fixtures.h"

namespace {

using namespace journal;
namespace tx = transaction_field;

struct Transactions : database_test {
  Transactions() {
    names = define("NAME", 2, "ID;0;1,8,20,U");
    customers = define("CUSTOMER", 3, "Name;0;1,11,8");
    ledger = define("GL", 6, "Number;0;1,8,20,U");
    transactions = define("TRANSACTION", 11, "Document;0;1,11,8");
    customer = add(customers, {});
    name = add(names, {"C100"});
    // Number field 1 of the name leads to the customer; without this link a receivable entry would
    // change the ledger account only.
    set_num(name, 1, 1, customer);
    cash = add(ledger, {"1010"});
    receivable = add(ledger, {"1200"});
    // Of the three accounts only this one carries the receivable flag, so cash and sales entries
    // never touch the customer.
    set_num(receivable, posted_field::gl_flags, posted_field::gl_flags_width,
            posted_field::receivable);
    sales = add(ledger, {"4000"});
  }

  int define(const char* file, int number, const char* index) {
    return dbselect::define_file(db, file, number, texts{index});
  }
  // For a header field, which has a negative number, `occurrence` is the width in bytes, as with
  // the 4 of `gl_flags`. A failed assertion leaves this helper only, and the test goes on.
  void set_num(dma address, int field, int occurrence, int64_t value) const {
    const unique_buf record(record::rcredl(db, address));
    field::fld_put_num(record.get(), field, occurrence, value);
    ASSERT_NE(record::rcwrt(db, record.get()), 0);
  }
  // Serves customers as well as accounts, because both keep their balance at header field -16.
  int64_t balance_of(dma address) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_num(record.get(), posted_field::balance, posted_field::balance_width);
  }
  int64_t period_of(dma address) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_num(record.get(), posted_field::period_balance, posted_field::balance_width);
  }
  // The order is cash, receivable, sales, customer, and the expected tuples follow it.
  std::tuple<int64_t, int64_t, int64_t, int64_t> balances() const {
    return {balance_of(cash), balance_of(receivable), balance_of(sales), balance_of(customer)};
  }
  // The vector is taken by value, so the end entry added here does not reach the caller's list.
  int64_t post(std::vector<transaction_entry> entries) const {
    entries.push_back({0, end_of_entries, {}, 0});
    return post_transaction(db, transactions,
                            {name, 4242, 0x8, 20'000, 4, entries.data(), nullptr});
  }

  int customers = 0, ledger = 0, transactions = 0;
  dma customer = 0, name = 0, cash = 0, receivable = 0, sales = 0;
};

TEST_F(Transactions, EachAmountGoesToBothBalancesAndAReceivableToTheCustomer) {
  const int64_t address =
      post({{-100'00, sales, {7, 0, 0, 0}, 9}, {60'00, receivable, {}, 0}, {40'00, cash, {}, 0}});
  ASSERT_NE(address, 0);
  // Cash gets 40.00, receivable 60.00 and sales -100.00, which sum to 0; the customer repeats the
  // 60.00 of the receivable entry.
  EXPECT_EQ(balances(), std::tuple(40'00, 60'00, -100'00, 60'00));
  EXPECT_EQ(period_of(sales), -100'00);
  const unique_buf filed(record::rcred(db, address));
  EXPECT_EQ(field::fld_num(filed.get(), tx::date, 2), 20'000);
  EXPECT_EQ(field::fld_num(filed.get(), tx::source_kind, 2), 4);
  EXPECT_EQ(std::tuple(field::fld_num(filed.get(), tx::document_link, 1),
                       field::fld_num(filed.get(), tx::name_link, 1)),
            std::tuple(4242, name));
  // Occurrence 0 gives all occurrences, with 0xFF between them. The literal is broken after each
  // \xFF because the digits that follow would otherwise be read as part of the escape.
  EXPECT_EQ(field::fld_text(filed.get(), tx::amounts, 0),
            "-10000\xFF"
            "6000\xFF"
            "4000");
  EXPECT_EQ(std::tuple(field::fld_num(filed.get(), tx::accounts, 1),
                       field::fld_num(filed.get(), tx::first_level, 1),
                       field::fld_num(filed.get(), tx::job_links, 1)),
            std::tuple(sales, 7, 9));

  const unique_buf again(record::rcredl(db, address));
  // This call leaves the buffer to its caller, hence the `unique_buf` above, whereas
  // `unpost_transaction` frees the one it is given.
  EXPECT_TRUE(delete_transaction(db, again.get(), 0));
  EXPECT_EQ(balances(), std::tuple(0, 0, 0, 0));
  EXPECT_EQ(record::rcred(db, address), nullptr);
}

TEST_F(Transactions, UnpostingTakesTheBalancesBackAndFreesTheBuffer) {
  const int64_t address = post({{-5'00, sales, {}, 0}, {5'00, receivable, {}, 0}});
  EXPECT_TRUE(unpost_transaction(db, record::rcredl(db, address)));
  EXPECT_EQ(balances(), std::tuple(0, 0, 0, 0));
  EXPECT_EQ(record::rcred(db, address), nullptr);
}

TEST_F(Transactions, AVoidTurnsTheEntriesRoundAndMarksBoth) {
  const int64_t address = post({{-5'00, sales, {}, 0}, {5'00, receivable, {}, 0}});
  const unique_buf original(record::rcredl(db, address));
  const int64_t voided = void_transaction(db, original.get());
  ASSERT_NE(voided, 0);
  // The original postings stay and the turned ones cancel them: for sales -5.00 and 5.00, for
  // receivable and the customer 5.00 and -5.00.
  EXPECT_EQ(balances(), std::tuple(0, 0, 0, 0));
  for (const int64_t each : {address, voided}) {
    const unique_buf filed(record::rcred(db, each));
    EXPECT_EQ(field::fld_num(filed.get(), tx::state, 2), tx::voided);
  }
  const unique_buf turned(record::rcred(db, voided));
  EXPECT_EQ(field::fld_text(turned.get(), tx::amounts, 0), "500\xFF-500");
}

// Entries that can't be posted write nothing and name what is wrong.
TEST_F(Transactions, BadEntriesAreRefusedWithNothingWritten) {
  struct refused {
    std::vector<transaction_entry> entries;
    const char* message;
  };
  // Each case fails on one check. The first sums to -500 + 499 = -1, the second is stopped at its
  // entry 2 before the sum is judged, and the third sums to 0 but names an account that does not
  // exist.
  const std::vector<refused> cases{
      {{{-5'00, sales, {}, 0}, {4'99, cash, {}, 0}},
       "The entries of a transaction sum to -1 and not to 0"},
      {{{-5'00, sales, {}, 0}, {5'00, 0, {}, 0}},
       "Entry 2 of a transaction has an amount of 500 and no account"},
      {{{-5'00, sales, {}, 0}, {5'00, 999'999, {}, 0}},
       "Account 999999 of entry 2 of a transaction can't be read"},
  };
  for (const refused& each : cases) {
    EXPECT_EQ(post(each.entries), 0);
    EXPECT_THAT(shown(), Contains(EndsWith(each.message)));
  }
  // Exactly `max_entries` entries and no end among them. `post` would add an end, so the function
  // is called directly.
  std::vector<transaction_entry> endless(max_entries, {0, cash, {}, 0});
  EXPECT_EQ(post_transaction(db, transactions, {name, 1, 0, 0, 4, endless.data(), nullptr}), 0);
  EXPECT_THAT(shown(), ElementsAre("2000000 A transaction must end within 4096 entries"));
  EXPECT_EQ(balances(), std::tuple(0, 0, 0, 0));
  EXPECT_EQ(record::mlfirst(db, transactions), 0);
}

// A transaction whose posting fails inside a group leaves no balance changed.
TEST_F(Transactions, AFailedPostingInAGroupChangesNothing) {
  record::start_delayed_write();
  // The posting itself succeeds; it is the abort that follows which makes `end_delayed_write`
  // return false and drops the record together with its balances.
  ASSERT_NE(post({{-5'00, sales, {}, 0}, {5'00, receivable, {}, 0}}), 0);
  record::abort_delayed_write();
  EXPECT_FALSE(record::end_delayed_write());
  EXPECT_EQ(balances(), std::tuple(0, 0, 0, 0));
  EXPECT_EQ(record::mlfirst(db, transactions), 0);
}

}  // namespace
