// Two stations post groups of writes to the same order, items and accounts at once, taking the
// items in opposite orders: no posting waits for the other for ever, and every one stands whole.
#include <regex>

#include "get/frame.h"
#include "get/invmod.h"
#include "platform/basecore/int64.h"
#include "platform/journal/transactions.h"
#include "record/cache_writer.h"
#include "record/library.h"
#include "tests/support/barrier.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

// Quantities are whole numbers of ten-thousandths: one piece is 10,000, so start_quantity is
// 50,000,000 for 5000 pieces. The 1000 pieces the two stations take together leave each item well
// in stock.
constexpr int64_t unit = 10'000;
constexpr int postings = 500;
constexpr int64_t start_quantity = 5000 * unit;

// Fixture with one order, two items, one customer and two ledger accounts, so that all postings
// compete for the same records. Its addresses go to the other stations as plain numbers and are
// used again after the database is reopened.
struct PostingStations : database_test, testing::WithParamInterface<bool> {
  PostingStations() {
    names = dbselect::define_file(db, "NAME", 2, texts{"ID;0;1,8,20,U"});
    customers = dbselect::define_file(db, "CUSTOMER", 3, texts{"Name;0;1,11,8"});
    ledger = dbselect::define_file(db, "GL", 6, texts{"Number;0;1,8,20,U"});
    items = dbselect::define_file(db, "INVENTORY", 8, texts{"Item number;0;1,8,20,U"});
    transactions = dbselect::define_file(db, "TRANSACTION", 11, texts{"Document;0;1,11,8"});
    orders = dbselect::define_file(db, "ZR", 13, texts{"Number;0;1,8,20,U"});
    dbselect::define_file(db, "ZB", 15, texts{"Number;0;1,8,20"});
    customer = add(customers, {});
    name = add(names, {"C100"});
    // The name points to the customer record: postings are made under the name, yet
    // balance_of(customer) must move with them.
    set_num(name, 1, 1, customer);
    receivable = add(ledger, {"1200"});
    set_num(receivable, -20, 4, journal::posted_field::receivable);
    sales = add(ledger, {"4010"});
    item_a = item("A");
    item_b = item("B");
    order = add(orders, {"SO1"});
    // Field 14 counts the postings still to come. It starts at 1000 and each group takes one off,
    // so a lost update leaves it above the expected end value.
    const unique_buf held(record::rcredl(db, order));
    field::fld_put(held.get(), 14, 1, std::to_string(2 * postings));
    record::rcwrt(db, held.get());
  }

  void set_num(dma address, int field, int occurrence, int64_t value) const {
    const unique_buf record(record::rcredl(db, address));
    field::fld_put_num(record.get(), field, occurrence, value);
    ASSERT_NE(record::rcwrt(db, record.get()), 0);
  }
  dma item(const char* number) const {
    unique_buf record(record::rcalc(db, items));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put_num(record.get(), -10, 8, unit);
    field::fld_put(record.get(), 7, 1, "10000");
    field::fld_put(record.get(), 8, 1, std::to_string(start_quantity));
    return record::rcwrt(db, record.get());
  }
  int64_t stock_of(dma address) const {
    const unique_buf record(record::rcredl(db, address));
    int64_t sum = 0;
    // Adds up each occurrence, counted from 1, so the total holds however many rows the stock
    // stands in.
    for (int r = 1; r <= field::fld_count(record.get(), 8); ++r)
      sum += basecore::text_to_int64(field::fld_text(record.get(), 8, r));
    return sum;
  }
  int64_t balance_of(dma address) const {
    return field::fld_num(unique_buf(record::rcredl(db, address)).get(), -16, 8);
  }
  std::string command(dma first, dma second) const {
    return join("post_groups ", postings, " ", order, " ", first, " ", second, " ", name, " ",
                receivable, " ", sales);
  }

  int customers = 0, ledger = 0, items = 0, transactions = 0, orders = 0;
  dma customer = 0, name = 0, receivable = 0, sales = 0, item_a = 0, item_b = 0, order = 0;
};

