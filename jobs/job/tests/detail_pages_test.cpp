// The detail pages: one row per source line charged to the job, with the line's own accounts and
// billed mark and the page's totals; the Expand buttons open and close them; the enlarged comments.
#include <gtest/gtest.h>

#include "common/general_journal_record.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/timeticket_records.h"
#include "jobs/job/billing.h"
#include "jobs/job/tests/activity_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_accessors.h"

using namespace jobs;
namespace af = activity_fixture;
namespace jr = job_record;
namespace tt = timeticket_record;
namespace pi = purchasing_records::purchase_invoice;

namespace {

// Gives each test a job with one sub-job, so that a source record can carry lines that belong on
// the page beside lines that do not. The invoice is there to be named on a line, which makes that
// line billed.
struct detail_pages : job_test {
  void SetUp() override {
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
    the_job = af::job(db, "J7000", "Detail", "");
    sub_job = af::job(db, "J7001", "Under it", "", the_job);
    af::list(db, the_job, jr::subjob_links, {sub_job});
    employee = af::name(db, "E900", "Anna Larsen");
    vendor = af::name(db, "V900", "Valley Crop Supply");
    invoice = af::sales_invoice(db, "4100", {{"1", "10000"}});
  }

  // Changes a stored source record's field.
  void set_text(dma record, int field_number, int occurrence, std::string_view value) const {
    // Read, changed and written back in one go, so the record must be stored before this is
    // called, and `show` must come after it for the screen to see the change.
    const unique_buf held(record::rcredl(db, record));
    field::fld_put(held.get(), field_number, occurrence, value);
    record::rcwrt(db, held.get());
  }
  // Links are stored as numbers, hence `fld_put_num` where `set_text` uses `fld_put`. The
  // occurrence is the source line's number, from 1.
  void set_link(dma record, int field_number, int occurrence, dma value) const {
    const unique_buf held(record::rcredl(db, record));
    field::fld_put_num(held.get(), field_number, occurrence, static_cast<int64_t>(value));
    record::rcwrt(db, held.get());
  }

  // A prompt line's text together with the record it points to. Comparing both catches a row that
  // reads correctly but leads elsewhere; `row{}`, with no text and link 0, stands for an unused
  // line.
  struct row {
    std::string text;
    int64_t link = 0;
  };
  row at(slot s, int line) const { return {text(s, line), this->link(s, line)}; }

