/*
 * Checks how a job's linked documents are read into sources and how those add up to totals. A test
 * files its documents with the activity_fixture builders, enters them in the job's lists, and only
 * then reads the job, since the reading starts from those lists. The expected figures follow from
 * the line texts, so a changed line changes the sums below it. Messages are checked with shown(),
 * which hands over what has been told so far and empties it.
 */
#include <gtest/gtest.h>

#include "common/job_records.h"
#include "jobs/job/activity.h"
#include "jobs/job/tests/activity_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "record/records.h"

using namespace jobs;
namespace af = activity_fixture;
namespace jr = job_record;

namespace {

struct job_activity_reading : job_test {
  void SetUp() override {
    // Drops whatever was told before the test, so that later checks of shown() see the test's own
    // messages.
    shown();
    employee = af::name(db, "E900", "Anna Larsen");
    vendor = af::name(db, "V900", "Valley Crop Supply");
    the_job = af::job(db, "J7000", "Activity", "");
    // The sub-job knows its master, but the master does not list it until a test adds it to
    // subjob_links.
    sub_job = af::job(db, "J7001", "Sub", "", the_job);
    // Unit prices have four decimals and a blank quantity counts as one: 1 x 15.0000 plus 2 x
    // 2.5000 is 20.00, read back as 2000.
    billing = af::sales_invoice(db, "4100", {{"", "150000"}, {"2", "25000"}});
  }

  job_activity read(dma job_address) {
    const unique_buf record(record::rcred(db, job_address));
    return read_job_activity(reads, job_address, record.get());
  }

