// The steps of a filing around its group of writes: the document's date and its first filing's
// date against the current period, the work-in-process account of a job line, saving while the
// invoice stays on the screen and the copy of it that may follow.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "purchasing/filing.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/records.h"
#include "sales/print_drive.h"
#include "tests/support/faults.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;

// Types purchase invoices into a test screen, files or validates them, and compares the messages,
// stored records, counter and work block with what is expected. SetUp enters the vendor and drops
// the messages that produces; type_invoice fills in one invoice, and a test then changes a date,
// flag, setting or link before it calls file() or validate_purchase(). Reading shown() also
// empties it, so a check sees just what was told since the last reading. The period rule is a bit
// in gbl(), outside the work block, so it is cleared both before and after a test.
struct FilingSteps : lines_test {
  void SetUp() override {
    lines_test::SetUp();
    gbl().option_bits.assign(period_rule, false);
    enter(nm, "V100", purchasing::name);
    shown();
  }
  void TearDown() override {
    gbl().option_bits.assign(period_rule, false);
    lines_test::TearDown();
  }
  // 20 at 400000, which is 40.0000, makes 800.00, written as 80000 on the line and in zw. The
  // vendor is not typed here and must have been entered before the call.
  void type_invoice(std::string_view number, std::string_view date = "02102026") {
    put(zk, number);
    put(dt, date);
    put(in, "SOY-220");
    put_link(block(), in, find("INVENTORY", "SOY-220"));
    put(ds, "Soybean Seed 220");
    line(1, "", "20", "400000", "", "80000");
    put_account_links(block(), ac, {find("GL", "1300"), {}, 0}, 1);
    put_account_links(block(), tn, {find("GL", "2010"), {}, 0}, 1);
    put(zw, "80000");
  }
  // The current period ends on `last` (month, day and year with slashes).
  void period_ends(std::string_view last) {
    // Just the end is stored. The start follows from it: an end of 02/28/2026 gives a period
    // starting on 02/01/2026, as the first test asserts.
    change_defaults([&](buf_block* defaults) {
      field::fld_put(defaults, acctutil::period_end_field, acctutil::period_end_occurrence, last);
    });
  }
  std::string counter() const {
    // Asking for the next number does not use it up, so a test may call this repeatedly and still
    // see 5001 until a filing moves the counter.
    return docnumber::next_doc_number(db, pi::counter_file, pi::counter_code, 0, "");
  }
  static constexpr uint32_t period_rule = 0x4000000;
};

TEST_F(FilingSteps, TheDateOutsideThePeriodIsRefusedUnderTheRuleElseAsked) {
  period_ends("02/28/2026");
  uint16_t end = 0;
  // Proves that the changed defaults really took effect. Without it, a wrong period could make the
  // rows below pass or fail for another reason.
  ASSERT_EQ(acctutil::current_period(&end), text::text_to_date("02/01/2026"));
  struct row {
    bool rule;
    bool exempt;
    const char* answer;  // to the question; nullptr when none is asked
    std::vector<std::string> told;
    bool filed;
  };
  // The refusal needs the rule without the override; in the other cases the user is asked, and N
  // gives the filing up. The row that files must stay last, because it uses up 5001 and moves the
  // counter to 5002, while the rows before it expect both untouched.
  const row rows[] = {
      {true, false, nullptr, {"2000000 Document date is outside current period"}, false},
      {false, false, "N", {"420 Document date is outside current period - file anyway"}, false},
      {true, true, "N", {"420 Document date is outside current period - file anyway"}, false},
      {false, false, "Y", {"420 Document date is outside current period - file anyway"}, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.told.front());
    gbl().option_bits.assign(period_rule, r.rule);
    block().period_override = r.exempt ? 1 : 0;
    // An answer is scripted just where the question is expected. The first row has none, since
    // there the filing is refused outright.
    if (r.answer) error::script_answer("Document date is outside current period - file anyway",
                                       r.answer);
    type_invoice("5001", "03152026");
    purchasing::file();
    EXPECT_EQ(shown(), r.told);
    EXPECT_EQ(find("ZK", "5001") != 0, r.filed);
    EXPECT_EQ(counter(), r.filed ? "5002" : "5001");
    if (!r.filed) {
      EXPECT_EQ(text(zk), "5001");  // the invoice stays, to be mended
      EXPECT_TRUE(has_flag(task, goto_prompt));
    }
  }
}