  dma the_job = 0, sub_job = 0, employee = 0, vendor = 0, invoice = 0;
};

// Needed by `EXPECT_EQ`. It stands in the same namespace as the fixture, which is how the lookup
// by argument type finds it.
bool operator==(const detail_pages::row& a, const detail_pages::row& b) {
  return a.text == b.text && a.link == b.link;
}
// googletest calls a function of this name to print a value when a check fails; without it a row
// would appear as raw bytes.
void PrintTo(const detail_pages::row& r, std::ostream* out) { *out << '"' << r.text << "\" " << r.link; }

TEST_F(detail_pages, TheLabourPageListsEachTicketLineOfTheJobOnce) {
  const dma first = af::ticket(db, employee, "Spraying",
                               {{the_job, "400", "1500", "6000", "10000", invoice},
                                {sub_job, "300", "1500", "4500", "7500"},
                                {the_job, "800", "1525", "0", "20000"}});
  set_text(first, tt::description, 3, "Second pass");
  set_link(first, tt::cost_accounts, 1, find("GL", "5010"));
  set_link(first, tt::sales_accounts, 1, find("GL", "4010"));
  // The last value is the line's own date, which gives the row text 03/05/26 where the first
  // ticket's rows have 03/02/26.
  const dma second = af::ticket(db, employee, "Scouting",
                                {{the_job, "100", "1000", "1000", "1500", 0, "03052026"}});
  af::list(db, the_job, jr::labor_links, {first, first, second});
  show(the_job);
  ExpandLabor();
  // Zero asks which page is showing without turning it; another number, as in `screen_page(2)`
  // further down, turns to that page.
  EXPECT_EQ(screen::screen_page(0), 6);
  // While a page is open this holds the prompt number of the section it enlarges, and 0 once it is
  // closed.
  EXPECT_EQ(block().expanded_view, prompt(zw));

  struct expected_row {
    row ticket;
    std::string description, hours, cost, amount;
    std::string_view billed;
    row cost_account, sales_account;
    std::string line;
  };
  // The expected rows in page order. The empty one at the end checks that nothing follows the last
  // ticket.
  const expected_row rows[] = {
      {{"03/02/26-Anna Larsen", static_cast<int64_t>(first)}, "Spraying", "400", "6000", "10000",
       box_ticked, {"5010", static_cast<int64_t>(find("GL", "5010"))},
       {"4010", static_cast<int64_t>(find("GL", "4010"))}, "1"},
      // Line 2 is the sub-job's; line 3's cost is shown as stored, 0.
      {{"03/02/26-Anna Larsen", static_cast<int64_t>(first)}, "Second pass", "800", "0", "20000",
       box_empty, {}, {}, "3"},
      // The ticket listed twice gives its rows once; the next ticket's rows follow.
      {{"03/05/26-Anna Larsen", static_cast<int64_t>(second)}, "Scouting", "100", "1000", "1500",
       box_empty, {}, {}, "1"},
      {},
  };
  for (int r = 1; const expected_row& want : rows) {
    SCOPED_TRACE(r);
    EXPECT_EQ(at(zwx, r), want.ticket);
    EXPECT_EQ(text(txd, r), want.description);
    EXPECT_EQ(text(txh, r), want.hours);
    EXPECT_EQ(text(txc, r), want.cost);
    EXPECT_EQ(text(txa, r), want.amount);
    EXPECT_EQ(text(txb, r), want.billed);
    EXPECT_EQ(at(tcs, r), want.cost_account);
    EXPECT_EQ(at(tsa, r), want.sales_account);
    EXPECT_EQ(text(txl, r), want.line);
    ++r;
  }
  // Totals of the three rows shown: hours 400 + 800 + 100, cost 6000 + 0 + 1000, amount 10000 +
  // 20000 + 1500. The sub-job's line is in none of them.
  EXPECT_EQ(text(th), "1300");
  EXPECT_EQ(text(tc), "7000");
  EXPECT_EQ(text(ta), "31500");
}

TEST_F(detail_pages, TheAllocationPageShowsQuantitiesAndTheNegatedEntry) {
  const dma other = af::job(db, "J7002", "Elsewhere", "");
  const dma entries = af::transaction(db, 0, {{"-61000", the_job}, {"-5000", other}, {"66000"}});
  const dma allocation = af::allocation(db, "2001", "Herbicide", entries,
                                        {{"1", "89000", invoice}, {"2", "7000"}});
  set_link(allocation, 2, 1, find("INVENTORY", "HERB-25"));
  set_text(allocation, 3, 1, "-250000");
  set_link(allocation, 8, 1, find("GL", "5010"));
  set_link(allocation, 7, 1, find("GL", "4010"));
  af::list(db, the_job, jr::allocation_links, {allocation});
  show(the_job);
  ExpandInventory();
  EXPECT_EQ(screen::screen_page(0), 7);
  EXPECT_EQ(block().expanded_view, prompt(gj));
  EXPECT_EQ(at(gjx, 1), (row{"HERB-25", static_cast<int64_t>(find("INVENTORY", "HERB-25"))}));
  EXPECT_EQ(text(gxd, 1), "Herbicide");
  EXPECT_EQ(text(gxq, 1), "2500") << "minus text 3, divided by 100";
  EXPECT_EQ(text(gxc, 1), "61000") << "minus the entry's amount";
  EXPECT_EQ(text(gxa, 1), "89000");
  EXPECT_EQ(text(gxb, 1), box_ticked);
  EXPECT_EQ(at(gcs, 1), (row{"5010", static_cast<int64_t>(find("GL", "5010"))}));
  EXPECT_EQ(at(gsa, 1), (row{"4010", static_cast<int64_t>(find("GL", "4010"))}));
  EXPECT_EQ(text(gxl, 1), "1");
  EXPECT_EQ(at(gjx, 2), row{}) << "line 2's entry charges another job";
  EXPECT_EQ(text(gxl, 2), "");
  EXPECT_EQ(text(gtc), "61000");
  EXPECT_EQ(text(gta), "89000");
}

TEST_F(detail_pages, ThePurchasePageShowsTheInvoiceAndItsVendor) {
  // The vendor is handed to the transaction and not to the purchase, yet the row reads
  // "5000-Valley Crop Supply": the purchase's number joined to that vendor's name.
  const dma entries = af::transaction(db, vendor, {{"12000", the_job}, {"3000", sub_job},
                                                   {"-15000"}});
  const dma purchase = af::purchase(db, "5000", "Spray rig rental", entries,
                                    {{"1", "15000"}, {"2", "3500"}});
  // Only the cost account is set, so the sales account of the row is expected to be empty.
  set_link(purchase, pi::pcs_links, 1, find("GL", "5010"));
  // Listed twice on purpose: a second row, or totals of 24000 and 30000, would mean the repeat was
  // counted.
  af::list(db, the_job, jr::purchase_links, {purchase, purchase});
  show(the_job);
  ExpandZK();
  EXPECT_EQ(screen::screen_page(0), 8);
  EXPECT_EQ(at(zkx, 1), (row{"5000-Valley Crop Supply", static_cast<int64_t>(purchase)}));
  EXPECT_EQ(text(pxd, 1), "Spray rig rental");
  EXPECT_EQ(text(pxc, 1), "12000");
  EXPECT_EQ(text(pxa, 1), "15000");
  EXPECT_EQ(text(pxb, 1), box_empty);
  EXPECT_EQ(at(pcs, 1), (row{"5010", static_cast<int64_t>(find("GL", "5010"))}));
  EXPECT_EQ(at(psa, 1), row{});
  EXPECT_EQ(text(pxl, 1), "1");
  EXPECT_EQ(at(zkx, 2), row{}) << "the sub-job's line and the second listing give no row";
  EXPECT_EQ(text(ptc), "12000");
  EXPECT_EQ(text(pts), "15000");
}

TEST_F(detail_pages, AnExpandButtonPressedAgainReturnsToTheActivityPage) {
  const dma ticket = af::ticket(db, employee, "Spraying", {{the_job, "400", "1500", "6000", "10000"}});
  af::list(db, the_job, jr::labor_links, {ticket});
  show(the_job);
  const std::pair<void (*)(), int> buttons[] = {
      {ExpandLabor, 6}, {ExpandInventory, 7}, {ExpandZK, 8}};
  for (const auto& [expand, page] : buttons) {
    SCOPED_TRACE(page);
    // Page 2 is the activity page, where the second press has to end up.
    screen::screen_page(2);
    expand();
    EXPECT_EQ(screen::screen_page(0), page);
    // The first press must record what is open, since the second press of the same button is told
    // from the first by that.
    EXPECT_NE(block().expanded_view, 0u);
    expand();
    EXPECT_EQ(screen::screen_page(0), 2);
    EXPECT_EQ(block().expanded_view, 0u);
  }
  // Each Shrink name is the one routine.
  ExpandLabor();
  ShrinkLabor();
  EXPECT_EQ(screen::screen_page(0), 2);
  EXPECT_EQ(block().expanded_view, 0u);
  // The rows of a page are made afresh: a ticket no longer listed leaves no row behind.
  ExpandLabor();
  EXPECT_EQ(text(txh, 1), "400");
  ShrinkLabor();
  const dma other = af::job(db, "J7003", "Empty", "");
  show(other);
  // Planted in a row that the new job has no ticket for. It can disappear only if opening the page
  // clears the old rows before filling it; the total then reads "0" and not blank.
  put(txh, "stale", 1);
  ExpandLabor();
  EXPECT_EQ(text(txh, 1), "");
  EXPECT_EQ(text(th), "0");
}

TEST_F(detail_pages, TheCommentsAreEnlargedOnPageSixAndPutBack) {
  show(the_job);
  put(pt, "Gate code 1234\xFF" "Dogs on site\xFF" "Call first", 0);
  task.cur_line = 2;
  screen::put_topline(prompt(pt), 2);
  ExpandComments();
  EXPECT_EQ(screen::get_topline(prompt(ptx)), 2) << "scrolled as the comments were";
  EXPECT_EQ(screen::screen_page(0), 6);
  EXPECT_EQ(block().expanded_view, prompt(pt));
  EXPECT_EQ(text(ptx, 0), "Gate code 1234\xFF" "Dogs on site\xFF" "Call first");
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_EQ(item(prompt(header_time)).page_state, page_state_hidden) << "the time is hidden";
  put(ptx, "Dogs kept in", 2);
  ShrinkComments();
  EXPECT_NE(item(prompt(header_time)).page_state, page_state_hidden);
  EXPECT_EQ(screen::screen_page(0), 1);
  EXPECT_EQ(block().expanded_view, 0u);
  // Cursor line and top line both go back to 1, though they stood at 2 when the comments were
  // opened.
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(text(pt, 0), "Gate code 1234\xFF" "Dogs kept in\xFF" "Call first");
  EXPECT_EQ(screen::get_topline(prompt(ptx)), 1) << "back to its top";

  // Pressed again while it is open, ExpandComments closes it.
  ExpandComments();
  ExpandComments();
  EXPECT_EQ(screen::screen_page(0), 1);
  EXPECT_EQ(block().expanded_view, 0u);
}

TEST_F(detail_pages, ExpandCommentsOnTheAllocationPagePutsTheCommentsIntoItsPrompt) {
  const dma entries = af::transaction(db, 0, {{"-61000", the_job}, {"61000"}});
  const dma allocation = af::allocation(db, "2001", "Herbicide", entries, {{"1", "89000"}});
  af::list(db, the_job, jr::allocation_links, {allocation});
  show(the_job);
  // Filled directly, because the comments are not enlarged in this test and the prompt would
  // otherwise have nothing to hand over.
  put(ptx, "Enlarged text", 0);
  ExpandInventory();
  // A view is already open, so this call closes it. The text goes to the prompt that
  // `expanded_view` held, here the allocation section's, and the screen turns to page 1.
  ExpandComments();
  EXPECT_EQ(screen::screen_page(0), 1);
  EXPECT_EQ(block().expanded_view, 0u);
  EXPECT_EQ(text(gj, 0), "Enlarged text");
}

TEST_F(detail_pages, TheLabourButtonClosingTheCommentsKeepsWhatWasTyped) {
  show(the_job);
  put(pt, "Old note", 0);
  ExpandComments();
  put(ptx, "New note", 1);
  ExpandLabor();  // the page's button: closes what is open
  // Which page follows depends on the button: the labour button leads to page 2, where
  // `ShrinkComments` leads to page 1. The typed text is put back either way.
  EXPECT_EQ(screen::screen_page(0), 2);
  EXPECT_EQ(block().expanded_view, 0u);
  EXPECT_EQ(text(pt, 0), "New note");
}

TEST_F(detail_pages, FilingWhileTheCommentsAreEnlargedFilesWhatWasTypedThere) {
  put(ti, "Noted job");
  ExpandComments();
  // The text is in the enlarged prompt only and nothing closes the view before `file()`, so filing
  // itself has to bring it over to the stored comments.
  put(ptx, "Filed from page 6", 1);
  file();
  EXPECT_THAT(shown(), IsEmpty());
  // No job was shown first, so this files a new one, under the next free number.
  const dma filed = job("J1003");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_text(filed, jr::comments, 1), "Filed from page 6");
}

}  // namespace
