// The billing page: its lines gathered from the job's activity, the switches, the ticks kept
// across refills, and the clicks on its boxes.
#include <gtest/gtest.h>

#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/timeticket_records.h"
#include "jobs/job/billing.h"
#include "jobs/job/billing_fill.h"
#include "jobs/job/tests/activity_records.h"
#include "jobs/job/tests/billing_fixture.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace {

namespace af = activity_fixture;
namespace jr = job_record;
namespace tt = timeticket_record;
using namespace jobs;

// Each test gets a fresh job J7000 with one ticket of three lines, one purchase, one allocation,
// two purchase orders and two sub-jobs with a ticket apiece. SetUp leaves the page unfilled, so a
// test that needs its rows calls load() first; the selection table and the schedule mark are
// tested without it.
struct BillPage : billing_test {
  void SetUp() override {
    employee = af::name(db, "E900", "Anna Larsen");
    vendor = af::name(db, "V900", "Valley Crop Supply");
    the_job = af::job(db, "J7000", "Activity");
    sub_a = af::job(db, "J7001", "Sub A", "", the_job);
    sub_b = af::job(db, "J7002", "Sub B", "", the_job);
    old_invoice = af::sales_invoice(db, "4100", {{"1", "10000"}});
    // Hours are given in hundredths: "850" comes back on the page as "8.5" and "250" as "2.5". The
    // second line names old_invoice, which makes it a billed line from the start.
    ticket = af::ticket(db, employee, "Spraying",
                        {{the_job, "850", "1500", "9000", "15000"},
                         {the_job, "800", "1500", "8000", "14000", old_invoice},
                         {the_job, "250", "1500", "2500", "4000"}},
                        0x4);
    {
      // The first line names its own income and cost accounts.
      unique_buf read(record::rcred(db, ticket));
      field::fld_put_num(read.get(), tt::sales_accounts, 1, static_cast<int64_t>(account("4010")));
      field::fld_put_num(read.get(), tt::cost_accounts, 1, static_cast<int64_t>(account("5010")));
      record::rcwrtd(db, read.release());
    }
    // The page takes the purchase's cost from the transaction's entry for the job, 12000, and its
    // amount from the purchase's own line, 15000.
    const dma bought = af::transaction(db, vendor, {{"12000", the_job}, {"-12000"}});
    purchase = af::purchase(db, "5000", "Spray rig rental", bought, {{"1", "15000"}});
    // The job's entry is negative here, yet the page shows the cost as 61000. The quantity set
    // below loses its sign in the same way: -100000 / 10000 = -10, shown as "10".
    const dma allocated = af::transaction(db, 0, {{"-61000", the_job}, {"61000"}});
    allocation = af::allocation(db, "2001", "Herbicide", allocated, {{"1", "89000"}});
    {
      unique_buf entry(record::rcred(db, allocation));
      field::fld_put(entry.get(), 3, 1, "-100000");  // ten-thousandths
      record::rcwrtd(db, entry.release());
    }
    sub_ticket_a = af::ticket(db, employee, "A work", {{sub_a, "100", "1500", "1000", "2000"}});
    sub_ticket_b = af::ticket(db, employee, "B work", {{sub_b, "200", "1500", "2000", "3000"}});
    const dma closed = af::purchase_order(db, "PO1", vendor, 0x2, {{the_job}});
    const dma open = af::purchase_order(db, "PO2", vendor, 0, {{the_job}});
    af::list(db, the_job, jr::labor_links, {ticket});
    af::list(db, the_job, jr::purchase_links, {purchase});
    af::list(db, the_job, jr::allocation_links, {allocation});
    af::list(db, the_job, jr::po_links, {closed, open});
    // The sub-jobs' tickets are listed under the sub-jobs and not under J7000, so they are absent
    // from the first fill and appear once the `is` switch is on.
    af::list(db, the_job, jr::subjob_links, {sub_a, sub_b});
    af::list(db, sub_a, jr::labor_links, {sub_ticket_a});
    af::list(db, sub_b, jr::labor_links, {sub_ticket_b});
    start();
    block().loaded_address = the_job;
    put(nu, "J7000");
    put_link(ow, static_cast<int64_t>(owner));
    // Drops what was told while the records were made, so that `told` starts with the page's own
    // messages.
    error::take_transcript();
  }

  // The bit is set here and load_bill_page has to clear it; the first test checks that, and its
  // check would prove nothing if the bit were not set beforehand.
  void load() {
    task.flag_word_0.set(0x4000);
    load_bill_page(task, block());
    keep_told();
  }
  void keep_told() {
    for (error::message& m : error::take_transcript()) told.push_back(std::move(m));
  }
  std::vector<page_line> lines() const { return page_lines(block()); }
  std::vector<std::string> kinds() const {
    std::vector<std::string> all;
    for (const page_line& line : lines()) all.push_back(line.kind);
    return all;
  }
  // Empties `told`, so a call returns what was shown since the previous one. Messages of other
  // kinds are dropped with it, so a test that looks for one of those must search `told` before
  // calling this.
  std::vector<std::string> open_po_messages() {
    keep_told();
    std::vector<std::string> all;
    for (const error::message& m : told) {
      if (m.kind == error::message_kind::show && m.flags == 0x44) all.push_back(m.text);
    }
    told.clear();
    return all;
  }
  // ToggleBill takes no arguments: the clicked prompt and row reach it through the task, so both
  // are set first. Rows count from 1 while lines() counts from 0, so click(bbl, 3) acts on
  // lines()[2].
  void click(slot s, int line = 1) {
    task.click_prompt = prompt(s);
    task.click_line = static_cast<uint16_t>(line);
    ToggleBill();
    keep_told();
  }
  std::vector<error::message> told;

