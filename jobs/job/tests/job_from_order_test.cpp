/*
 * Types a dot and an order number into `nu` and checks the job that `number` makes from the stored
 * sales order. The order names a centre, and the centre leads to time tickets, transactions,
 * purchase invoices and purchase orders. Each test writes the records it needs first, runs the
 * handler through `enter`, and then reads the job and the records back from the database. Links
 * are checked from both ends: the job's lists and the job links on the lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>

#include "common/gbl.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/sales_order_record.h"
#include "common/timeticket_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace jobs;
namespace jr = job_record;
namespace tt = timeticket_record;
namespace tf = journal::transaction_field;

namespace {

// `SetUp` writes the settings and the date before `start`, and the centre after it. All records of
// a test refer to `centre`, so it must be there before any helper below is called.
struct job_from_orders : job_test {
  void SetUp() override {
    settings("SITE CODE = LUNDOVER\n");
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    // A centre of its own, so that none of the demo's documents names it.
    centre = write("GL", [](buf_block* r) {
      field::fld_put(r, 1, 1, ".90");
      field::fld_put(r, 2, 1, "Fence Crew");
      field::fld_put_num(r, -20, 4, 0x1);
    });
    ASSERT_NE(centre, 0);
    // Takes the messages of the start, so that later checks see those of the handler.
    shown();
  }

  // Fills a new record of the file and returns its address once written. The buffer is freed on
  // return, so `fill` must not keep the pointer.
  dma write(std::string_view file, const std::function<void(buf_block*)>& fill) const {
    const unique_buf made(record::rcalc(db, record::dadfil(db, file)));
    fill(made.get());
    return record::rcwrt(db, made.get());
  }
  dma order() const {
    return write(sales_order::file_name, [&](buf_block* r) {
      field::fld_put(r, sales_order::number, 1, "SO9001");
      field::fld_put(r, sales_order::description, 1, "Fence line work");
      field::fld_put_num(r, sales_order::name_link, 1, find("NAME", "C100"));
      field::fld_put_num(r, sales_order::line_accounts, 1, find("GL", "4010"));
      // The centre is the second occurrence, behind account 4010, so looking at the first one
      // alone would not find it.
      field::fld_put_num(r, sales_order::line_accounts, 2, centre);
      field::fld_put_num(r, sales_order::date, sales_order::header_width,
                         text::text_to_date("03/01/2026"));
    });
  }
  // A ticket of the employee with a line on the centre: at its first level or, for the second
  // line, at its second level; `other_job` on that line.
  dma ticket(std::string_view employee, int line, dma other_job = 0) const {
    // Account links 1 and 3 both get 6100. With `line` 1 the centre goes into account link 2; with
    // `line` 2 that link stays unset and the centre goes into occurrence 2 of
    // `first_account_level`. `job_links` is counted by line.
    return write(tt::file_name, [&](buf_block* r) {
      field::fld_put_num(r, tt::name_link, 0, find("NAME", employee));
      field::fld_put_num(r, tt::account_links, 1, find("GL", "6100"));
      field::fld_put_num(r, tt::account_links, 3, find("GL", "6100"));
      if (line == 1) field::fld_put_num(r, tt::account_links, 2, centre);
      if (line == 2) field::fld_put_num(r, tt::first_account_level, 2, centre);
      if (other_job) field::fld_put_num(r, tt::job_links, line, other_job);
    });
  }

  dma centre = 0;
};

TEST_F(job_from_orders, AnOrdersCentreGivesAJobWithItsTicketsAndPurchases) {
  const dma sales = order();
  const dma first = ticket("E100", 1), second = ticket("E200", 2);
  const dma elsewhere = ticket("E100", 1, job("J1001"));
  // Only the first line carries the centre, so job link 1 is expected to be filled and job link 2
  // to stay 0.
  const dma transaction = write("TRANSACTION", [&](buf_block* r) {
    field::fld_put_num(r, tf::accounts, 1, find("GL", "1300"));
    field::fld_put_num(r, tf::first_level, 1, centre);
    field::fld_put_num(r, tf::accounts, 2, find("GL", "2000"));
  });
  // The invoice does not name the centre itself; it can be reached only through its transaction.
  // The purchase order below names the centre on its own line.
  const dma invoice = write(purchasing_records::purchase_invoice::file_name, [&](buf_block* r) {
    field::fld_put(r, purchasing_records::purchase_invoice::number, 1, "P9001");
    field::fld_put_num(r, purchasing_records::purchase_invoice::transaction_link, 1, transaction);
  });
  const dma purchase_order = write(purchasing_records::purchase_order::file_name, [&](buf_block* r) {
    field::fld_put(r, purchasing_records::purchase_order::number, 1, "PO9001");
    field::fld_put_num(r, purchasing_records::purchase_order::line_level_2, 1, centre);
  });
  ASSERT_NE(sales, 0);
  ASSERT_NE(transaction, 0);

  // The dot marks the entry as an order's number and is not part of the job's: ".SO9001" gives job
  // "SO9001".
  enter(nu, ".SO9001", number);
  const dma made = job("SO9001");
  ASSERT_NE(made, 0) << testing::PrintToString(shown());
  EXPECT_EQ(block().loaded_address, made) << "the new job is shown";
  EXPECT_EQ(stored_text(made, jr::title), "Fence line work");
  EXPECT_EQ(stored_number(made, jr::owner_link), find("NAME", "C100"));
  EXPECT_EQ(stored_number(made, jr::bd_date.field, jr::bd_date.width),
            text::text_to_date("03/01/2026"));
  std::vector<int64_t> tickets = stored_links(made, jr::labor_links);
  std::ranges::sort(tickets);
  // `elsewhere` is listed on the new job too, although its line keeps its link to J1001. Both
  // lists are sorted because the order of the tickets is not being tested.
  std::vector<int64_t> expected{first, second, elsewhere};
  std::ranges::sort(expected);
  EXPECT_EQ(tickets, expected);
  EXPECT_EQ(stored_links(made, jr::purchase_links), std::vector<int64_t>{invoice});
  EXPECT_EQ(stored_links(made, jr::po_links), std::vector<int64_t>{purchase_order});
  EXPECT_EQ(stored_number(first, tt::job_links, 1), made);
  EXPECT_EQ(stored_number(second, tt::job_links, 2), made);
  EXPECT_EQ(stored_number(second, tt::job_links, 1), 0) << "a line of another centre";
  EXPECT_EQ(stored_number(elsewhere, tt::job_links, 1), job("J1001")) << "another job's line";
  EXPECT_EQ(stored_number(transaction, tf::job_links, 1), made);
  EXPECT_EQ(stored_number(transaction, tf::job_links, 2), 0);
  EXPECT_EQ(stored_number(purchase_order, purchasing_records::purchase_order::job_links, 1), made);
}

TEST_F(job_from_orders, WithoutTheOrderNothingIsMade) {
  // `order` is not called in this test, so no SO4040 is stored; the entry must end in the message
  // without leaving a job behind.
  enter(nu, ".SO4040", number);
  EXPECT_THAT(shown(), testing::Contains("2000000 Can't find the job"));
  EXPECT_EQ(job("SO4040"), 0);
}

TEST_F(job_from_orders, ATicketInUseIsPassedOver) {
  order();
  const dma free_ticket = ticket("E100", 1), busy = ticket("E200", 1);
  // `held` lets the handler start only once the other thread has the ticket locked, and `done`
  // keeps the lock until the handler has returned. `done` must be counted down before `join`, or
  // both threads would wait for each other.
  std::latch held(1), done(1);
  std::thread holder([&] {
    buf_block* const locked = record::rcredl(db, busy);
    held.count_down();
    done.wait();
    basecore::buf_free(locked);
  });
  held.wait();
  enter(nu, ".SO9001", number);
  done.count_down();
  holder.join();
  EXPECT_THAT(shown(), testing::Contains("800 A time ticket was not changed: it is in use"));
  const dma made = job("SO9001");
  ASSERT_NE(made, 0);
  // The busy ticket is missing from the job's list and its line has no job link, so neither side
  // points to the other. The job itself is still made with the free ticket.
  EXPECT_EQ(stored_links(made, jr::labor_links), std::vector<int64_t>{free_ticket});
  EXPECT_EQ(stored_number(busy, tt::job_links, 1), 0);
}

}  // namespace
