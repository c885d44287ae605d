// Two tasks filing time tickets at once on one job: each filing is one group of writes under the
// posting turn and the time-ticket file's key, so the entry numbers, the counter, the job's list
// and the ledger come out as if they had filed one after the other.
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/general_journal_record.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/tests/ticket_fixture.h"
#include "platform/docnumber/docnumber.h"
#include "platform/journal/transactions.h"
#include "platform/string/compare.h"
#include "record/indexes.h"
#include "record/records.h"

using namespace time_tickets;

namespace {

// With two tasks and two lines a ticket, 25 each makes 50 tickets and 100 posted lines, which the
// totals at the end rest on.
constexpr int tickets_each = 25;

struct TicketTwoTasks : ticket_test {};

TEST_F(TicketTwoTasks, EachFilingHasItsOwnEntryNumberAndTheJobListsEveryTicketOnce) {
  settings("WIP LABOR G/L = 1410\nOVERHEAD G/L = 6150\n");
  gbl().today_date.store(text::text_to_date("03/04/2026"));
  // Addresses are looked up once before the threads start, and both threads only read them.
  const dma job = found(file_kind::job, "J1001"), labor = found(file_kind::ledger, "6100");
  const dma names[2] = {found(file_kind::name, "E100"), found(file_kind::name, "E200")};
  // The latch lets both threads begin filing together, once each has its own screen, so that the
  // filings overlap. Each thread writes only its own element of refusals, which therefore needs no
  // lock.
  std::latch start(2);
  texts refusals[2];
  const auto run = [&](int who) {
    work_block& mine = start_own_screen();
    start.arrive_and_wait();
    for (int n = 0; n < tickets_each; ++n) {
      // January 5, 2026 is a Monday, and each round moves one week on, so no employee files the
      // same period twice.
      const uint16_t monday = static_cast<uint16_t>(text::text_to_date("01/05/2026") + 7 * n);
      put_text(mine, sd, text::date_to_digits8(monday));
      put_text(mine, ed, text::date_to_digits8(monday + 6));
      put_text(mine, nm, who == 0 ? "E100" : "E200");
      // The names handler does not run here, so the employee's address is stored next to the text
      // by hand.
      put_number(mine, nm, static_cast<int64_t>(names[who]));
      for (int line = 1; line <= 2; ++line) {
        put_text(mine, dt, text::date_to_digits8(monday + line), line);
        put_text(mine, un, "800", line);
        put_text(mine, rt, "1250", line);
        put_text(mine, jcs, "12000", line);
        account_value value{};
        value.main = labor;
        value.job = job;
        put_account(mine, line, value, "6100+J1001");
      }
      file();
      for (const error::message& each : error::take_transcript()) refusals[who].push_back(each.text);
    }
    stop_own_screen();
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(refusals[0].empty()) << refusals[0].front();
  EXPECT_TRUE(refusals[1].empty()) << refusals[1].front();

  std::set<std::string> numbers;
  std::set<int64_t> listed;
  const unique_buf read(record::rcred(db, job));
  const int count = field::fld_count_num(read.get(), job_labor::labor_links);
  for (int n = 1; n <= count; ++n) {
    const dma ticket = field::fld_num(read.get(), job_labor::labor_links, n);
    listed.insert(static_cast<int64_t>(ticket));
    const unique_buf stored(record::rcred(db, ticket));
    const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), timeticket_record::gj_link, 0)));
    ASSERT_TRUE(entry);
    numbers.insert(field::fld_text(entry.get(), gj_record::number, 1));
  }
  // The count and the sets work together: a ticket listed twice would keep the count at 50 but
  // shrink the set, and a shared entry number would shrink the other set.
  EXPECT_EQ(count, 2 * tickets_each);
  EXPECT_EQ(listed.size(), static_cast<size_t>(2 * tickets_each));
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * tickets_each));
  // Text order matches number order because the numbers have equal length. Fifty different ones
  // from 3001 to 3050 leave no gap.
  EXPECT_EQ(*numbers.begin(), "3001");
  EXPECT_EQ(*numbers.rbegin(), "3050");
  EXPECT_EQ(docnumber::next_doc_number(db, gj_record::counter_file, gj_record::counter_code, 0,
                                       gbl().station_text.get()),
            "3051");
  // 100 lines at 12000 each make 1200000, so an update lost between the tasks would leave the
  // balance short.
  const unique_buf wip(record::rcred(db, found(file_kind::ledger, "1410")));
  EXPECT_EQ(field::fld_num(wip.get(), journal::posted_field::balance, journal::posted_field::balance_width),
            2 * tickets_each * 2 * 12000);
  // 2000 a line is what the cost of 12000 exceeds 8.00 hours at 12.50, or 10000, by. Over 100
  // lines that makes a credit of 200000.
  const unique_buf overhead(record::rcred(db, found(file_kind::ledger, "6150")));
  EXPECT_EQ(field::fld_num(overhead.get(), journal::posted_field::balance,
                           journal::posted_field::balance_width),
            -2 * tickets_each * 2 * 2000);
}

}  // namespace