// The new date, 02/10/2026, lies inside the period, so the refusal can come only from the date in
// the stored record, 01/15/2026. A change must not move postings out of a period that has ended.
TEST_F(FilingSteps, AChangedInvoiceFirstFiledInAClosedPeriodIsRefused) {
  type_invoice("5001", "01152026");  // filed while the period was open
  purchasing::file();
  ASSERT_EQ(shown(), std::vector<std::string>{});
  const dma filed = find("ZK", "5001");
  ASSERT_NE(filed, 0);
  period_ends("02/28/2026");
  gbl().option_bits.assign(period_rule, true);
  // The first filing left a fresh screen, so the vendor is entered again and its messages are
  // dropped before the change is set up.
  enter(nm, "V100", purchasing::name);
  shown();
  // These three fields make the screen a change of the stored invoice instead of a new one: its
  // record as read, its address and the change mode. Typing 5001 again without them would meet a
  // used number.
  block().document.loaded_record = record::rcredl(db, filed);
  block().document.loaded_address = filed;
  block().document.change_mode = 1;
  type_invoice("5001", "02102026");  // the new date lies in the period
  line(1, "", "30", "400000", "", "120000");
  put(zw, "120000");
  purchasing::file();
  EXPECT_EQ(shown(),
            std::vector<std::string>{"2000000 Original document date is outside current period"});
  // Read afresh from the database: 20 and not the typed 30 shows that the refusal came before the
  // record was rewritten.
  const unique_buf stored(record::rcred(db, filed));
  EXPECT_EQ(field::fld_text(stored.get(), pi::qty_received, 1), "20");  // as first filed
  EXPECT_NE(block().document.loaded_record, nullptr);
}

// The same rule and date are refused outright in the first test; here save_and_stay is the one
// difference, and the filing goes through without a message.
TEST_F(FilingSteps, SavingANewInvoiceThatStaysSkipsThePeriodAndLoadsItAgain) {
  period_ends("02/28/2026");
  gbl().option_bits.assign(period_rule, true);
  // Empties the record of calls, so that the comparison after the filing covers that filing alone.
  take_recorded_calls();
  type_invoice("5001", "03152026");
  block().save_and_stay = 1;
  purchasing::file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  const dma filed = find("ZK", "5001");
  ASSERT_NE(filed, 0);
  // One load, of the very address just filed, and nothing else. The flag is back at 0 afterwards,
  // so the next filing is an ordinary one.
  EXPECT_EQ(take_recorded_calls(), std::vector<std::string>{join("load_purchase ", filed)});
  EXPECT_EQ(block().save_and_stay, 0);
  EXPECT_EQ(block().document.loaded_address, filed);
  EXPECT_EQ(text(zk), "5001");  // not a fresh screen
  EXPECT_EQ(task.cur_prompt, prompt(zk));
  EXPECT_EQ(counter(), "5002");
}

// Both flags are set, and the copy takes the place of the loading that save_and_stay alone would
// bring. What belongs to the first invoice is emptied or set to today, while the vendor and the
// lines stay.
TEST_F(FilingSteps, ACopyAfterFilingIsANewInvoiceUnderTheNextNumber) {
  take_recorded_calls();
  type_invoice("5001");
  put(vi, "VCS-9001");
  block().save_and_stay = 1;
  block().copy_after_filing = 1;
  purchasing::file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  ASSERT_NE(find("ZK", "5001"), 0);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(zk), "5002");
  EXPECT_EQ(text(vi), "");
  EXPECT_EQ(text(pd), "");
  EXPECT_EQ(text(dd), "");
  EXPECT_EQ(text(dt), block().today_text);
  EXPECT_EQ(text(qr), "20");  // the lines are copied
  EXPECT_EQ(text(nm), "V100");
  EXPECT_EQ(block().save_and_stay, 0);
  EXPECT_EQ(block().copy_after_filing, 0);
  // The copy counts as unsaved work, and with no loaded address it is not tied to 5001, so filing
  // it can't overwrite that invoice.
  EXPECT_EQ(block().document.dirty_flag, 1);
  EXPECT_EQ(block().document.loaded_address, 0);
  EXPECT_TRUE(take_recorded_calls().empty());  // nothing is loaded again
}