  dma employee = 0, vendor = 0, the_job = 0, sub_a = 0, sub_b = 0, old_invoice = 0, ticket = 0,
      purchase = 0, allocation = 0, sub_ticket_a = 0, sub_ticket_b = 0;
};

TEST_F(BillPage, TheLinesOfEachKindWithTheirTextsAndLinks) {
  load();
  // Fatal on a mismatch, because the loop below indexes five rows.
  ASSERT_EQ(kinds(), (std::vector<std::string>{"Invt", "Prch", "Labr", "Labr", "Labr"}));
  EXPECT_EQ(open_po_messages(), std::vector<std::string>{"Job J7000 has open POs"});
  EXPECT_EQ(task.flag_word_0.bits() & 0x4000, 0u);
  const auto all = lines();
  struct expected {
    std::string_view doc, description, hours, cost, amount, box;
    dma source;
    int line;
  };
  const expected table[] = {
      {"2001-Inventory allocation", "Herbicide", "10", "61000", "89000", box_empty, allocation, 1},
      {"5000-Valley Crop Supply", "Spray rig rental", "", "12000", "15000", box_empty, purchase, 1},
      {"03/02/26-Anna Larsen", "Spraying", "8.5", "9000", "15000", box_empty, ticket, 1},
      {"03/02/26-Anna Larsen", "", "8", "8000", "14000", box_billed, ticket, 2},
      {"03/02/26-Anna Larsen", "", "2.5", "2500", "4000", box_empty, ticket, 3},
  };
  for (size_t n = 0; n < std::size(table); ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(all[n].doc_text, table[n].doc);
    EXPECT_EQ(all[n].description, table[n].description);
    EXPECT_EQ(all[n].quantity, table[n].hours);
    EXPECT_EQ(text_at(block(), bcs, all[n].line), table[n].cost);
    EXPECT_EQ(text_at(block(), bba, all[n].line), table[n].amount);
    EXPECT_EQ(all[n].box, table[n].box);
    EXPECT_EQ(all[n].source, table[n].source);
    EXPECT_EQ(all[n].source_line, table[n].line);
    EXPECT_EQ(all[n].job, the_job);
  }
  EXPECT_EQ(all[2].income_account, account("4010"));
  EXPECT_EQ(all[2].cost_account, account("5010"));
  // Row 3 is the ticket's first line, since the allocation and the purchase fill rows 1 and 2. The
  // ticket's second line names no accounts, so row 4 has an empty slot and an account of 0.
  EXPECT_EQ(text_at(block(), sgl, 3), "4010");
  EXPECT_EQ(text_at(block(), cgl, 3), "5010");
  EXPECT_EQ(text_at(block(), sgl, 4), "");
  EXPECT_EQ(all[3].income_account, 0);
}

TEST_F(BillPage, TheSwitchesChooseTheKindsBilledLinesAndSubJobs) {
  load();
  // Discards the message of the first fill, so that the next check counts the one told by the
  // refill that the click causes.
  open_po_messages();
  click(bir);  // billed lines off
  EXPECT_EQ(kinds(), (std::vector<std::string>{"Invt", "Prch", "Labr", "Labr"}));
  EXPECT_EQ(open_po_messages(), std::vector<std::string>{"Job J7000 has open POs"});
  click(inr);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"Prch", "Labr", "Labr"}));
  click(pur);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"Labr", "Labr"}));
  click(lar);
  EXPECT_TRUE(kinds().empty());
  click(lar);
  click(is);
  // The sub-jobs' lines follow the job's own, none overwritten.
  const auto all = lines();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2].source, sub_ticket_a);
  EXPECT_EQ(all[2].job, sub_a);
  EXPECT_EQ(all[3].source, sub_ticket_b);
  EXPECT_EQ(all[3].job, sub_b);
  EXPECT_EQ(all[0].source, ticket);
  EXPECT_EQ(all[1].source_line, 3);
}

