/*
 * Checks the state in which the job screen opens: its prompt numbers, header defaults, billing
 * switches and any record handed in by an opener. Whatever steers the opening, be it screen text,
 * settings, today's date or the handover, has to be in place before `start()` or `ini()` runs. The
 * outcome is then read from the task, its block and the messages that `shown()` returns. With no
 * job loaded the screen stands in "Add:" and proposes J1003; with one handed in it shows that
 * job's number.
 */
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "common/lib_slots.h"
#include "common/task_flags.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/string/text.h"
#include "sales/document_flags.h"

using namespace jobs;

namespace {

struct job_start : job_test {};

TEST_F(job_start, AScreenLackingCodesOpensWithoutAMessage) {
  // The text has to be set before `build()` makes the screen from it. Prompts are numbered from 1
  // in the order they appear, so NU, the second one, becomes prompt 2.
  use_screen_text(
      "screen \"JOB\" 980\n"
      "prompt \"!\"\n  label \"Job\" 8 10 100 20\n"
      "prompt \"NU\"\n  value \"X(20)\" 40 10 100 20\n"
      "prompt \"@\"\n  value \"X(12)\" 8 250 110 22\n");
  std::snprintf(task.screen_name, sizeof task.screen_name, "JOB");
  build();
  ini();
  EXPECT_THAT(shown(), IsEmpty());
  ASSERT_NE(block_of(task), nullptr);
  EXPECT_EQ(prompt(nu), 2);
  EXPECT_EQ(prompt(title), 1);
  EXPECT_TRUE(has_prompt(block(), title));
  // A slot without a prompt also answers 1, the number the title really has, so the number alone
  // cannot tell them apart; `has_prompt` can.
  for (const slot s : {bd, ow, sj, bdt, pd}) {
    EXPECT_EQ(prompt(s), 1) << prompt_codes[s];
    EXPECT_FALSE(has_prompt(block(), s)) << prompt_codes[s];
  }
  EXPECT_EQ(text(nu), "J1003");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_FALSE(has_flag(task, close_screen));
}

TEST_F(job_start, WithoutTheOpenRightTheScreenClosesSilently) {
  settings("", "RIGHT 2048,35 = 2\n");
  start();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_TRUE(has_flag(task, sales::start_gave_up));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(job_start, AResetShowsTodayTheCountersNumberAndTheBillingSwitches) {
  // A fixed day keeps the expected text independent of the clock: 03/04/2026 appears in the date
  // prompts without slashes, as 03042026.
  gbl().today_date.store(text::text_to_date("03/04/2026"));
  start();
  EXPECT_THAT(shown(), IsEmpty());
  for (const slot s : {header_date, bd, sd}) EXPECT_EQ(text(s), "03042026") << prompt_codes[s];
  EXPECT_EQ(text(nu), "J1003");
  EXPECT_EQ(text(mode_label), "Add:");
  for (const slot s : {bir, inr, lar, pur}) EXPECT_EQ(text(s), switch_on) << prompt_codes[s];
  for (const slot s : {is, sa}) EXPECT_EQ(text(s), switch_off) << prompt_codes[s];
  EXPECT_EQ(block().bill_selection_count, 0u);
  EXPECT_EQ(block().loaded_address, 0);
  EXPECT_EQ(block().editing, 0u);
  EXPECT_EQ(block().unsaved, 0u);
  // The time tickets and purchase invoices read the job on the screen at the block's start.
  EXPECT_EQ(task.lib_slots[lib_slot::job], static_cast<void*>(&block().loaded_address));
}

TEST_F(job_start, TheScreenKeepsItsFixedPromptNumbers) {
  start();
  const std::pair<slot, uint16_t> fixed[] = {{ow, 15}, {lo, 19}, {fl, 23}, {ar, 27},
                                             {gc, 29}, {gl, 49}, {bdt, 152}, {sgl, 161}};
  for (const auto& [s, number] : fixed) EXPECT_EQ(prompt(s), number) << prompt_codes[s];
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    EXPECT_TRUE(block().slot_present[s]) << prompt_codes[s];
  }
  // The billing lines run from BDT to SGL without a gap.
  const slot billing[] = {bdt, bln, bdc, bds, bhr, bcs, bba, bbl, cgl, sgl};
  // With BDT at 152, SGL at index 9 comes to 161, which agrees with the fixed numbers above.
  for (size_t n = 0; n < std::size(billing); ++n) EXPECT_EQ(prompt(billing[n]), 152 + n);
}

TEST_F(job_start, AJobHandedInIsLoadedAndAClassIsTold) {
  for (const bool is_class : {false, true}) {
    SCOPED_TRACE(is_class);
    // Each pass has its own opener, dropped at the end, so no handover carries over from the plain
    // job to the class.
    PWS& opener = make_opener();
    opener.handover_record = job(is_class ? "CL-SPRAY" : "J1001");
    std::snprintf(task.handover_text, sizeof task.handover_text, "from the opener");
    start();
    EXPECT_EQ(block().loaded_address, job(is_class ? "CL-SPRAY" : "J1001"));
    EXPECT_STREQ(block().saved_handover_text, "from the opener");
    // Taking the job clears the opener's field, so the same handover is not found there again.
    EXPECT_EQ(opener.handover_record, 0);
    EXPECT_EQ(text(est), "0") << "the job is shown with its estimate";
    EXPECT_EQ(text(nu), is_class ? "CL-SPRAY" : "J1001");
    if (is_class) {
      EXPECT_EQ(shown(), texts{"2000000 You have selected a job class"});
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
    drop_opener(opener);
  }
}

TEST_F(job_start, AHandedInRecordThatIsNoJobIsIgnored) {
  PWS& opener = make_opener();
  // C100 is a NAME record, so it is refused as a job, yet the handover is still cleared. The
  // estimate tells the two outcomes apart: "0" once a job is shown, empty when none is.
  opener.handover_record = find("NAME", "C100");
  start();
  EXPECT_EQ(block().loaded_address, 0);
  EXPECT_EQ(text(est), "") << "no job is shown";
  EXPECT_EQ(text(nu), "J1003");
  EXPECT_EQ(opener.handover_record, 0);
  drop_opener(opener);
}

}  // namespace
