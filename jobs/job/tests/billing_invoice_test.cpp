// The sales invoice made from the ticked lines of the billing page: its lines, amounts and
// entries, the marks on the billed records, the job's list, and every way it is refused with
// nothing written.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/billed_records.h"
#include "common/sales_invoice_record.h"
#include "common/purchasing_records.h"
#include "common/timeticket_records.h"
#include "jobs/job/tests/billing_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "tests/support/faults.h"
#include "record/records.h"

namespace {

namespace inv = sales_invoice;
namespace tt = timeticket_record;
using jobs::box_ticked;

// Runs one billing at a time and keeps what it said. The answer stays set from one bill() to the
// next until the test changes it; left empty, it accepts the selected amount unchanged.
struct BillInvoice : billing_test {
  std::string answer = "";
  // What the last billing showed and asked.
  std::vector<error::message> told;
  // Returns the new invoice's address, or 0 when nothing was made. The messages are moved into
  // told, where shown() and question() look, so they describe the latest billing only. Answers to
  // other questions must be scripted before each call, since the script is emptied at the end.
  dma bill() {
    error::script_answer("[Q]uit", answer);
    const dma made = jobs::make_bill_invoice(task, block());
    told = error::take_transcript();
    error::clear_script();  // an answer the billing did not ask for is not kept for the next
    return made;
  }
  std::string text(dma record, int field, int occurrence = 1) const {
    return stored_text(record, field, occurrence);
  }
  std::vector<std::string> shown(uint32_t flags) const {
    std::vector<std::string> all;
    for (const error::message& m : told) {
      // A message must carry all the bits asked for, not just one of them.
      if (m.kind == error::message_kind::show && (m.flags & flags) == flags) all.push_back(m.text);
    }
    return all;
  }
  // Gives the first question that asked for input, or an empty text when none was asked.
  std::string question() const {
    for (const error::message& m : told) {
      if (m.kind == error::message_kind::input) return m.text;
    }
    return "";
  }
};

TEST_F(BillInvoice, TwoLaborLinesGiveTheirPricesEntriesAndMarks) {
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"850", "9000", "15000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
        {"Labr", ticket, 2, "8.5", "9000", "15000", 0, 0, box_ticked}});
  // Read before billing, because a successful billing moves the counter on.
  const std::string number = invoice_counter();
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(text(invoice, inv::number), number);
  EXPECT_EQ(text(invoice, inv::description, 1), "Job Number: J1001, Spring Spraying");
  for (int n : {2, 3}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(text(invoice, inv::qty_ordered, n), "8.5");
    EXPECT_EQ(text(invoice, inv::qty_shipped, n), "8.5");
    EXPECT_EQ(text(invoice, inv::description, n), "Spraying");
    // The price is the amount over the quantity, rounded to four decimals: 150.00 / 8.5 = 17.6471.
    // The cost below is made the same way: 90.00 / 8.5 = 10.5882.
    EXPECT_EQ(text(invoice, inv::unit_price, n), "176471");
    EXPECT_EQ(text(invoice, inv::first_col + 2, n), "105882");
    EXPECT_EQ(stored_number(invoice, inv::source_links, n), static_cast<int64_t>(ticket));
  }
  // These fields hold positions in the transaction. A line with a cost takes three entries, sale,
  // inventory and cost, so the first has 1 to 3, the second 4 to 6, and the receivable follows as
  // 7.
  EXPECT_EQ(text(invoice, inv::posting_line, 2), "1");
  EXPECT_EQ(text(invoice, inv::inventory_line, 2), "2");
  EXPECT_EQ(text(invoice, inv::cost_line, 2), "3");
  EXPECT_EQ(text(invoice, inv::posting_line, 3), "4");
  EXPECT_EQ(text(invoice, inv::inventory_line, 3), "5");
  EXPECT_EQ(text(invoice, inv::cost_line, 3), "6");
  EXPECT_EQ(text(invoice, inv::receivable_line, 1), "7");
  const dma transaction = static_cast<dma>(stored_number(invoice, inv::transaction_link, 1));
  ASSERT_NE(transaction, 0);
  const dma sales = account("4010"), labor_wip = account("1410"), cogs = account("5010"),
            receivable = account("1200");
  // Credits are negative and the whole sums to zero: each line moves its 9000 from work in
  // progress to cost, and the two sales of 15000 meet the receivable of 30000. The receivable
  // carries no job.
  const std::vector<entry> expected{
      {-15000, sales, j1001},  {-9000, labor_wip, j1001}, {9000, cogs, j1001},
      {-15000, sales, j1001},  {-9000, labor_wip, j1001}, {9000, cogs, j1001},
      {30000, receivable, 0},
  };
  EXPECT_EQ(entries(transaction), expected);
  // The marks: the day as eight digits and the invoice, on both lines; the job lists it.
  const std::string today = text::date_to_digits8(block().today_day);
  for (int n : {1, 2}) {
    EXPECT_EQ(stored_text(ticket, tt::job_billed, n), today);
    EXPECT_EQ(stored_number(ticket, tt::billed_invoice_links, n), static_cast<int64_t>(invoice));
  }
  const std::vector<int64_t> listed = stored_links(j1001, billed_records::job::invoice_links);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.back(), static_cast<int64_t>(invoice));
  // Exactly one number is used up: the counter now stands at the one after the invoice's.
  std::string next = number;
  ASSERT_TRUE(acctutil::next_number(next));
  EXPECT_EQ(invoice_counter(), next);
}