  // A placeholder until the test assigns activity_reads(db). The object is kept from one read to
  // the next and remembers what it has already told, so a second read with it does not repeat a
  // message.
  activity_reads reads{0};
  dma employee = 0, vendor = 0, the_job = 0, sub_job = 0, billing = 0;
};

// Only the first two lines charge the job, so hours are 400 + 800. The first line's stored cost of
// 6000 is used as it is, while the second stores 0 and gets its cost from hours and rate. One of
// the two lines is billed, which makes the source "Part" with 10000 of 30000.
TEST_F(job_activity_reading, ATicketGivesOneSourceWithItsLinesOfTheJobSummed) {
  reads = activity_reads(db);
  const dma ticket = af::ticket(db, employee, "Spraying\xFE" "North",
                                {{the_job, "400", "1500", "6000", "10000", billing},
                                 {the_job, "800", "1525", "0", "20000"},
                                 {sub_job, "100", "1500", "1500", "2500"}});
  af::list(db, the_job, jr::labor_links, {ticket, ticket});
  const job_activity activity = read(the_job);
  ASSERT_EQ(activity.labor.size(), 1u);  // listed twice: one source
  const activity_source& source = activity.labor[0];
  EXPECT_EQ(source.text, "03/02/26-Anna Larsen");
  EXPECT_EQ(source.description, "Spraying\xFE" "North");
  EXPECT_EQ(source.hours(), 1200);
  EXPECT_EQ(source.cost(), 6000 + 12200);  // JCS 0: 800 x 1525 / 100
  EXPECT_EQ(source.amount(), 30000);
  EXPECT_EQ(source.billed_amount(), 10000);
  EXPECT_EQ(billed_text(source.billed()), "Part");
  ASSERT_EQ(source.lines.size(), 2u);
  EXPECT_EQ(source.lines[0].line, 1);
  EXPECT_EQ(source.lines[1].line, 2);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(job_activity_reading, TheSectionsOverOneFixture) {
  reads = activity_reads(db);
  // Only a sub-job's line: no source of the job itself.
  const dma sub_ticket = af::ticket(db, employee, "", {{sub_job, "100", "1500", "1500", "2500"}});
  // A rate of three decimals: 200 x 15250 / 1000.
  const dma fine_rate = af::ticket(db, employee, "", {{the_job, "200", "15250", "", "4000", billing}},
                                   0x2);
  // The purchase's cost and amount come from different records: 12000 from entry 1 of this
  // transaction, 15000 from the invoice line that names the entry.
  const dma bought = af::transaction(db, vendor, {{"12000", the_job}, {"-12000"}});
  const dma purchase = af::purchase(db, "5000", "Spray rig rental", bought, {{"1", "15000"}});
  const dma voided_entries = af::transaction(db, vendor, {{"9000", the_job}, {"-9000"}});
  // Status 0x1 marks the invoice voided. Its line and entry are otherwise good, so the status
  // alone must keep it out.
  const dma voided = af::purchase(db, "5001", "Voided", voided_entries, {{"1", "9900"}}, 0x1);
  // An allocation carries the job's entry as a negative amount, so the sign is turned to get a
  // cost of 61000.
  const dma allocated = af::transaction(db, 0, {{"-61000", the_job}, {"61000"}});
  const dma allocation = af::allocation(db, "2001", "Herbicide for J7000", allocated,
                                        {{"1", "89000"}});
  const dma closed = af::purchase_order(db, "PO1", vendor, 0x2, {{the_job}});
  // The job stands on the second line here, so finding it takes more than a look at the first
  // line.
  const dma open = af::purchase_order(db, "PO2", vendor, 0, {{sub_job}, {the_job}});
  const dma other = af::purchase_order(db, "PO3", vendor, 0, {{sub_job}});
  af::list(db, the_job, jr::labor_links, {sub_ticket, fine_rate});
  af::list(db, the_job, jr::purchase_links, {purchase, voided, purchase});
  af::list(db, the_job, jr::allocation_links, {allocation});
  // The closed order is listed first on purpose: the open one must still come out ahead of it.
  af::list(db, the_job, jr::po_links, {closed, open, other});
  af::list(db, the_job, jr::invoice_links, {billing});

  const job_activity activity = read(the_job);
  ASSERT_EQ(activity.labor.size(), 1u);
  EXPECT_EQ(activity.labor[0].address, fine_rate);
  EXPECT_EQ(activity.labor[0].cost(), 3050);
  EXPECT_EQ(billed_text(activity.labor[0].billed()), "Yes");

  ASSERT_EQ(activity.purchases.size(), 1u);  // the voided one gives nothing
  EXPECT_EQ(activity.purchases[0].text, "5000-Valley Crop Supply");
  EXPECT_EQ(activity.purchases[0].description, "Spray rig rental");
  EXPECT_EQ(activity.purchases[0].cost(), 12000);
  EXPECT_EQ(activity.purchases[0].amount(), 15000);
  EXPECT_EQ(billed_text(activity.purchases[0].billed()), "No");
  EXPECT_EQ(activity.purchases[0].lines[0].entry, 1);

  ASSERT_EQ(activity.allocations.size(), 1u);
  EXPECT_EQ(activity.allocations[0].text, "2001-Inventory allocation");
  EXPECT_EQ(activity.allocations[0].description, "Herbicide for J7000");
  EXPECT_EQ(activity.allocations[0].cost(), 61000);  // the entry's amount subtracted
  EXPECT_EQ(activity.allocations[0].amount(), 89000);

  ASSERT_EQ(activity.orders.size(), 2u);  // the open one first, PO3 has no line of the job
  EXPECT_EQ(activity.orders[0].text, "PO2-Valley Crop Supply");
  EXPECT_FALSE(activity.orders[0].closed);
  EXPECT_EQ(activity.orders[1].text, "PO1-Valley Crop Supply");
  EXPECT_TRUE(activity.orders[1].closed);

  ASSERT_EQ(activity.invoices.size(), 1u);
  EXPECT_EQ(activity.invoices[0].number, "4100");
  EXPECT_EQ(activity.invoices[0].total, 2000);  // (1 x 1500.00) + (2 x 250.00), in hundredths

  // Labor, purchases and allocations make up the totals; orders and invoices add nothing. Cost is
  // 76050 and amount 108000, and the 4000 billed is the one labor line with a billing link.
  activity_totals totals;
  add_activity(activity, totals);
  EXPECT_EQ(totals.cost, 3050 + 12000 + 61000);
  EXPECT_EQ(totals.amount, 4000 + 15000 + 89000);
  EXPECT_EQ(totals.billed, 4000);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(job_activity_reading, ALineWhoseValueReadsNoNumberIsLeftOutWithOneMessage) {
  reads = activity_reads(db);
  const dma ticket = af::ticket(db, employee, "",
                                {{the_job, "8.5x", "1500", "100", "200"},
                                 {the_job, "100", "1500", "1500", "2500"},
                                 {the_job, "100", "1500", "1500", "x"}});
  const dma bought = af::transaction(db, vendor, {{"12000", the_job}, {"-12000"}});
  // The transaction has two entries, so a line that names entry 9 has no amount to take and is
  // treated like an unreadable number.
  const dma purchase = af::purchase(db, "5000", "", bought, {{"9", "100"}, {"1", "15000"}});
  af::list(db, the_job, jr::labor_links, {ticket});
  af::list(db, the_job, jr::purchase_links, {purchase});
  const job_activity activity = read(the_job);
  ASSERT_EQ(activity.labor.size(), 1u);
  EXPECT_EQ(activity.labor[0].hours(), 100);
  ASSERT_EQ(activity.purchases.size(), 1u);
  EXPECT_EQ(activity.purchases[0].amount(), 15000);
  EXPECT_THAT(shown(), ElementsAre("44 Time ticket 03/02/26-Anna Larsen: lines 1, 3 read no "
                                   "number and are left out",
                                   "44 Purchase invoice 5000: line 1 reads no number and is left "
                                   "out"));
  // Read again within the same display: told once.
  read(the_job);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(job_activity_reading, TotalsCoverEverySubJobOnceEvenThroughACycle) {
  reads = activity_reads(db);
  const dma second = af::job(db, "J7002", "Second", "", the_job);
  const dma deeper = af::job(db, "J7003", "Deeper", "", second);
  af::list(db, the_job, jr::subjob_links, {sub_job, second});
  af::list(db, second, jr::subjob_links, {deeper});
  af::list(db, deeper, jr::subjob_links, {the_job});  // a stored cycle
  // Three jobs list this ticket and each must take just its own line from it. Taking the whole
  // ticket at each job would count 1000, 1100 and 1300 three times.
  const dma shared = af::ticket(db, employee, "",
                                {{the_job, "100", "1000", "1000", "2000", billing},
                                 {sub_job, "100", "1000", "1100", "2200"},
                                 {deeper, "100", "1000", "1300", "2600"}});
  const dma own = af::ticket(db, employee, "", {{second, "100", "1000", "1200", "2400", billing}});
  af::list(db, the_job, jr::labor_links, {shared});
  af::list(db, sub_job, jr::labor_links, {shared});
  af::list(db, second, jr::labor_links, {own});
  af::list(db, deeper, jr::labor_links, {shared});
  const unique_buf record(record::rcred(db, the_job));
  activity_totals totals;
  // The call walks down through subjob_links by itself. The cycle leads back to the_job, whose
  // 1000 must not be added again: the four jobs give a cost of 4600, an amount of 9200 and 4400
  // billed.
  total_job_activity(reads, totals, the_job, record.get());
  EXPECT_EQ(totals.cost, 1000 + 1100 + 1200 + 1300);
  EXPECT_EQ(totals.amount, 2000 + 2200 + 2400 + 2600);
  EXPECT_EQ(totals.billed, 2000 + 2400);
}

// Slashes go in after the second and fourth digits and the rest is kept, so the year stays at two
// or four digits as stored. An empty date gets no slashes.
TEST(job_activity_text, TheTicketDateTakesItsSlashes) {
  EXPECT_EQ(slashed_date("030226"), "03/02/26");
  EXPECT_EQ(slashed_date("03022026"), "03/02/2026");
  EXPECT_EQ(slashed_date(""), "");
}

}  // namespace
