/*
 * Runs the handlers behind the job's prompts (names, number, account, amount, status and the
 * change test) one entry at a time and checks what they leave behind. An entry is typed with
 * enter(), which calls the handler given to it; the handler looks the text up, stores a link
 * beside it, fills dependent prompts and queues messages. Refusals are recorded in the screen's
 * block as an error mark, in several cases with the prompt at fault. The messages are taken with
 * shown() between steps, so a later check doesn't see those of an earlier one.
 */
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"

using namespace jobs;
namespace jr = job_record;

namespace {

struct job_fields : job_test {
  void SetUp() override {
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
  }
  // Stores the hash, not the password, in the defaults record, where the hold check compares what
  // is typed. The record has to be written back before its buffer is freed, as the change is made
  // in the buffer alone.
  void supervisor_password(const std::string& password) {
    buf_block* const defaults = record::rconel(db, 10);
    ASSERT_NE(defaults, nullptr);
    field::fld_put(defaults, 2, 44, acctutil::hash_password(password));
    ASSERT_NE(record::rcwrt(db, defaults), 0);
    basecore::buf_free(defaults);
  }
};

TEST_F(job_fields, AnOwnerBringsItsNameAndTerms) {
  enter(ow, "C100", names);
  shown();
  EXPECT_EQ(link(ow), find("NAME", "C100"));
  // The prompt after a name prompt shows the full name that was found for the code typed.
  EXPECT_EQ(field::fld_text(0, prompt(ow) + 1, 1), "Miller Family Farms");
  EXPECT_EQ(text(tp), "NET 30");
  EXPECT_EQ(block().name_error, 0u);
  // A name in another prompt empties the terms.
  enter(ar, "C100", names);
  shown();
  EXPECT_EQ(field::fld_text(0, prompt(ar) + 1, 1), "Miller Family Farms");
  EXPECT_EQ(text(tp), "");
}

TEST_F(job_fields, AVendorIsNoOwner) {
  // V100 is found, but it isn't a customer. The mark and the prompt recorded here are what filing
  // looks at later to refuse the job and send the cursor back.
  enter(ow, "V100", names);
  const texts messages = shown();
  EXPECT_THAT(messages, testing::Contains("3000000 Name is not a customer"));
  EXPECT_EQ(block().name_error, 1u);
  EXPECT_EQ(block().name_error_prompt, prompt(ow));
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(job_fields, ACustomerWhoMayNotChargeIsToldAndTaken) {
  enter(ow, "C700", names);
  EXPECT_THAT(shown(), testing::Contains(
                           "1000044 Customer may not charge on account.\nThis will be a CASH sale."));
  // Unlike a vendor, this customer raises no error mark: the message is a notice and the link is
  // stored.
  EXPECT_EQ(block().name_error, 0u);
  EXPECT_EQ(link(ow), find("NAME", "C700"));
}

TEST_F(job_fields, ACustomerOnHoldAsksWhoHoldsTheRightAndThePasswordOfOthers) {
  supervisor_password("harvest");
  struct hold_case {
    const char* what;
    const char* rights;
    uint32_t hold_override;
    const char* answer;    // to the question, null when it is not asked
    const char* password;  // null when it is not asked
    bool taken;
  };
  // The second RIGHT line, or hold_override set to 1, leads to a plain question. Without either of
  // them the supervisor password is asked for instead. A "N" and a wrong password end the same
  // way, with the name refused.
  const hold_case cases[] = {
      {"right, yes", "RIGHT 2048,35 = 17\nRIGHT 4,35 = 8000\n", 0, "Y", nullptr, true},
      {"right, no", "RIGHT 2048,35 = 17\nRIGHT 4,35 = 8000\n", 0, "N", nullptr, false},
      {"override", "RIGHT 2048,35 = 17\n", 1, "Y", nullptr, true},
      {"password", "RIGHT 2048,35 = 17\n", 0, nullptr, "harvest", true},
      {"wrong password", "RIGHT 2048,35 = 17\n", 0, nullptr, "wheat", false},
  };
  for (const hold_case& c : cases) {
    SCOPED_TRACE(c.what);
    settings("", c.rights);
    task.hold_override = c.hold_override;
    clear_flag(task, goto_prompt);
    // Answers are queued before the entry because the handler asks while it runs. The check for
    // untaken answers at the end of the loop proves that the expected question really was put.
    if (c.answer) error::script_answer("Are you authorized to proceed", c.answer);
    if (c.password) error::script_answer("Override password", c.password);
    enter(ow, "C300", names);
    const texts messages = shown();
    if (c.password) {
      EXPECT_THAT(messages, testing::Contains("1000044 Customer has a hold on all activity.\nType "
                                              "the supervisor password to proceed."));
    } else {
      EXPECT_THAT(messages, testing::Contains(testing::HasSubstr("Are you authorized to proceed?")));
    }
    EXPECT_EQ(block().name_error, c.taken ? 0u : 1u);
    if (!c.taken) {
      EXPECT_EQ(block().name_error_prompt, prompt(ow));
      EXPECT_TRUE(has_flag(task, goto_prompt));
    }
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
  }
  task.hold_override = 0;
}

TEST_F(job_fields, AJobNumberWithAPlusOrADotIsRefused) {
  for (const auto& [typed, message] :
       {std::pair{"J1+2", "44 Plus is not allowed in the job number"},
        std::pair{"J1.2", "44 Dot is not allowed in the job number"}}) {
    SCOPED_TRACE(typed);
    enter(nu, typed, number);
    EXPECT_EQ(shown(), texts{message});
    EXPECT_EQ(block().number_error, 1u);
    // The estimate is filled whenever a job is shown, so an empty one serves here as the sign that
    // none was loaded.
    EXPECT_EQ(text(est), "") << "no job is shown";
  }
}

TEST_F(job_fields, TheNumberOfAnotherStoredJobShowsIt) {
  enter(nu, "J1001", number);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(block().loaded_address, job("J1001"));
  EXPECT_EQ(block().editing, 0u);
  EXPECT_EQ(text(est), "0") << "the job is shown with its estimate";
  EXPECT_EQ(text(ti), "Spring Spraying");
  EXPECT_EQ(text(mode_label), "Select:");
  // The job shown already is not loaded again.
  put(est, "");
  enter(nu, "J1001", number);
  EXPECT_EQ(text(est), "");
  // A number of no job is a new one.
  enter(nu, "J4000", number);
  EXPECT_EQ(text(est), "");
  EXPECT_EQ(block().number_error, 0u);
}

TEST_F(job_fields, TheMasterJobIsResolvedAndItsOwnerCopied) {
  enter(mj, "J1001", number);
  shown();
  EXPECT_EQ(link(mj), job("J1001"));
  EXPECT_EQ(link(ow), find("NAME", "C100"));
  EXPECT_EQ(text(ow), "C100");
  EXPECT_EQ(field::fld_text(0, prompt(ow) + 1, 1), "Miller Family Farms");
  EXPECT_EQ(block().number_error, 0u);
}

TEST_F(job_fields, TheJobItselfOrAClosedJobIsNoMaster) {
  // The job on the screen is known by its loaded address. Setting the address is enough to make
  // J1001 "the job itself" without loading it.
  block().loaded_address = job("J1001");
  enter(mj, "J1001", number);
  EXPECT_THAT(shown(), testing::Contains(
                           "44 You can't reference this job. Select a different job number"));
  EXPECT_EQ(text(mj), "");
  EXPECT_EQ(link(mj), 0);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // Set back, so that the refusal below comes from the closed flag and not from this comparison.
  block().loaded_address = 0;

  // The look-up itself turns a closed job away: no master is taken.
  const dma closed = job("J1900");
  {
    const unique_buf read(record::rcredl(db, closed));
    field::fld_put_num(read.get(), jr::flags.field, jr::flags.width, jr::flag::closed);
    ASSERT_NE(record::rcwrt(db, read.get()), 0);
  }
  enter(mj, "J1900", number);
  const texts messages = shown();
  EXPECT_EQ(messages, texts{"44 Job J1900 is closed. Select a different job"});
  EXPECT_EQ(link(mj), 0);
}

TEST_F(job_fields, TheClassPromptTakesClassesOnly) {
  // The class found here is left in place on purpose: the next entry has to remove both its link
  // and the text.
  enter(cl, "CL-SPRAY", number);
  shown();
  EXPECT_EQ(link(cl), job("CL-SPRAY"));
  EXPECT_EQ(block().number_error, 0u);
  // A job that is no class is not taken there, and the class found before goes with the text.
  enter(cl, "J1001", number);
  shown();
  EXPECT_EQ(link(cl), 0);
  EXPECT_EQ(text(cl), "");
}

TEST_F(job_fields, AccountsAndCentreLevelsAreStoredInTheirPrompts) {
  enter(gl, "1400", account);
  shown();
  EXPECT_EQ(link(gl), find("GL", "1400"));
  EXPECT_EQ(block().account_error, 0u);

  // Stale values are planted in the link and in the three prompts after it. The account ".20" has
  // to replace the link and set the three levels to 0; a level skipped because it is 0 would leave
  // 77 standing.
  put_link(gp, 99);
  for (uint16_t level = 1; level < 4; ++level) field::fld_put_num(0, prompt(gp) + level, 1, 77);
  enter(gp, ".20", account);
  shown();
  EXPECT_EQ(link(gp), find("GL", ".20"));
  for (uint16_t level = 1; level < 4; ++level) {
    EXPECT_EQ(field::fld_num(0, prompt(gp) + level, 1), 0) << "written also when 0";
  }

  enter(lg, "9999", account);
  shown();
  EXPECT_EQ(block().account_error, 1u);
  EXPECT_EQ(block().account_error_prompt, prompt(lg));
}

TEST_F(job_fields, TheContractTotalIsContractPlusChange) {
  // 200000 + 15000 = 215000. The same handler serves the estimate lines, where a quantity of 3 at
  // a price of 125 gives 375.
  put(pa, "200000");
  put(ca, "15000");
  enter(ca, "15000", amount);
  EXPECT_EQ(text(pl), "215000");
  put(up, "125", 1);
  enter(qo, "3", amount);
  EXPECT_EQ(text(xp, 0), "375");
  EXPECT_EQ(text(est), "375");
}

TEST_F(job_fields, ClosingWithAnOpenSubJobIsRefusedAndUnbilledItemsAreAskedOnce) {
  put_link(sj, job("J1002"), 1);
  task.cur_prompt = prompt(fl);
  // With the earlier text empty, a refused "1" leaves the prompt empty.
  text::copy_text(task.old_input, sizeof task.old_input, "");
  enter(fl, "1", status);
  EXPECT_EQ(shown(), texts{"44 This job has open sub-jobs. It can't be closed."});
  EXPECT_EQ(text(fl), "");

  // With the sub-job gone and the job shown, the change test runs on the codes without "1", so the
  // closed job is opened for change; the prompt then holds the codes as typed.
  put_link(sj, 0, 1);
  block().loaded_address = job("J1001");
  put(est, "");
  // Two lines carry a mark in zwb, yet one question has to cover the job. A single answer is
  // scripted, and the messages are counted to make sure the question came once.
  put(zwb, "YES", 1);
  put(zwb, "Part", 2);
  put(zkb, "NO", 1);
  error::script_answer("This job has un-billed items. Close anyway", "Y");
  enter(fl, "1", status);
  const texts messages = shown();
  EXPECT_EQ(std::ranges::count_if(messages, [](const std::string& m) {
              return m.find("un-billed items") != std::string::npos;
            }),
            1);
  EXPECT_EQ(text(fl), "1");
  EXPECT_EQ(block().unsaved, 1u);
  EXPECT_EQ(block().editing, 1u);
  // The estimate was emptied above, so the "0" proves that the stored job was shown again on its
  // way to being opened for change.
  EXPECT_EQ(text(est), "0") << "shown again, for change";
  EXPECT_EQ(text(mode_label), "Change:");
}

TEST_F(job_fields, TheChangeTestOpensAStoredJobAndKeepsTheEntryWhole) {
  block().loaded_address = job("J1001");
  // The job is set up as one that is merely looked at: address and record are there, and editing
  // is still 0. The first change has to turn that into editing.
  block().loaded_record = record::rcred(db, job("J1001"));
  // Opening for change shows the stored job again, which would overwrite what was just typed. At
  // 12000 characters the entry also shows that it is put back without being cut.
  const std::string long_text(12000, 'x');
  task.cur_prompt = prompt(de);
  task.cur_line = 1;
  field::fld_put(0, prompt(de), 1, long_text);
  did_it_change();
  EXPECT_EQ(block().editing, 1u);
  EXPECT_EQ(block().unsaved, 1u);
  EXPECT_EQ(text(est), "0") << "shown again, for change";
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(text(de), long_text);

  // A closed job stays as it is.
  basecore::buf_free(std::exchange(block().loaded_record, nullptr));
  block().editing = 0;
  put(fl, "1");
  did_it_change();
  EXPECT_EQ(shown(), texts{"2000000 Job is closed. Re-open to edit."});
  EXPECT_EQ(block().editing, 0u);
}

}  // namespace