// The account is chosen in this order: with USEWIP = N the typed one stays; otherwise the job's
// own account wins, then the one from the settings, and with neither the typed one stays. In the
// third row the job has 1410 and the setting 1400, and 1410 is taken.
TEST_F(FilingSteps, AJobLineWithoutItemPostsToWorkInProcess) {
  const dma job = find("JOB", "J1001");
  const dma expense = find("GL", "6150"), wip = find("GL", "1400"), job_wip = find("GL", "1410");
  ASSERT_NE(job, 0);
  struct row {
    const char* settings;
    dma job_account;  // the job's own
    dma want;
  };
  const row rows[] = {
      {"WIP G/L = 1400\n", 0, wip},
      {"WIP GL = 1400\n", 0, wip},
      {"WIP G/L = 1400\n", job_wip, job_wip},
      {"", 0, expense},  // neither: the typed account stays
      {"USEWIP = N\nWIP G/L = 1400\n", job_wip, expense},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.settings);
    settings(r.settings, "RIGHT 2,20 = CF\nRIGHT 8,11 = 1\n");
    // Written in each row, also when it is 0, because the job record keeps what the row before
    // stored in it.
    change(job, [&](buf_block* record) {
      field::fld_put_num(record, purchasing_records::job::wip_account, 1, r.job_account);
    });
    // The work block outlives a row. The pair is put back to -1 before ini(), so that an account
    // found under the previous row's settings does not decide this one.
    block().wip_account = {-1, -1};
    purchasing::ini();
    enter(nm, "V100", purchasing::name);
    shown();
    type_invoice("5001");
    put(ds, "Spraying labour", 2);
    line(2, "", "1", "1000000", "", "10000");
    put_account_links(block(), ac, {expense, {}, job}, 2);
    // A line with an item keeps its account and loses its job.
    put_account_links(block(), ac, {find("GL", "1300"), {}, job}, 1);
    // Validating changes the links on the screen but files no invoice, which is why the rows can
    // all use 5001.
    EXPECT_EQ(validate_purchase(task, db), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(purchasing::account_links(block(), ac, 2).main, r.want);
    EXPECT_EQ(purchasing::account_links(block(), ac, 2).job, job);
    EXPECT_EQ(purchasing::account_links(block(), ac, 1).main, find("GL", "1300"));
    EXPECT_EQ(purchasing::account_links(block(), ac, 1).job, 0);
  }
}

TEST_F(FilingSteps, AVoidedInvoiceIsRefusedUnlessSavedToStay) {
  type_invoice("5001");
  purchasing::file();
  ASSERT_EQ(shown(), std::vector<std::string>{});
  const dma filed = find("ZK", "5001");
  ASSERT_NE(filed, 0);
  // The stored record itself is marked voided, since the refusal concerns the loaded invoice and
  // not something typed on the screen.
  change(filed, [](buf_block* record) {
    field::fld_put_num(record, pi::status.field, pi::status.width, pi::status_bit::voided);
  });
  enter(nm, "V100", purchasing::name);
  shown();
  block().document.loaded_record = record::rcredl(db, filed);
  block().document.loaded_address = filed;
  block().document.change_mode = 1;
  type_invoice("5001");
  block().voided_shown = 1;
  block().stamp_drawn = 1;
  // Refused, the stamp flags are left alone; the same call with save_and_stay set then returns 0
  // and clears them.
  EXPECT_EQ(validate_purchase(task, db), 1);
  EXPECT_EQ(shown(), std::vector<std::string>{"2000000 Can't alter voided document"});
  EXPECT_EQ(block().voided_shown, 1);
  // Saved to stay, the stamp leaves the screen and the checks go on.
  block().save_and_stay = 1;
  EXPECT_EQ(validate_purchase(task, db), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(block().voided_shown, 0);
  EXPECT_EQ(block().stamp_drawn, 0);
  block().save_and_stay = 0;
}

// Whether a stored record is as it was read before.
bool unchanged(int db, dma address, const unique_buf& before) {
  const unique_buf now(record::rcred(db, address));
  return now && before && record::rccmp(now.get(), before.get()) == 0;
}

// Each write of the filing's own thread made to fail once, in turn: the filing is given up with
// its reason, and the items, the order, the ledger, the counter, the screen and the work block are
// as they were.
TEST_F(FilingSteps, AFailedWriteAnywhereInTheFilingLeavesEverythingAsItWas) {
  const dma soy = find("INVENTORY", "SOY-220"), order = find("PO", "PO2001");
  const dma inventory = find("GL", "1300"), payable = find("GL", "2010");
  const unique_buf soy_before(record::rcred(db, soy)), order_before(record::rcred(db, order));
  const unique_buf inventory_before(record::rcred(db, inventory));
  const unique_buf payable_before(record::rcred(db, payable));
  int failed_at = 0;
  for (int k = 1; k < 400; ++k) {
    SCOPED_TRACE(k);
    type_invoice("5001");
    // Ties the invoice to the order, so that the order is among the records a given-up filing has
    // to leave alone.
    put_link(block(), purchasing::po, order);
    const unique_buf screen_before(record::rctmp());
    record::rccpy(0, screen_before.get());
    work_block block_before;
    // The block is compared byte by byte, pointers included, so a given-up filing may not even
    // replace a buffer by an equal one.
    std::memcpy(&block_before, &block(), sizeof block_before);
    int writes = 0;
    {
      // Calls other than writes are not counted, and the k-th write fails just once, so later
      // writes go through again. The inner braces end the fault before the checks below read the
      // database.
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      purchasing::file();
    }
    if (find("ZK", "5001") != 0) break;  // no write failed any more
    failed_at = k;
    const std::vector<std::string> told = shown();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back().starts_with("2000000 Purchase invoice not filed: ")) << told.back();
    EXPECT_TRUE(told.back().ends_with(". Nothing was changed.")) << told.back();
    EXPECT_TRUE(unchanged(db, soy, soy_before));
    EXPECT_TRUE(unchanged(db, order, order_before));
    EXPECT_TRUE(unchanged(db, inventory, inventory_before));
    EXPECT_TRUE(unchanged(db, payable, payable_before));
    EXPECT_EQ(counter(), "5001");
    EXPECT_EQ(record::rccmp(screen_before.get(), task.data_record), 0) << "the typed invoice stays";
    EXPECT_EQ(std::memcmp(&block_before, &block(), sizeof block_before), 0);
  }
  // Guards against a loop that files at its first pass and so would have tested nothing.
  EXPECT_GT(failed_at, 0) << "each write of the filing was made to fail once";
  EXPECT_EQ(counter(), "5002");
}