// The answer is in whole currency units, so "500" means 50000 hundredths. The lines come to 30000,
// and the missing 20000 becomes a line of its own, priced 200.0000.
TEST_F(BillInvoice, ANewAmountAddsTheContractLine) {
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"850", "9000", "15000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
        {"Labr", ticket, 2, "8.5", "9000", "15000", 0, 0, box_ticked}});
  answer = "500";
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(text(invoice, inv::unit_price, 4), "2000000");
  EXPECT_EQ(text(invoice, inv::description, 4), "Contract amount");
  // The contract line has a sale but no cost, so it takes the single entry 7 and pushes the
  // receivable to 8.
  EXPECT_EQ(text(invoice, inv::posting_line, 4), "7");
  EXPECT_EQ(text(invoice, inv::receivable_line, 1), "8");
  const auto all = entries(static_cast<dma>(stored_number(invoice, inv::transaction_link, 1)));
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[6], (entry{-20000, account("4010"), j1001}));
  EXPECT_EQ(all[7], (entry{50000, account("1200"), 0}));
}

// With a yes to going on, an invoice is still made, but it has the heading line alone and no
// transaction. The amount question comes without its first part, as there is no estimate, contract
// or selection to show.
TEST_F(BillInvoice, NothingTickedAsksAndWritesOnlyTheDescription) {
  show_job();
  error::script_answer("haven't selected anything", "Y");
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(question(), "[Q]uit, Enter new billing amount or [Enter] without changing");
  EXPECT_EQ(text(invoice, inv::description, 1), "Job Number: J1001, Spring Spraying");
  EXPECT_EQ(text(invoice, inv::description, 2), "");
  EXPECT_EQ(stored_number(invoice, inv::transaction_link, 1), 0);
}

