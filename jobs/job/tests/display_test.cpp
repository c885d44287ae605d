/*
 * Checks what the job screen shows for a stored job and what happens when a shown job is first
 * changed. Jobs and their source records are stored first, then `show` loads a job and the
 * prompts' texts and links are compared with values worked out from those records. The later tests
 * type over a prompt, which is the moment the edit right and the record lock are checked. Messages
 * are drained in `SetUp` and again by each `shown()`, so a check sees only what came after the one
 * before.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "jobs/job/billing.h"
#include "jobs/job/tests/activity_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/locks.h"
#include "record/records.h"
#include "screen/prompt/page_switch.h"
#include "tests/support/processes.h"

using namespace jobs;
namespace af = activity_fixture;
namespace jr = job_record;

namespace {

struct job_display : job_test {
  void SetUp() override {
    // Fixed before `start()`, so that what the screen shows does not depend on the day of the run.
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
    take_recorded_calls();
  }

  // A stored job's field as the screen shows it after the job is loaded again.
  void type_over(slot s, std::string_view typed, int line = 1) {
    // Acts out typing over a prompt: the cursor is placed, the old text is kept in `old_input`,
    // the new text is put in, and `did_it_change()` compares the two and opens the job for
    // editing. The copy must come before the `put`, or old and new would be equal.
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
    task.last_key = 13;
    text::copy_text(task.old_input, sizeof task.old_input, text(s, line));
    put(s, typed, line);
    did_it_change();
  }
};

TEST_F(job_display, AJobFiledWithEveryFieldComesBackInEveryPrompt) {
  // An ordinary job that carries a class link. It is used as the sub-job entry below, where the
  // screen shows the class's number, CL-SPRAY, while the link still points to J7100.
  const dma made_from = af::job(db, "J7100", "Drainage", "South ditch");
  {
    const unique_buf sub(record::rcredl(db, made_from));
    field::fld_put_num(sub.get(), jr::class_link, 1, static_cast<int64_t>(job("CL-SPRAY")));
    record::rcwrt(db, sub.get());
  }
  // 0xFE parts the two lines of the description. The literal is split after it because the E of
  // "East" is a hex digit and would be read as part of the escape.
  const std::vector<std::pair<slot, std::string>> texts_typed = {
      {nu, "J1003"}, {ti, "Fence Line Spraying"}, {de, "Both fence lines\xFE" "East pasture"},
      {pt, "Gate code 1234"}, {tp, "NET 30"}, {ib, "IB text"}, {qo, "2"}, {ds, "Nozzles"},
      {pcd, "A"}, {up, "125000"}, {cp, "PO-77"}, {cq, "Q-5"}, {pdf, "plan.pdf"},
      {sdt, "03102026"}, {sds, "Spray east side"}, {sgp, "G1"}, {un, "acres"}};
  for (const auto& [s, value] : texts_typed) put(s, value);
  put(cl, "CL-SPRAY");
  // `put` stores text and looks nothing up, so the link is set beside it for each entry that
  // points to a record.
  put_link(cl, job("CL-SPRAY"));
  for (const auto& [s, id] : {std::pair{st, "C200"}, std::pair{lo, "C300"}, std::pair{ow, "C100"},
                              std::pair{ar, "V100"}, std::pair{gc, "V200"}}) {
    put(s, id);
    put_link(s, find("NAME", id));
  }
  put(mj, "M100");
  put_link(mj, job("M100"));
  put(sj, "J7100");
  put_link(sj, made_from);
  put(in, "HERB-25");
  put_link(in, find("INVENTORY", "HERB-25"));
  // The three account entries get a link and no text. The texts checked at the end can therefore
  // come only from loading the linked accounts.
  put_link(gl, find("GL", "1400"));
  put_link(lg, find("GL", "5010"));
  put_link(gp, find("GL", ".20"));
  for (const auto& [s, date] : {std::pair{bd, "03042026"}, std::pair{sd, "03052026"},
                                std::pair{cd, "04302026"}, std::pair{pd, "05152026"}}) {
    put(s, date);
  }
  for (const auto& [s, amount] : {std::pair{pe, "90000"}, std::pair{pa, "200000"},
                                  std::pair{ca, "15000"}, std::pair{iv, "5000"},
                                  std::pair{re, "2500"}}) {
    put(s, amount);
  }
  put(fl, "3");
  put(pc, "25");
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("J1003");
  ASSERT_NE(filed, 0);

  // Emptied before loading; otherwise a field that was never stored would still pass on the text
  // left from typing.
  reset_job(task, db);
  show(filed);
  EXPECT_THAT(shown(), IsEmpty());
  for (const auto& [s, value] : texts_typed) {
    EXPECT_EQ(text(s, 0), value) << prompt_codes[s];
  }
  EXPECT_EQ(text(cl), "CL-SPRAY");
  EXPECT_EQ(link(cl), job("CL-SPRAY"));
  EXPECT_EQ(text(st), "C200");
  EXPECT_EQ(text(ow), "C100");
  // The text beside the number is the linked record's name. It was never typed, so it shows that
  // the link was followed on loading.
  EXPECT_EQ(text_after(block(), ow, 1), "Miller Family Farms");
  EXPECT_EQ(text_after(block(), gc, 1), "Valley Crop Supply");
  for (const auto& [s, id] : {std::pair{lo, "C300"}, std::pair{ar, "V100"}, std::pair{gc, "V200"}}) {
    EXPECT_EQ(text(s), id);
    EXPECT_EQ(link(s), find("NAME", id));
    EXPECT_FALSE(text_after(block(), s, 1).empty()) << prompt_codes[s];
  }
  EXPECT_EQ(text(mj), "M100");
  EXPECT_EQ(link(mj), job("M100"));
  EXPECT_EQ(text_after(block(), mj, 1), "Seed Division");
  EXPECT_EQ(text(sj), "CL-SPRAY") << "a sub-job made from a class shows the class";
  EXPECT_EQ(link(sj), made_from);
  EXPECT_EQ(text_after(block(), sj, 1), "Drainage, South ditch");
  EXPECT_EQ(text(in), "HERB-25");
  // The estimate line is extended as the job is shown: 2 x 125000, a part.
  EXPECT_EQ(text(xp), "250000");
  EXPECT_EQ(text(par), "250000");
  EXPECT_EQ(text(est), "250000");
  EXPECT_EQ(text(gl), "1400");
  EXPECT_EQ(text(lg), "5010");
  EXPECT_EQ(link(gl), find("GL", "1400"));
  for (const auto& [s, date] : {std::pair{bd, "03042026"}, std::pair{sd, "03052026"},
                                std::pair{cd, "04302026"}, std::pair{pd, "05152026"}}) {
    EXPECT_EQ(text(s), date) << prompt_codes[s];
  }
  // The 215000 was not typed; it is the sum of the 200000 and the 15000 filed above. The other
  // amounts come back as they were typed.
  for (const auto& [s, amount] : {std::pair{pe, "90000"}, std::pair{pa, "200000"},
                                  std::pair{ca, "15000"}, std::pair{iv, "5000"},
                                  std::pair{re, "2500"}, std::pair{pl, "215000"},
                                  std::pair{pc, "25"}}) {
    EXPECT_EQ(text(s), amount) << prompt_codes[s];
  }
  EXPECT_EQ(text(fl), "3");
  EXPECT_EQ(link(gp), find("GL", ".20"));
  EXPECT_THAT(text(gp), HasSubstr(".20"));
  // The linked centre ".20" is filed under the first level and leaves the main part at 0.
  EXPECT_EQ(block().centre_levels.levels[0], find("GL", ".20"));
  EXPECT_EQ(block().centre_levels.main, 0);
  EXPECT_EQ(text(mode_label), "Select:");
  // Showing a job also leaves its number in the task's handover fields.
  EXPECT_STREQ(task.handover_text, "J1003");
  EXPECT_EQ(task.handover_flag, 4);
}

TEST_F(job_display, TheSectionsAndScheduleRowsOfAStoredJob) {
  const dma the_job = af::job(db, "J7000", "Activity", "");
  const dma employee = af::name(db, "E900", "Anna Larsen");
  const dma vendor = af::name(db, "V900", "Valley Crop Supply");
  // The first line's quantity is left empty and the second's is 2; both feed the billed amount
  // checked further down.
  const dma billing = af::sales_invoice(db, "4100", {{"", "150000"}, {"2", "25000"}});
  const dma ticket = af::ticket(db, employee, "Spraying",
                                {{the_job, "400", "1500", "6000", "10000", billing},
                                 {the_job, "800", "1525", "0", "20000"}});
  const dma bought = af::transaction(db, vendor, {{"12000", the_job}, {"-12000"}});
  const dma purchase = af::purchase(db, "5000", "Spray rig rental", bought, {{"1", "15000"}});
  const dma voided_entries = af::transaction(db, vendor, {{"9000", the_job}, {"-9000"}});
  const dma voided = af::purchase(db, "5001", "Voided", voided_entries, {{"1", "9900"}}, 0x1);
  const dma allocated = af::transaction(db, 0, {{"-61000", the_job}, {"61000"}});
  const dma allocation = af::allocation(db, "2001", "Herbicide", allocated, {{"1", "89000"}});
  const dma closed = af::purchase_order(db, "PO1", vendor, 0x1, {{the_job}});
  const dma open = af::purchase_order(db, "PO2", vendor, 0, {{the_job}});
  af::list(db, the_job, jr::labor_links, {ticket, ticket});
  af::list(db, the_job, jr::purchase_links, {voided, purchase});
  af::list(db, the_job, jr::allocation_links, {allocation});
  // The closed order is listed first on purpose, so the screen's order, open before closed, cannot
  // come from the list itself.
  af::list(db, the_job, jr::po_links, {closed, open});
  af::list(db, the_job, jr::invoice_links, {billing});
  // Schedule rows: one person on row 1, three on row 2.
  const dma second = af::name(db, "E901", "Bo Berg");
  const dma third = af::name(db, "E902", "Cy Dahl");
  {
    const unique_buf held(record::rcredl(db, the_job));
    field::fld_put(held.get(), jr::schedule_dates, 1, "03102026");
    field::fld_put(held.get(), jr::schedule_dates, 2, "03112026");
    field::fld_put_num(held.get(), jr::schedule_employees, 1, static_cast<int64_t>(employee));
    // Each schedule row has 50 places for people, so row 2 begins at occurrence 51. Row 1 uses
    // occurrence 1 only.
    field::fld_put_num(held.get(), jr::schedule_employees, 51, static_cast<int64_t>(second));
    field::fld_put_num(held.get(), jr::schedule_employees, 52, static_cast<int64_t>(employee));
    field::fld_put_num(held.get(), jr::schedule_employees, 53, static_cast<int64_t>(third));
    record::rcwrt(db, held.get());
  }

  show(the_job);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(zw), "03/02/26-Anna Larsen");
  EXPECT_EQ(link(zw), ticket);
  EXPECT_EQ(text(zw, 2), "") << "a ticket listed twice gives one line";
  EXPECT_EQ(text(zwd), "Spraying");
  EXPECT_EQ(text(zwh), "1200");
  // 6000 as stored plus 12200 for the second line: 800 hundredths of an hour at 1525 is 800 x 1525
  // / 100. The labour page shows that line's stored 0 instead.
  EXPECT_EQ(text(zwc), "18200");
  EXPECT_EQ(text(zwa), "30000");
  EXPECT_EQ(text(zwb), "Part");
  EXPECT_EQ(text(zk), "5000-Valley Crop Supply") << "the voided purchase gives no line";
  EXPECT_EQ(link(zk), purchase);
  EXPECT_EQ(text(zk, 2), "");
  EXPECT_EQ(text(zkc), "12000");
  EXPECT_EQ(text(zka), "15000");
  EXPECT_EQ(text(zkb), "No");
  EXPECT_EQ(text(gj), "2001-Inventory allocation");
  EXPECT_EQ(text(gjd), "Herbicide");
  EXPECT_EQ(text(gjc), "61000");
  EXPECT_EQ(text(gja), "89000");
  EXPECT_EQ(text(po), "PO2-Valley Crop Supply") << "the open order first";
  EXPECT_EQ(text(por), "{{c=black,bx14,12}}");
  EXPECT_EQ(text(po, 2), "PO1-Valley Crop Supply");
  // The closed order has the same box as the open one, with a check mark drawn after it.
  EXPECT_EQ(text(por, 2), "{{c=black,bx14,12}}{{h-11,v3,b=checkmark,w.16,d.08}}");
  EXPECT_EQ(text(zb), "4100");
  // 1 x 150000 plus 2 x 25000 is 200000, shown here divided by 100.
  EXPECT_EQ(text(ba), "2000") << "an empty quantity counts as 1";
  EXPECT_EQ(text(sem), "E900, Anna Larsen");
  // Only the first person of a row is named and the rest become "+ more...". Their links are still
  // loaded, at the same occurrence numbers as in the record.
  EXPECT_EQ(text(sem, 2), "E901, Bo Berg + more...");
  EXPECT_EQ(link(sem, 1), employee);
  EXPECT_EQ(link(sem, 52), employee);
  EXPECT_EQ(link(sem, 53), third);
  EXPECT_EQ(text(as), "91200");  // 18200 + 12000 + 61000
  EXPECT_EQ(text(ac), "134000");  // 30000 + 15000 + 89000
  // Only the billed ticket line counts here; the purchase and the allocation name no invoice.
  EXPECT_EQ(text(ap), "10000");
}

TEST_F(job_display, TotalsCoverTheJobAndEverySubJobUnderIt) {
  const dma employee = af::name(db, "E900", "Anna Larsen");
  const dma top = af::job(db, "J7000", "Top", "");
  const dma first = af::job(db, "J7001", "First", "", top);
  const dma second = af::job(db, "J7002", "Second", "", top);
  const dma deeper = af::job(db, "J7003", "Deeper", "", second);
  // Two levels of lists: the top job holds J7001 and J7002, and J7002 holds J7003, so the total is
  // right only if the walk goes below the first level.
  af::list(db, top, jr::subjob_links, {first, second});
  af::list(db, second, jr::subjob_links, {deeper});
  const dma invoice = af::sales_invoice(db, "4100", {{"1", "10000"}});
  // The four costs differ, so a job that is missed or counted twice changes the sum: 1000 + 2000 +
  // 3000 + 4000 = 10000.
  const std::vector<std::pair<dma, std::string>> costs = {
      {top, "1000"}, {first, "2000"}, {second, "3000"}, {deeper, "4000"}};
  for (const auto& [job_address, cost] : costs) {
    // Adding "0" to the text makes each amount ten times its cost, 100000 in all. Only the deepest
    // job's line names the invoice, so 40000 is billed.
    const dma ticket = af::ticket(db, employee, "",
                                  {{job_address, "100", "1000", cost, cost + "0",
                                    job_address == deeper ? invoice : 0}});
    af::list(db, job_address, jr::labor_links, {ticket});
  }
  show(top);
  EXPECT_EQ(text(as), "10000");
  EXPECT_EQ(text(ac), "100000");
  EXPECT_EQ(text(ap), "40000");
  EXPECT_EQ(text(zwc), "1000") << "the section lists the job's own lines only";
  EXPECT_EQ(text(zw, 2), "");
}

TEST_F(job_display, TheWindowTitleIsCutAtFortyAndPageFourRefreshesTheBilling) {
  const dma stored = af::job(db, "J7000", "Long", "A description that runs on well past the cut");
  show(stored);
  // The cut counts the text in front of the closing bracket: "Job (J7000 - " is 13 characters and
  // "A description that runs on " 27, with its last space. The bracket is added after the cut.
  EXPECT_EQ(menu::window_title(), "Job (J7000 - A description that runs on )");
  // Page 4 is the billing page: showing the job there refills it, which turns its switches on.
  screen::screen_page(4);
  // Blanked so that a refill can be seen: the switch comes back only if showing the job renews the
  // billing page.
  put(bir, "");
  block().deleting = 1;
  show(stored);
  EXPECT_EQ(text(bir), "") << "not while deleting";
  block().deleting = 0;
  show(stored);
  EXPECT_EQ(text(bir), circle_on);
}

TEST_F(job_display, TheFirstChangeWithoutTheRightChangesNothing) {
  // This setting lets the job be shown but not changed, so the refusal comes at the first change
  // and not on loading.
  settings("", "RIGHT 2048,35 = 3\n");
  show(job("J1001"));
  type_over(ti, "Autumn Spraying");
  EXPECT_THAT(shown(), ElementsAre("2000000 You have insufficient privileges to edit this record."));
  EXPECT_EQ(block().editing, 0u);
  EXPECT_EQ(block().unsaved, 0u);
  // A refused change also puts the old text back, so the screen never shows text that cannot be
  // filed.
  EXPECT_EQ(text(ti), "Spring Spraying");
  EXPECT_EQ(text(mode_label), "Select:");
}

TEST_F(job_display, AJobHeldByAnotherStationOrASiblingTaskStaysAsShown) {
  const dma stored = job("J1001");
  {
    SCOPED_TRACE("another station");
    other_station bob(join(company, "/COMPANY.DB"));
    // The lock has to be held before the job is typed over, since that is when this station tries
    // to take it. The announcement lets the message name BOB.
    ASSERT_EQ(bob.ask("lock", stored), "1");
    bob.ask("announce");
    show(stored);
    type_over(ti, "Autumn Spraying");
    EXPECT_THAT(shown(), Contains("2000000 User BOB has this record locked. Try editing later."));
    EXPECT_EQ(block().editing, 0u);
    EXPECT_EQ(text(ti), "Spring Spraying");
    EXPECT_EQ(text(zw), "") << "the display is kept, not cleared";
    EXPECT_EQ(text(nu), "J1001");
  }
  {
    SCOPED_TRACE("a sibling task");
    // Two latches set the order between the threads: `held` keeps the test from typing before the
    // sibling has the lock, and `done` keeps the sibling holding it until the checks are over.
    std::latch held(1), done(1);
    std::thread sibling([&] {
      buf_block* mine = nullptr;
      // With `keep` the record stays locked after the call and its buffer is handed back in
      // `mine`, which the sibling must free itself.
      record::TestLock(db, static_cast<int64_t>(stored), record::test_lock::keep, nullptr, &mine);
      held.count_down();
      done.wait();
      basecore::buf_free(mine);
      error::take_transcript();
    });
    held.wait();
    show(stored);
    type_over(ti, "Autumn Spraying");
    const texts messages = shown();
    // `EXPECT` and not `ASSERT`: returning from here would destroy a thread that has not been
    // joined, which ends the whole program, and the sibling would still be waiting.
    EXPECT_THAT(messages, Contains(HasSubstr("has this record locked")));
    EXPECT_EQ(block().editing, 0u);
    EXPECT_EQ(text(ti), "Spring Spraying");
    // Must come before `join()`, or each thread would wait for the other for ever.
    done.count_down();
    sibling.join();
  }
  // Free again: the change takes the lock and keeps what was typed.
  show(stored);
  type_over(ti, "Autumn Spraying");
  EXPECT_EQ(block().editing, 1u);
  EXPECT_EQ(text(ti), "Autumn Spraying");
  EXPECT_EQ(text(mode_label), "Change:");
  other_station bob(join(company, "/COMPANY.DB"));
  // Asked from the other station, because only another holder's view shows that the lock was
  // really taken and not just noted on this screen.
  EXPECT_EQ(bob.ask("is_locked", stored), "1");
}

}  // namespace