// The reports a filing starts, by name, with what the filing handed over; none is started here.
std::vector<std::string> started_reports;
// Stands in for the report starter and notes the state of the calling task at that moment: the
// report's name, the number handed over and whether a report is marked as running. Without a task
// the last is -1.
int note_report(std::string_view name) {
  PWS* const task = find_pws();
  started_reports.push_back(text::join(name, " ", task ? task->handover_text : "", " ",
                                       task ? task->report_running : -1));
  return 0;
}

TEST_F(FilingSteps, PrintSettingFourPrintsTheFiledInvoiceThroughItsReport) {
  sales::set_report_starter(note_report);
  struct row {
    const char* print;
    bool stays;
    std::vector<std::string> want;
  };
  // The setting is a set of digits: 48 contains the 4 and prints, 8 alone does not.
  const row rows[] = {
      {"", false, {}},
      {"8", false, {}},  // the sales invoice's, not this one's
      {"48", false, {"IAT134 5001 1"}},
      {"4", true, {}},  // saved and staying: nothing is printed
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.print);
    settings("", join("RIGHT 2,20 = CF\nRIGHT 8,11 = 1\nPIM = ", r.print, "\n"));
    started_reports.clear();
    // The rows without a 4 file their invoices too, so the number grows from row to row and is
    // taken from the counter before typing.
    const std::string number = counter();
    type_invoice("5001");
    put(zk, number);
    block().save_and_stay = r.stays ? 1 : 0;
    purchasing::file();
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_NE(find("ZK", number), 0);
    std::vector<std::string> want = r.want;
    // The name and its blank take 7 characters, so the four digits of 5001 start at position 7. In
    // the third row they become 5003.
    for (std::string& each : want) each.replace(7, 4, number);
    EXPECT_EQ(started_reports, want);
    if (!want.empty()) {
      EXPECT_STREQ(task.entry_arg, "IAT134");
    }
    // A saved invoice that stays would still be on the screen, so the flag, the screen and the
    // vendor are set up anew for a next row.
    block().save_and_stay = 0;
    reset_purchase_screen(task, db);
    enter(nm, "V100", purchasing::name);
    shown();
  }
  // The starter is kept outside the fixture; taken back here, it does not go on noting reports for
  // later tests.
  sales::set_report_starter(nullptr);
}

}  // namespace
