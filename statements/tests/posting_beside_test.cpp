// A trial balance made over and over while another station, or another task of this one, posts
// journal transactions: each statement is one moment of the ledger, whatever came between its
// reads.
#include "common/find_pws.h"
#include "record/index_stamp.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/store/bracket.h"
#include "statements/tests/grid_fixture.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"
#include "tests/support/task_thread.h"

namespace {

using statements::balance_route;

constexpr int postings = 500;

class PostingBeside : public grid_test {
 protected:
  PostingBeside()
      : books(ledger_model::random_ledger(42, 2000, 20, 0, text::text_to_date("01/01/2023"),
                                          3 * 365)) {
    for (ledger_model::transaction& each : books.transactions) each.voided = false;
    EXPECT_TRUE(ledger_model::write_ledger(db, books));
    debit = books.accounts[0].address;
    credit = books.accounts[1].address;
  }

  // The block of the calling task, made the first time.
  static statements::statement_block& own_block() {
    PWS& self = *find_pws();
    void*& slot = self.lib_slots[lib_slot::statements];
    if (!slot) {
      slot = self.private_heap->allocate(sizeof(statements::statement_block));
      new (slot) statements::statement_block{};
    }
    return *static_cast<statements::statement_block*>(slot);
  }

  // One trial balance in the calling task; false after a failure.
  struct run_result {
    int rebuilds = 0;
    int64_t posted = 0;  // hundredths of the postings the run saw
  };
  run_result trial_balance(buf_block* form) const {
    statements::statement_block& mine = own_block();
    const uint16_t posting_day = text::text_to_date(posted_on);
    const std::pair<uint32_t, uint16_t> headings[] = {
        {period_kind, posting_day},
        {balance_kind, text::text_to_date("09/30/2025")},
        {balance_kind, posting_day},
        {balance_kind, text::text_to_date("03/31/2023")},
        {balance_kind, text::text_to_date("10/31/2025")},
        {period_kind, posting_day}};
    for (int h = 1; h <= 6; ++h) {
      mine.heading_kind[h] = headings[h - 1].first;
      mine.heading_start[h] = h == 1 ? posting_day : h == 6 ? text::text_to_date("01/01/2023") : 0;
      mine.heading_end[h] = headings[h - 1].second;
    }
    statements::fin_1(static_cast<int16_t>(db), form);
    run_result result;
    EXPECT_EQ(mine.data_column_count, 6);
    EXPECT_EQ(mine.turn_refused, 0);
    if (mine.data_column_count != 6) return result;
    EXPECT_EQ(mine.columns[1].route, balance_route::back_out);
    EXPECT_EQ(mine.columns[2].route, balance_route::back_out);
    EXPECT_EQ(mine.columns[3].route, balance_route::from_nothing);
    EXPECT_EQ(mine.columns[4].route, balance_route::copy);
    std::array<int64_t, 6> sums{};
    for (uint32_t i = 0; i + 1 < mine.column_length; ++i) {
      const statements::line_entry& line = mine.line_table[i];
      if (line.account == 0) continue;
      const int a = static_cast<int>(
          std::ranges::find(books.accounts, line.account, &ledger_model::account::address) -
          books.accounts.begin());
      for (int d = 0; d < 6; ++d) sums[d] += statements::column_cells(mine, d)[i];
      // The columns that end before the postings are the history's, whatever was posted.
      EXPECT_EQ(statements::column_cells(mine, 1)[i], books.balance(a, mine.heading_end[2]));
      EXPECT_EQ(statements::column_cells(mine, 3)[i], books.balance(a, mine.heading_end[4]));
      EXPECT_EQ(statements::column_cells(mine, 4)[i], books.balance(a, mine.heading_end[5]));
      const int64_t seen = statements::column_cells(mine, 0)[i];
      if (line.account == debit) result.posted = seen;
      // The balance at the postings' day holds exactly the postings that the period saw.
      const int64_t posted_here = line.account == debit ? seen : line.account == credit ? seen : 0;
      EXPECT_EQ(statements::column_cells(mine, 2)[i], books.balance(a, 0xFFFF) + posted_here);
      // And the walk over everything saw the same postings as the balances.
      EXPECT_EQ(statements::column_cells(mine, 5)[i], books.balance(a, 0xFFFF) + posted_here);
    }
    EXPECT_THAT(sums, testing::Each(0));
    result.rebuilds = mine.rebuilds;
    return result;
  }

  unique_buf trial_balance_form() const {
    return make_form(
        {{19, {"1*"}}, {38, {"Posted", "September", "Now", "Early", "October", "All"}}});
  }

