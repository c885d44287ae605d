// Two clerks billing the same lines of one job at once: the billing reads each source again
// under its lock inside its group of writes, so one invoice bills the lines and the other task is
// told and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <mutex>
#include <thread>

#include "common/billed_records.h"
#include "common/find_pws.h"
#include "common/sales_invoice_record.h"
#include "common/timeticket_records.h"
#include "jobs/job/tests/billing_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "sales/defaults_cache.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"

using namespace jobs;
namespace tt = timeticket_record;

namespace {

struct BillTwoTasks : billing_test {};

// Both tasks are threads of this process. Each prepares its own screen, data record and work block
// with the same three ticked lines, and they share the database and the script of answers.
TEST_F(BillTwoTasks, TheSameThreeLinesAreBilledOnce) {
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"800", "8000", "14000"},
                                  {"250", "2500", "4000"}});
  const std::string screen =
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/JOB.screen"));
  const std::string counter = invoice_counter();
  std::latch start(2);
  std::array<texts, 2> told;
  std::array<dma, 2> made{};
  std::mutex told_lock;
  std::array<std::thread::id, 2> threads;
  // The observer tells the tasks apart by the thread it is called on. Both may call it at once,
  // hence the lock.
  error::observe_messages([&](const error::message& each) {
    const std::lock_guard hold(told_lock);
    for (int who = 0; who < 2; ++who) {
      if (threads[who] == std::this_thread::get_id()) told[who].push_back(each.text);
    }
  });
  // Scripted twice, once for each task, because both draw on the one script of this process.
  error::script_answer("[Q]uit", "");
  error::script_answer("[Q]uit", "");
  const auto run = [&](int who) {
    {
      const std::lock_guard hold(told_lock);
      threads[who] = std::this_thread::get_id();
    }
    PWS& own = *find_pws();
    screen_text::parsed_screen parsed = screen_text::parse(screen, "JOB.screen");
    // The parsed screen passes to the task here, so it has to be freed by hand at the end of the
    // thread.
    own.screen_record = parsed.record.release();
    own.data_record = record::rctmp();
    std::snprintf(own.screen_name, sizeof own.screen_name, "JOB");
    own.dataset = task.dataset;
    screen::nullscreenarrays(own.screen_record);
    ini();
    work_block& mine = *block_of(own);
    mine.loaded_address = j1001;
    put_text(mine, nu, "J1001");
    put_number(mine, ow, static_cast<int64_t>(owner));
    const char* hours[] = {"8.5", "8", "2.5"};
    const char* costs[] = {"9000", "8000", "2500"};
    const char* amounts[] = {"15000", "14000", "4000"};
    for (int n = 1; n <= 3; ++n) {
      put_text(mine, bdt, "Labr", n);
      // The same slot gets a text and a record link. The text "TT" is what the loser's messages
      // name, and the link leads to the ticket.
      put_text(mine, bdc, "TT", n);
      put_number(mine, bdc, static_cast<int64_t>(ticket), n);
      put_text(mine, bln, std::to_string(n), n);
      put_number(mine, bds, static_cast<int64_t>(j1001), n);
      put_text(mine, bhr, hours[n - 1], n);
      put_text(mine, bcs, costs[n - 1], n);
      put_text(mine, bba, amounts[n - 1], n);
      put_text(mine, bbl, box_ticked, n);
    }
    // Waits until both pages are complete, so that the two billings start together.
    start.arrive_and_wait();
    // Each thread writes its own element, and the test reads them after the joins, so no lock is
    // needed.
    made[who] = make_bill_invoice(own, mine);
    // Each pointer is set to null as its buffer is freed, so the block and the task keep no
    // pointer to freed memory.
    basecore::buf_free(std::exchange(mine.temp_record, nullptr));
    basecore::buf_free(std::exchange(mine.loaded_record, nullptr));
    sales::give_back_defaults(mine.job_defaults);
    basecore::buf_free(std::exchange(own.screen_record, nullptr));
    basecore::buf_free(std::exchange(own.data_record, nullptr));
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  // The observer refers to locals of this test, so it must be removed before they go out of scope.
  error::observe_messages(nullptr);
  error::take_transcript();

  ASSERT_TRUE((made[0] == 0) != (made[1] == 0)) << made[0] << " " << made[1];
  const int winner = made[0] != 0 ? 0 : 1;
  const dma invoice = made[winner];
  const std::string number = stored_text(invoice, sales_invoice::number);
  EXPECT_EQ(number, counter);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(stored_number(ticket, tt::billed_invoice_links, n), static_cast<int64_t>(invoice));
    EXPECT_EQ(stored_number(invoice, sales_invoice::source_links, n + 1),
              static_cast<int64_t>(ticket));
  }
  const texts expected{"Line 1 of TT was billed meanwhile on invoice " + number,
                       "Line 2 of TT was billed meanwhile on invoice " + number,
                       "Line 3 of TT was billed meanwhile on invoice " + number,
                       "Job billing not done: every ticked line was billed meanwhile. Nothing "
                       "was changed."};
  const texts& loser = told[1 - winner];
  // The loser's messages after its "Filing..." (its lock waits may be told as well).
  texts said;
  for (const std::string& each : loser) {
    if (each.find("meanwhile") != std::string::npos) said.push_back(each);
  }
  EXPECT_EQ(said, expected);
  // One invoice more, the counter one past it, and its transaction sums to 0.
  int64_t sum = 0;
  for (const entry& each : entries(static_cast<dma>(
           stored_number(invoice, sales_invoice::transaction_link, 1)))) {
    sum += each.amount;
  }
  EXPECT_EQ(sum, 0);
  // Had the loser also taken a number, the counter would stand two past the start and not one.
  std::string next = number;
  ASSERT_TRUE(acctutil::next_number(next));
  EXPECT_EQ(invoice_counter(), next);
  const auto listed = stored_links(j1001, billed_records::job::invoice_links);
  // The job must list the invoice exactly once, although three of its lines were billed on it.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), static_cast<int64_t>(invoice)), 1);
}

}  // namespace