TEST_P(PostingStations, EveryPostingStandsWholeAndNoneWaitsForEver) {
  const std::string journal = GetParam() ? path_of("journal") : "";
  record::obxclose(db);
  station_barrier barrier(path_of("barrier"));
  std::vector<critical_step> steps(2);
  {
    other_station ann(path, journal), bob(path, journal);
    ann.start(barrier.command(command(item_a, item_b)));
    bob.start(barrier.command(command(item_b, item_a)));
    // Released only after both commands are sent, so that neither station can run through its
    // postings alone.
    barrier.release();
    steps[0] = step_of(ann.receive());
    steps[1] = step_of(bob.receive());
  }
  // Had one station finished before the other began, the totals below could come out right without
  // any contention, so the overlap is checked as well.
  EXPECT_TRUE(steps_overlapped(steps));
  EXPECT_EQ(steps[0].answer, std::to_string(postings));
  EXPECT_EQ(steps[1].answer, std::to_string(postings));

  db = dbselect::open_database(path);
  EXPECT_EQ(text_of(order, 14), "0");
  EXPECT_EQ(stock_of(item_a), start_quantity - 2 * postings * unit);
  EXPECT_EQ(stock_of(item_b), start_quantity - 2 * postings * unit);
  // Each group puts 100 on the receivable and -100 on sales, which gives 100,000 and -100,000
  // after 1000 groups; the customer must agree with the receivable.
  EXPECT_EQ(balance_of(receivable), 2 * postings * 100);
  EXPECT_EQ(balance_of(customer), 2 * postings * 100);
  EXPECT_EQ(balance_of(sales), -2 * postings * 100);
  record::obxclose(db);
  const program_result verify = run_program({"dbtool", "verify", path});
  EXPECT_EQ(verify.status, 0) << verify.output;
  const program_result books = run_program({"dbtool", "books", path});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_THAT(books.output,
              HasSubstr(join("Transactions: ", 2 * postings, ", invoices: 0, faults: 0")));
  db = dbselect::open_database(path);
  shown();
}

INSTANTIATE_TEST_SUITE_P(, PostingStations, testing::Bool(), [](const auto& info) {
  return info.param ? "WithCache" : "WithoutCache";
});

// Two tasks of one station take turns in the same way.
TEST_F(PostingStations, TwoTasksOfOneStationTakeTurns) {
  get::ini_G_get();
  const auto run = [&](dma first, dma second, int& made) {
    const int transactions_file = transactions;
    // The amounts cancel out, 100 against -100, and the last entry marks the end, because only a
    // pointer is handed over, without a count.
    const std::array<journal::transaction_entry, 3> entries{
        {{100, receivable, {}, 0}, {-100, sales, {}, 0}, {0, journal::end_of_entries, {}, 0}}};
    for (int i = 0; i < postings / 5; ++i) {
      record::start_delayed_write();
      bool ok = false;
      // The count is read inside the group. Read before it, two tasks could both see 1000 and both
      // write 999.
      if (const unique_buf held{record::rcredl(db, order)}) {
        const int64_t left = basecore::text_to_int64(field::fld_text(held.get(), 14, 1));
        field::fld_put(held.get(), 14, 1, std::to_string(left - 1));
        ok = record::rcwrt(db, held.get()) != 0;
      }
      for (const dma each : {first, second}) {
        // invmod gets these by address, so each item starts from fresh copies. After a failure, ok
        // skips the remaining calls.
        int64_t link = each, quantity = -unit, cost = 0;
        ok = ok && get::invmod(0, &link, nullptr, nullptr, nullptr, &quantity, nullptr, nullptr,
                               &cost, nullptr, nullptr, 0, 0) != 0;
      }
      ok = ok && journal::post_transaction(db, transactions_file,
                                           {name, order, 0x8, 0, 6, entries.data(), nullptr}) != 0;
      // end_delayed_write stands first so that the group is closed even when ok is false; && would
      // otherwise skip it.
      made += record::end_delayed_write() && ok ? 1 : 0;
    }
  };
  // Each counter is written by one thread and read after join, so neither needs a lock.
  int ours = 0, theirs = 0;
  std::thread other([&] {
    dbselect::select_database(db);
    get::ini_G_get();
    run(item_b, item_a, theirs);
  });
  run(item_a, item_b, ours);
  other.join();
  // Each thread makes 500 / 5 = 100 groups. The 200 together bring the order from 1000 to 800,
  // item_a to 48,000,000 and the customer to 20,000.
  EXPECT_EQ(ours + theirs, 2 * postings / 5);
  EXPECT_EQ(text_of(order, 14), std::to_string(2 * postings - 2 * postings / 5));
  EXPECT_EQ(stock_of(item_a), start_quantity - 2 * postings / 5 * unit);
  EXPECT_EQ(balance_of(customer), 2 * postings / 5 * 100);
  shown();
}

}  // namespace