  std::string posted_on = "06/30/2026";
  ledger_model::ledger books;
  dma debit = 0, credit = 0;
};

TEST_F(PostingBeside, AnotherStationsPostingsFallWhollyInOrOutOfEachStatement) {
  const unique_buf form = trial_balance_form();
  station_barrier barrier(path_of("barrier"));
  other_station poster(path);
  const std::string post =
      join("post_journal ", postings, " ", day(posted_on), " ", debit, " ", credit);
  int runs = 0, rebuilds = 0, rounds = 0;
  int64_t last_seen = -1;
  // Whether a posting lands between a statement's reads is a matter of timing: the other station
  // posts another round while no statement has yet been made again, for at most `most_rounds`.
  constexpr int most_rounds = 8;
  do {
    poster.start(rounds == 0 ? barrier.command(post) : post);
    if (rounds == 0) barrier.release();
    ++rounds;
    std::future<std::string> answer =
        std::async(std::launch::async, [&] { return poster.receive(); });
    const auto began = monotonic_us();
    while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      const run_result result = trial_balance(form.get());
      if (testing::Test::HasFailure()) break;
      EXPECT_GE(result.posted, last_seen) << "postings are never taken back";
      last_seen = result.posted;
      rebuilds += result.rebuilds;
      ++runs;
    }
    if (rounds == 1) {  // the barrier's round tells when its posting ran
      const critical_step step = step_of(answer.get());
      EXPECT_EQ(step.answer, join(postings));
      EXPECT_TRUE(steps_overlapped({step, {began, monotonic_us(), ""}}));
    } else {
      EXPECT_EQ(answer.get(), join(postings));
    }
  } while ((rebuilds == 0 || runs < 2) && rounds < most_rounds && !testing::Test::HasFailure());
  EXPECT_EQ(trial_balance(form.get()).posted, int64_t{rounds} * postings * 100);
  EXPECT_GT(runs, 1);
  EXPECT_GT(rebuilds, 0) << "a posting between the reads makes the statement again";
  std::printf("%d rounds, %d runs, %d rebuilt\n", rounds, runs, rebuilds);
}

TEST_F(PostingBeside, AnotherTasksPostingsFallWhollyInOrOutOfEachStatement) {
  const unique_buf form = trial_balance_form();
  task_thread poster(task), runner(task);
  std::atomic<bool> done = false;
  std::future<void> posted = poster.start([&] {
    const int file = gbl().file_tables[db].of(file_kind::transaction).file_number;
    const journal::transaction_entry entries[] = {
        {100, debit, {}, 0}, {-100, credit, {}, 0}, {0, journal::end_of_entries, {}, 0}};
    for (int i = 0; i < postings; ++i) {
      record::start_delayed_write();
      const dma address =
          journal::post_transaction(db, file, {0, 0, 0x8, day(posted_on), 6, entries, nullptr});
      EXPECT_NE(address, 0);
      EXPECT_TRUE(record::end_delayed_write());
      // A moment between two filings, as between two clerks' filings: a task that files group
      // after group without one keeps the turn nearly all the time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  int runs = 0, rebuilds = 0;
  runner.run([&] {
    while (!done) {
      const run_result result = trial_balance(form.get());
      if (testing::Test::HasFailure()) break;
      rebuilds += result.rebuilds;
      ++runs;
    }
    posted.wait();
    EXPECT_EQ(trial_balance(form.get()).posted, postings * 100);
    statements::release_run(own_block());
  });
  posted.get();
  EXPECT_GT(runs, 1);
  EXPECT_GT(rebuilds, 0) << "a posting between the reads makes the statement again";
  std::printf("%d runs, %d rebuilt\n", runs, rebuilds);
}

}  // namespace

namespace {

// A station that keeps the posting turn longer than a filing would wait for it: no statement.
TEST_F(PostingBeside, ATurnNotHadInTimeMakesNoStatement) {
  other_station holder(path);
  ASSERT_EQ(holder.ask("lock", record::lock_key::posting_turn), "1");
  const unique_buf form = trial_balance_form();
  const auto began = std::chrono::steady_clock::now();
  statements::fin_1(static_cast<int16_t>(db), form.get());
  EXPECT_GE(std::chrono::steady_clock::now() - began, record::group_lock_patience);
  EXPECT_EQ(block.turn_refused, 1);
  EXPECT_EQ(block.amount_grid, nullptr);
  EXPECT_THAT(shown(), ElementsAre("100c10 The ledger is being posted; no statement made."));
  EXPECT_EQ(holder.ask("unlock", record::lock_key::posting_turn), "1");
  statements::fin_1(static_cast<int16_t>(db), form.get());
  EXPECT_EQ(block.turn_refused, 0);
  EXPECT_NE(block.amount_grid, nullptr);
}

}  // namespace