TEST_F(BillInvoice, TheQuestionShowsEstimateContractAndSelection) {
  show_job();
  // Both amounts are in hundredths: 120000 shows as $1,200.00 and 300000 as $3,000.00.
  put(jobs::pe, "120000");
  put(jobs::pa, "300000");
  const dma ticket = make_ticket({{"850", "9000", "15000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked}});
  answer = "Q";
  EXPECT_EQ(bill(), 0);
  EXPECT_EQ(question(),
            " Estimate: $1,200.00, {{c=ired}}Contract: $3,000.00{{c=}}, Selected for this "
            "billing: $150.00\r\r[Q]uit, Enter new billing amount or [Enter] without changing");
  EXPECT_EQ(stored_text(ticket, tt::job_billed, 1), "");
}

// Goes through three refusals in a row, with the counter and the ticket's bytes compared once at
// the end, so a write by any of them would show.
TEST_F(BillInvoice, RefusalsWriteNothing) {
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked}});
  const std::string counter = invoice_counter();
  const std::string before = bytes(ticket);
  // No owner.
  put_link(jobs::ow, 0);
  EXPECT_EQ(bill(), 0);
  EXPECT_EQ(shown(jobs::refusal), std::vector<std::string>{"Customer is required"});
  // The owner has to be back before the next case, or that one would be refused for the missing
  // customer and not for the quit.
  put_link(jobs::ow, static_cast<int64_t>(owner));
  // Quit at the amount question.
  answer = "Q";
  EXPECT_EQ(bill(), 0);
  // With "Q" still set, the last case could end at the amount question and prove nothing about the
  // answer "N".
  answer = "";
  // Nothing ticked, and no to going on.
  page({{"Labr", ticket, 1, "8.5", "9000", "15000"}});
  error::script_answer("haven't selected anything", "N");
  EXPECT_EQ(bill(), 0);
  EXPECT_EQ(invoice_counter(), counter);
  EXPECT_EQ(bytes(ticket), before);
}

TEST_F(BillInvoice, NoRightToAddInvoicesDoesNothing) {
  // The settings are replaced before show_job(), leaving the right to the job screen but not the
  // one to add invoices.
  settings(wip_settings, "RIGHT 2048,35 = 17\n");
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked}});
  const std::string counter = invoice_counter();
  EXPECT_EQ(bill(), 0);
  EXPECT_EQ(invoice_counter(), counter);
  EXPECT_EQ(stored_text(ticket, tt::job_billed, 1), "");
}

// What counts is the stored ticket, not the page: the page still shows both lines ticked and
// unbilled, but the ticket already links them to the first invoice. With no line left to bill,
// nothing is made and the counter stays.
TEST_F(BillInvoice, BillingAgainBillsNothingTwice) {
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"200", "1000", "3000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
        {"Labr", ticket, 2, "2", "1000", "3000", 0, 0, box_ticked}});
  const dma first = bill();
  ASSERT_NE(first, 0);
  // The same page billed again (the clerk's page not refreshed, or another station's page).
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
        {"Labr", ticket, 2, "2", "1000", "3000", 0, 0, box_ticked}});
  const std::string counter = invoice_counter();
  const std::string before = bytes(ticket);
  EXPECT_EQ(bill(), 0);
  const std::string number = stored_text(first, inv::number);
  // The message names the line within the source record and the document text shown on the page,
  // here "DOC".
  EXPECT_EQ(shown(0x800),
            (std::vector<std::string>{"Line 1 of DOC was billed meanwhile on invoice " + number,
                                      "Line 2 of DOC was billed meanwhile on invoice " + number}));
  EXPECT_EQ(invoice_counter(), counter);
  EXPECT_EQ(bytes(ticket), before);
}

TEST_F(BillInvoice, ALineBilledMeanwhileIsLeftOut) {
  show_job();
  // The second line is stored with billed link 1. Any link other than 0 marks it as billed, and
  // the same 1 must still be there afterwards.
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"200", "1000", "3000", 0, 1}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
        {"Labr", ticket, 2, "2", "1000", "3000", 0, 0, box_ticked}});
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(text(invoice, inv::description, 2), "Spraying");
  EXPECT_EQ(text(invoice, inv::description, 3), "");
  EXPECT_EQ(stored_number(ticket, tt::billed_invoice_links, 2), 1);
  const auto all = entries(static_cast<dma>(stored_number(invoice, inv::transaction_link, 1)));
  // One line gives three entries and the receivable a fourth. The receivable is 15000 and not
  // 18000, so the line left out is missing from the total too.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].amount, 15000);
}