TEST_F(BillPage, TicksComeBackAfterARefillAndSelectAllSkipsBilledLines) {
  load();
  click(bbl, 3);
  EXPECT_EQ(lines()[2].box, box_ticked);
  ASSERT_EQ(bill_selection(task, block()).size(), 1u);
  // Turning labor off takes the ticked row off the page, so the tick seen after the second click
  // has to come from the selection, which outlives the rows.
  click(lar);
  click(lar);
  EXPECT_EQ(lines()[2].box, box_ticked);
  click(bbl, 3);
  EXPECT_EQ(lines()[2].box, box_empty);
  EXPECT_TRUE(bill_selection(task, block()).empty());
  // "SA" ticks every unbilled line, in page order.
  click(sa);
  const auto all = lines();
  EXPECT_EQ(all[3].box, box_billed);
  for (int n : {0, 1, 2, 4}) EXPECT_EQ(all[n].box, box_ticked) << n;
  const auto selection = bill_selection(task, block());
  ASSERT_EQ(selection.size(), 4u);
  EXPECT_EQ(selection[0].address, static_cast<int64_t>(allocation));
  EXPECT_EQ(selection[3].address, static_cast<int64_t>(ticket));
  EXPECT_EQ(selection[3].line, 3);
  click(sa);
  EXPECT_TRUE(bill_selection(task, block()).empty());
  EXPECT_EQ(lines()[3].box, box_billed);
}

TEST_F(BillPage, UnbillingNeedsTheRightAndClearsOnlyThatLinesMarks) {
  load();
  settings(wip_settings, "RIGHT 2048,35 = 17\nRIGHT 4,9 = 2\n");
  // The whole record is compared, so a change to a field that the test does not name would show as
  // well.
  const std::string before = bytes(ticket);
  click(bbl, 4);
  bool refused = false;
  for (const error::message& m : told) {
    refused |= m.text == "You must have full privileges to un-bill a line" && m.flags == 0x2000000;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(bytes(ticket), before);

  settings(wip_settings, all_rights);
  // The expected record is built in memory and not written. It has to be read before the click,
  // which changes the stored one.
  unique_buf expected(record::rcred(db, ticket));
  field::fld_put(expected.get(), tt::job_billed, 2, "");
  field::fld_put_num(expected.get(), tt::billed_invoice_links, 2, 0);
  const auto expected_bytes = bytes_of(expected.get());
  // The answers are scripted ahead because ToggleBill asks both questions while the click is being
  // handled.
  error::script_answer("Do you want to un-bill this line", "Y");
  error::script_answer("This line will be un-billed immediately! Continue", "Y");
  click(bbl, 4);
  EXPECT_EQ(lines()[3].box, box_empty);
  EXPECT_EQ(stored_number(ticket, tt::billed_invoice_links, 2), 0);
  // Only that line's two fields changed.
  EXPECT_EQ(bytes(ticket), std::string(expected_bytes.begin(), expected_bytes.end()));
}

TEST_F(BillPage, AnsweringNoToEitherQuestionChangesNothing) {
  load();
  const std::string before = bytes(ticket);
  // A Yes to the first question alone must write nothing; the record changes after the second one.
  error::script_answer("Do you want to un-bill this line", "Y");
  error::script_answer("This line will be un-billed immediately! Continue", "N");
  click(bbl, 4);
  EXPECT_EQ(bytes(ticket), before);
  EXPECT_EQ(lines()[3].box, box_billed);
}

TEST_F(BillPage, BilledLinesAreNeverTickedAgain) {
  load();
  // Rows 1 and 5 are the allocation and the ticket's third line, so the invoice draws on two
  // source records.
  click(bbl, 1);
  click(bbl, 5);
  error::script_answer("[Q]uit", "");
  const dma invoice = make_bill_invoice(task, block());
  keep_told();
  ASSERT_NE(invoice, 0);
  // This fill must find both rows billed in the stored records and also drop their ticks from the
  // selection, which would otherwise offer them to the next billing.
  load();
  const auto all = lines();
  EXPECT_EQ(all[0].box, box_billed);
  EXPECT_EQ(all[4].box, box_billed);
  EXPECT_TRUE(bill_selection(task, block()).empty());
  // A second billing at once has nothing ticked.
  error::script_answer("haven't selected anything", "N");
  EXPECT_EQ(make_bill_invoice(task, block()), 0);
  keep_told();
}

TEST_F(BillPage, TheSelectionTableRefusesTheTenThousandth) {
  for (int64_t n = 1; n <= static_cast<int64_t>(bill_selection_limit); ++n) {
    ASSERT_TRUE(bill_select(task, block(), {n, 1}));
  }
  // 20000 is a new address and not a repeat of one in the table, so the refusal comes from the
  // table being full.
  EXPECT_FALSE(bill_select(task, block(), {20000, 1}));
  EXPECT_EQ(bill_selection(task, block()).size(), bill_selection_limit);
  // Removing the first entry moves the second to the front, so the selection keeps its order.
  bill_unselect(block(), {1, 1});
  EXPECT_EQ(bill_selection(task, block()).front().address, 2);
}

TEST_F(BillPage, TheScheduleMarkFlips) {
  click(scm, 2);
  EXPECT_EQ(text_at(block(), scm, 2), "{{v4,b=checkmark,w.16,d.08}}");
  click(scm, 2);
  EXPECT_EQ(text_at(block(), scm, 2), "");
}

}  // namespace