// An amount cannot be divided by a quantity of zero or blank, so one unit carries all of it:
// 150.00 becomes a price of 150.0000, stored as "1500000", and the cost of 90.00 becomes "900000".
TEST_F(BillInvoice, AQuantityOfZeroBillsOneUnit) {
  show_job();
  const dma ticket = make_ticket({{"0", "9000", "15000"}, {"", "1000", "3000"}});
  page({{"Labr", ticket, 1, "0", "9000", "15000", 0, 0, box_ticked},
        {"Labr", ticket, 2, "", "1000", "3000", 0, 0, box_ticked}});
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(text(invoice, inv::qty_shipped, 2), "1");
  EXPECT_EQ(text(invoice, inv::unit_price, 2), "1500000");
  EXPECT_EQ(text(invoice, inv::first_col + 2, 2), "900000");
  EXPECT_EQ(text(invoice, inv::qty_ordered, 3), "1");
  EXPECT_EQ(text(invoice, inv::unit_price, 3), "300000");
}

// Accounts given on the page line win over the defaults: the sale goes to 4800, where the labor
// tests with no account on the line get 4010. Work in progress is credited to 1400, since 1410 is
// for labor.
TEST_F(BillInvoice, TheLinesOwnAccountsComeFirst) {
  show_job();
  const dma purchase = make_purchase();
  const dma income = account("4800"), cost = account("5010");
  page({{"Prch", purchase, 1, "1", "3000", "4000", cost, income, box_ticked}});
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  const auto all = entries(static_cast<dma>(stored_number(invoice, inv::transaction_link, 1)));
  const std::vector<entry> expected{{-4000, income, j1001},
                                    {-3000, account("1400"), j1001},
                                    {3000, cost, j1001},
                                    {4000, account("1200"), 0}};
  EXPECT_EQ(all, expected);
  namespace pi = purchasing_records::purchase_invoice;
  // A purchase invoice gets the same two marks as a ticket, the day and the invoice link, in its
  // own fields.
  EXPECT_EQ(stored_text(purchase, pi::job_billed, 1), text::date_to_digits8(block().today_day));
  EXPECT_EQ(stored_number(purchase, pi::billed_invoice_links, 1), static_cast<int64_t>(invoice));
}

// Without a WIP account the cost of 2000 has nowhere to be credited, so the billing stops as a
// whole. The counter, the journal entry and the job's list are compared to show that no part of it
// was stored.
TEST_F(BillInvoice, NoWipAccountRefusesWithNothingWritten) {
  settings("", all_rights);
  show_job();
  const dma journal = make_journal();
  page({{"Invt", journal, 1, "1", "2000", "2500", 0, 0, box_ticked}});
  const std::string counter = invoice_counter();
  const std::string before = bytes(journal);
  const auto listed = stored_links(j1001, billed_records::job::invoice_links);
  EXPECT_EQ(bill(), 0);
  EXPECT_EQ(shown(jobs::refusal),
            std::vector<std::string>{"Job billing not done: No WIP account for job billing: set "
                                     "WIP G/L. Nothing was changed."});
  EXPECT_EQ(invoice_counter(), counter);
  EXPECT_EQ(bytes(journal), before);
  EXPECT_EQ(stored_links(j1001, billed_records::job::invoice_links), listed);
}

TEST_F(BillInvoice, TooManyLinesAreRefusedBeforeAnythingIsWritten) {
  show_job();
  const dma ticket = make_ticket({{"100", "100", "200"}});
  std::vector<bill_line_spec> lines;
  for (int n = 1; n <= 500; ++n) lines.push_back({"Labr", ticket, n, "1", "100", "200", 0, 0, box_ticked});
  page(lines);
  const std::string counter = invoice_counter();
  EXPECT_EQ(bill(), 0);
  EXPECT_EQ(shown(jobs::refusal), std::vector<std::string>{"Too many lines to bill at once: 500"});
  EXPECT_EQ(invoice_counter(), counter);
}

// The counter can fall behind the file when an invoice is filed by other means. Billing then goes
// on with another number and tells the clerk, so a message with the refusal flag does not always
// mean that no invoice was made.
TEST_F(BillInvoice, ATakenNumberIsPassedWithTheNotice) {
  show_job();
  const std::string number = invoice_counter();
  // An invoice filed under the counter's number by hand.
  {
    // Written directly to the file, which leaves the counter standing at the number now taken.
    unique_buf taken(record::rcalc(db, record::dadfil(db, inv::file_name)));
    field::fld_put(taken.get(), inv::number, 1, number);
    ASSERT_NE(record::rcwrtd(db, taken.release()), 0);
  }
  error::script_answer("haven't selected anything", "Y");
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  const std::string assigned = text(invoice, inv::number);
  EXPECT_NE(assigned, number);
  EXPECT_EQ(shown(jobs::refusal),
            std::vector<std::string>{"Document number " + number + " has been used.\rAssigning " +
                                     assigned + " instead."});
}

// Repeats one billing and lets its first write fail, then its second, and so on, until a run gets
// through. After each failed run the ticket, the purchase invoice, the job and the counter must be
// as before, which shows that a billing broken off at that write is undone.
TEST_F(BillInvoice, AFailedWriteAnywhereLeavesEveryRecordAsItWas) {
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"200", "1000", "3000"}});
  const dma purchase = make_purchase();
  const std::string ticket_before = bytes(ticket), purchase_before = bytes(purchase),
                    job_before = bytes(j1001), counter = invoice_counter();
  int failed_at = 0;
  dma invoice = 0;
  for (int k = 1; k < 300 && invoice == 0; ++k) {
    SCOPED_TRACE(k);
    page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
          {"Labr", ticket, 2, "2", "1000", "3000", 0, 0, box_ticked},
          {"Prch", purchase, 1, "1", "3000", "4000", 0, 0, box_ticked}});
    // Counted afresh for each run, so that k is the position of the failing write within that run.
    int writes = 0;
    {
      // The fault ends with this block, so the checks below read and compare without it. Calls
      // other than writes pass and are not counted.
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      invoice = bill();
    }
    if (invoice != 0) break;
    failed_at = k;
    // The reason for the failure is the last refusal told; others may come before it.
    const auto refusals = shown(jobs::refusal);
    ASSERT_FALSE(refusals.empty());
    EXPECT_TRUE(refusals.back().starts_with("Job billing not done: ")) << refusals.back();
    EXPECT_EQ(bytes(ticket), ticket_before);
    EXPECT_EQ(bytes(purchase), purchase_before);
    EXPECT_EQ(bytes(j1001), job_before);
    EXPECT_EQ(invoice_counter(), counter);
    // No invoice may be left under the number that the counter will give out next.
    EXPECT_EQ(find(inv::file_name, counter), 0);
  }
  // Proves that at least one write did fail; without this, a loop whose first run succeeded would
  // pass unnoticed.
  EXPECT_GT(failed_at, 0);
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(stored_number(ticket, tt::billed_invoice_links, 2), static_cast<int64_t>(invoice));
}

// The labor account is optional: when it is not set, the cost of labor is credited to the general
// WIP account, 1400 here in place of 1410.
TEST_F(BillInvoice, LabourWithoutItsOwnSettingGoesToTheWipAccount) {
  settings("WIP G/L = 1400\n", all_rights);
  show_job();
  const dma ticket = make_ticket({{"850", "9000", "15000"}});
  page({{"Labr", ticket, 1, "8.5", "9000", "15000", 0, 0, box_ticked}});
  const dma invoice = bill();
  ASSERT_NE(invoice, 0);
  const auto all = entries(static_cast<dma>(stored_number(invoice, inv::transaction_link, 1)));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1], (entry{-9000, account("1400"), j1001}));
}

}  // namespace
