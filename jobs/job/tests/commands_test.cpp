/*
 * Drives the job screen's commands against stored jobs: the group list, stepping by number, key
 * searches, deleting, quitting and filing. A command takes no argument; it works on the current
 * prompt, line and last key held in `task` and on the job loaded in `block()`, so a test sets
 * those first. Answers to questions are scripted before the command that asks them, and
 * `untaken_answers()` then shows whether one was left over. `shown()` returns the messages
 * gathered since it was last called and empties them, so each check covers only the steps since
 * the one before.
 */
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "common/job_records.h"
#include "common/pick_list.h"
#include "jobs/job/commands.h"
#include "jobs/job/tests/activity_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "tests/support/faults.h"

using namespace jobs;
namespace af = activity_fixture;
namespace jr = job_record;

namespace {

// What a set Class or Sub column holds in the group list. The rows are compared text by text, so
// this has to match to the character; a column that is not set is an empty text.
constexpr std::string_view tick = "{{v4,b=checkmark,w.16,d.08}}";

struct job_commands : job_test {
  void SetUp() override {
    // Today is fixed before the screen starts, so that no result varies with the day of the run.
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    ASSERT_NE(block_of(task), nullptr);
    // Drops the messages and recorded calls that starting the screen made; otherwise they would
    // turn up in a test's first `shown()`.
    shown();
    take_recorded_calls();
  }

  // A key typed at a prompt and stored by `setkey`.
  void key(uint16_t prompt_number, std::string_view typed) {
    // `setkey` is given nothing, so the prompt, the line and the typed text must be in place
    // before it is called.
    task.cur_prompt = prompt_number;
    task.cur_line = 1;
    field::fld_put(0, prompt_number, 1, typed);
    setkey();
    // Blanks the entry again, so that the stored key is what a later search goes by and not text
    // left at the prompt.
    field::fld_put(0, prompt_number, 1, "");
  }

  // Steps through index 1 of the audit file until `ixstep` finds no further entry, counting as it
  // goes. The number means little alone: a test takes it before and after a command and compares
  // the two.
  int audit_records() const {
    int count = 0;
    index_key key_text{};
    while (record::ixstep(db, gbl().file_tables[db].of(file_kind::audit).index(1), key_text, 1)) {
      ++count;
    }
    return count;
  }
};

TEST_F(job_commands, GroupListsEveryJobWithItsTicksAndMasters) {
  // A class made a sub-job of J1100, itself under M100.
  const dma j1100 = job("J1100");
  // The master given here is stored on the sub-job only. The master's own list of sub-jobs is a
  // separate field, filled by `af::list` below, and a test that needs both directions has to set
  // both.
  const dma sub_class = af::job(db, "CL-SUB", "Spot Spraying", "Weeds", j1100);
  {
    // `rcredl` is the read used ahead of a rewrite or a delete; tests that only look at a record
    // use `rcred`.
    const unique_buf held(record::rcredl(db, sub_class));
    field::fld_put_num(held.get(), jr::flags.field, jr::flags.width, jr::flag::job_class);
    record::rcwrt(db, held.get());
  }
  af::list(db, j1100, jr::subjob_links, {sub_class});
  // The choice is scripted first because `group()` puts up the list and acts on the pick before it
  // returns.
  dbselect::script_pick({dbselect::pick_kind::text, 0, "J1100"});
  group();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Number", "Class", "Sub", "Description"}));
  std::vector<texts> rows;
  for (const auto& row : lists[0].rows) rows.push_back(row.texts);
  // The description is the job's own two texts followed by the first text of each master going up:
  // "Spot Spraying, Weeds", then J1100's "North Field Planting", then M100's "Seed Division".
  // J1100's empty second text adds nothing here.
  EXPECT_THAT(rows, Contains(texts{"CL-SUB", std::string(tick), std::string(tick),
                                   "Spot Spraying, Weeds, North Field Planting, Seed Division"}));
  // For the job's own row an empty second text does keep its place, which gives the ", ," before
  // the master's text.
  EXPECT_THAT(rows, Contains(texts{"J1100", "", std::string(tick),
                                   "North Field Planting, , Seed Division"}));
  EXPECT_THAT(rows, Contains(texts{"M100", "", "", "Seed Division"}));
  EXPECT_THAT(rows, Contains(texts{"CL-SPRAY", std::string(tick), "", "Spraying Jobs"}));
  EXPECT_EQ(block().loaded_address, j1100) << "the row chosen is shown";
  EXPECT_EQ(text(nu), "J1100");
  EXPECT_EQ(text(mode_label), "Select:");
}

TEST_F(job_commands, NextAndPreviousStepByNumberAndStopAtTheEnds) {
  // The demo's jobs by number: CL-SPRAY, J1001, J1002, J1100, J1900, M100.
  next();
  EXPECT_EQ(text(nu), "CL-SPRAY");
  next();
  EXPECT_EQ(text(nu), "J1001");
  next();
  EXPECT_EQ(text(nu), "J1002");
  previous();
  EXPECT_EQ(text(nu), "J1001");
  previous();
  EXPECT_EQ(text(nu), "CL-SPRAY");
  EXPECT_THAT(shown(), IsEmpty());
  // CL-SPRAY is the first job, so this step finds nothing. The screen then lets go of the loaded
  // job and turns to adding one, numbered J1003: the first number free after J1002, although J1100
  // and J1900 exist.
  previous();
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
  EXPECT_EQ(block().loaded_address, 0);
  EXPECT_EQ(block().loaded_record, nullptr);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(nu), "J1003") << "a new job";
  // M100 sorts last, so a single step from it runs off the end.
  show(job("M100"));
  next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(mode_label), "Add:");
}

TEST_F(job_commands, AChangedJobIsAbandonedOnlyWhenTheClerkSaysSo) {
  show(job("J1001"));
  // Set by hand in place of typing: the flag is enough to make `next()` ask.
  block().unsaved = 1;
  error::script_answer("Abandon your changes", "N");
  next();
  EXPECT_EQ(text(nu), "J1001");
  // The "N" left the flag set, so the same question comes again. "Y" clears the flag and lets the
  // step go on to J1002.
  error::script_answer("Abandon your changes", "Y");
  next();
  EXPECT_EQ(text(nu), "J1002");
  EXPECT_EQ(block().unsaved, 0u);
  EXPECT_THAT(shown(), ElementsAre("100400 Abandon your changes", "100400 Abandon your changes"));
}

TEST_F(job_commands, TheInterruptKeyBreaksTheBrowseOff) {
  key(job_screen::owner, "NOBODY");  // no job matches: the walk would go to the end
  bool pressed = false;
  {
    // The hook is there to press the key in the middle of the walk; it returns 0 for each call,
    // reads and others alike.
    const fault_scope press([&](const system_call& call) {
      // Every read presses it, so that a read after the browse armed the key is one of them.
      if (call.what == system_call::read) {
        pressed = true;
        // Down and up within one read, so the walk has to notice a press that is already over by
        // the time it looks.
        keyentry::set_key_down(keyentry::key::escape, true);
        keyentry::set_key_down(keyentry::key::escape, false);
      }
      return 0;
    });
    next();
  }
  // Without a single read the key would never have been pressed, and the checks below would prove
  // nothing.
  ASSERT_TRUE(pressed);
  EXPECT_EQ(task.exit_code, 14);
  // A walk broken off gives the same message as one that ran out of jobs; `exit_code` is checked
  // as well because the message cannot tell them apart.
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

TEST_F(job_commands, TheKeyFilterComparesEachKeyPromptsValue) {
  const dma j1001 = job("J1001");
  {
    const unique_buf held(record::rcredl(db, j1001));
    field::fld_put_num(held.get(), jr::flags.field, jr::flags.width, 0x4000);  // code "E"
    // Two occurrences of one field. The account cases below match 1400 in the second and 5010 in
    // the first, so a key passes when either occurrence fits.
    field::fld_put_num(held.get(), jr::wip_account, 1, static_cast<int64_t>(find("GL", "5010")));
    field::fld_put_num(held.get(), jr::wip_account, 2, static_cast<int64_t>(find("GL", "1400")));
    record::rcwrt(db, held.get());
  }
  // Read after the rewrite above has been stored, so the filter is tried on the record as filed.
  const unique_buf job_record(record::rcred(db, j1001));
  struct key_case {
    const char* what;
    uint16_t prompt;
    std::string typed;
    bool passes;
  };
  // The owner prompt is compared in two ways: "MILLER*" against the owner's name, and "=C100",
  // with its equals sign, against the owner's number.
  const key_case cases[] = {
      {"owner by name", job_screen::owner, "MILLER*", true},
      {"owner by another name", job_screen::owner, "VALLEY*", false},
      {"owner by number, as its link", job_screen::owner, "=C100", true},
      {"owner by another number", job_screen::owner, "=C200", false},
      {"status", job_screen::status, "E", true},
      {"status not set", job_screen::status, "1", false},
      {"second account", job_screen::wip_account, "1400", true},
      {"first account", job_screen::wip_account, "5010", true},
      {"no such account", job_screen::wip_account, "6200", false},
      {"title", prompt(ti), "SPRING*", true},
      {"other title", prompt(ti), "FALL*", false},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the key of the case before, so that each case is judged by its own key alone.
    search::search_clear(block().search_state);
    key(c.prompt, c.typed);
    EXPECT_EQ(job_passes(block(), db, job_record.get()), c.passes);
  }
  search::search_clear(block().search_state);
  EXPECT_TRUE(job_passes(block(), db, job_record.get())) << "no key: every job";
  // A key at a prompt the job screen does not know (set without `setkey`, which refuses it): the
  // search library's own test rejects the job.
  block().search_state.key_prompt = prompt(zwh);
  ASSERT_TRUE(search::key_set(block().search_state, "X", 0, 0));
  EXPECT_FALSE(job_passes(block(), db, job_record.get()));
  search::search_clear(block().search_state);
  // Mode 1: the key prompts of the job screen.
  for (const uint16_t p : {job_screen::owner, job_screen::lo, job_screen::ar, job_screen::gc,
                           job_screen::status, job_screen::wip_account}) {
    // The filter finds the prompt through `task`. For the job screen's own key prompts mode 1
    // answers 0, and for another prompt, as below, 1.
    task.cur_prompt = p;
    EXPECT_EQ(job_key_filter(task, 1), 0) << p;
  }
  task.cur_prompt = prompt(zwh);
  EXPECT_EQ(job_key_filter(task, 1), 1);
}

TEST_F(job_commands, DeletingAskOfActivityAnywhereInTheTree) {
  const dma employee = af::name(db, "E900", "Anna Larsen");
  const dma top = af::job(db, "J7000", "Top", "");
  const dma sub = af::job(db, "J7001", "Sub", "", top);
  af::list(db, top, jr::subjob_links, {sub});
  // The ticket charges the sub-job and is listed there alone. The top job has no activity of its
  // own, so a true answer for it can come only from looking down the tree.
  const dma ticket = af::ticket(db, employee, "", {{sub, "100", "1000", "1000", "2000"}});
  af::list(db, sub, jr::labor_links, {ticket});
  const unique_buf top_record(record::rcred(db, top));
  EXPECT_TRUE(job_has_activity(db, top, top_record.get()));
  const dma idle = af::job(db, "J7002", "Idle", "");
  const unique_buf idle_record(record::rcred(db, idle));
  EXPECT_FALSE(job_has_activity(db, idle, idle_record.get()));

  show(top);
  // "N" ends the command at its first question: "Delete this record" is not asked, the job stays
  // loaded and `deleting` is back at 0.
  error::script_answer("This job has activity and should not be deleted! Delete anyway", "N");
  delet();
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  EXPECT_THAT(shown(),
              ElementsAre("100400 This job has activity and should not be deleted! Delete anyway"));
  EXPECT_EQ(block().loaded_address, top);
  EXPECT_EQ(block().editing, 0u);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(block().deleting, 0u);
  EXPECT_NE(unique_buf(record::rcred(db, top)), nullptr);
}

TEST_F(job_commands, DeletingWithoutTheRightDoesNothing) {
  // With this setting `delet()` returns without a question or a message, leaving both the record
  // and the screen as they were.
  settings("", "RIGHT 2048,35 = 7\n");
  show(job("J1002"));
  delet();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_NE(job("J1002"), 0);
  EXPECT_EQ(block().loaded_address, job("J1002"));
}

TEST_F(job_commands, ATreeIsDeletedWithItsSubJobsAndItsClassesKept) {
  // The tree built here is M100 over J7000, J7000 over J7001 and CL-7, and J7001 over J7003.
  // Master links and sub-job lists are both set, since the deletion has to mend both at its edges.
  const dma master = job("M100");
  const dma top = af::job(db, "J7000", "Top", "", master);
  af::list(db, master, jr::subjob_links, {top});
  const dma sub = af::job(db, "J7001", "Sub", "", top);
  const dma kept_class = af::job(db, "CL-7", "Class", "", top);
  {
    const unique_buf held(record::rcredl(db, kept_class));
    field::fld_put_num(held.get(), jr::flags.field, jr::flags.width, jr::flag::job_class);
    record::rcwrt(db, held.get());
  }
  const dma deeper = af::job(db, "J7003", "Deeper", "", sub);
  af::list(db, top, jr::subjob_links, {sub, kept_class});
  // A walk down the lists that did not remember the jobs it had met would go from J7000 to J7001
  // and back without end.
  af::list(db, sub, jr::subjob_links, {deeper, top});  // a stored cycle back to the top
  // Taken before the command, because the demo data may hold audit records already; three jobs go,
  // yet the count may rise by only one.
  const int audits = audit_records();
  show(top);
  error::script_answer("Delete this record", "Y");
  error::script_answer("This job has sub-jobs. Delete all sub-jobs too", "Y");
  delet();
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  EXPECT_THAT(shown(), ElementsAre("100400 Delete this record",
                                   "100400 This job has sub-jobs. Delete all sub-jobs too"));
  for (const char* gone : {"J7000", "J7001", "J7003"}) EXPECT_EQ(job(gone), 0) << gone;
  EXPECT_EQ(job("CL-7"), kept_class);
  // CL-7 outlives its master, so its link is cleared and does not point at a deleted record. In
  // the same way M100's list must drop J7000.
  EXPECT_EQ(stored_number(kept_class, jr::master_link), 0) << "the kept class has no master";
  EXPECT_THAT(stored_links(master, jr::subjob_links), Not(Contains(static_cast<int64_t>(top))));
  EXPECT_EQ(audit_records(), audits + 1) << "the deletion is logged once";
  EXPECT_EQ(block().loaded_address, 0);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(task.cur_prompt, prompt(nu));
  EXPECT_EQ(block().deleting, 0u);
}

// The two answers give three outcomes: "Y" deletes both jobs; "N" then "Y" deletes the top job
// alone; "N" then "N" deletes neither.
TEST_F(job_commands, TheSubJobsQuestionsChooseWhatIsDeleted) {
  struct path {
    const char* subjobs_too;
    const char* continue_alone;  // null: not asked
    bool top_deleted, sub_deleted;
  };
  for (const path& p : {path{"Y", nullptr, true, true}, path{"N", "Y", true, false},
                        path{"N", "N", false, false}}) {
    // Labels a failure by its answers: "Y-", "NY" or "NN".
    SCOPED_TRACE(std::string(p.subjobs_too) + (p.continue_alone ? p.continue_alone : "-"));
    const dma top = af::job(db, "J7000", "Top", "");
    const dma sub = af::job(db, "J7001", "Sub", "", top);
    af::list(db, top, jr::subjob_links, {sub});
    show(top);
    error::script_answer("Delete this record", "Y");
    error::script_answer("This job has sub-jobs. Delete all sub-jobs too", p.subjobs_too);
    // Scripted only on the paths that ask it; on the "Y" path it would be left over and fail the
    // `untaken_answers()` check.
    if (p.continue_alone) error::script_answer("Continue deleting the job", p.continue_alone);
    delet();
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    texts asked{"100400 Delete this record", "100400 This job has sub-jobs. Delete all sub-jobs too"};
    if (p.continue_alone) asked.push_back("100400 Continue deleting the job");
    EXPECT_EQ(shown(), asked);
    EXPECT_EQ(job("J7000") == 0, p.top_deleted);
    EXPECT_EQ(job("J7001") == 0, p.sub_deleted);
    if (p.top_deleted && !p.sub_deleted) {
      EXPECT_EQ(stored_number(sub, jr::master_link), 0) << "a sub-job left keeps no master";
    }
    if (!p.top_deleted) {
      EXPECT_EQ(text(mode_label), "Select:");
    }
    // Clean up for the next path.
    for (const dma each : {top, sub}) {
      // `rcredl` gives null for a job the command has already deleted, so only what is left is
      // removed. The buffer is passed on to `rcdel` as a raw pointer and is not freed here.
      if (buf_block* const left = record::rcredl(db, each)) record::rcdel(db, left);
    }
    // Clears the screen of this round's job, since the next round makes J7000 and J7001 again.
    reset_job(task, db);
    block().loaded_address = 0;
  }
}

TEST_F(job_commands, QuitAsksOnlyAboutChanges) {
  show(job("J1001"));
  // Lets go of the job and its number but leaves the other entries. No change is pending
  // afterwards, so `quit()` closes without asking.
  savescreen();
  EXPECT_EQ(block().loaded_address, 0);
  EXPECT_EQ(text(nu), "");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(ti), "Spring Spraying") << "the entries stay for a new job";
  quit();
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  EXPECT_TRUE(has_flag(task, close_screen));

  // The first `quit()` left the flag set; it is cleared so that the next check can tell a refused
  // quit from an accepted one.
  clear_flag(task, close_screen);
  start();
  block().unsaved = 1;
  error::script_answer("Abandon your changes", "N");
  // Put in a state other than running, so that the check below shows the "N" answer setting it
  // back.
  gbl().run_state = run_state_db_lost;  // the run goes on: the quit is called off
  quit();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(gbl().run_state.load(), run_state_running);
  error::script_answer("Abandon your changes", "Y");
  quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes", "400 Abandon your changes"));
}

TEST_F(job_commands, SaveFileFilesAndStaysOrCopiesOnTheCopyKey) {
  show(job("J1002"));
  task.cur_prompt = prompt(ti);
  task.cur_line = 1;
  task.last_key = 13;
  // The text before the change has to be copied before `put` overwrites it: `did_it_change()`
  // needs both the old and the new to see a change.
  text::copy_text(task.old_input, sizeof task.old_input, text(ti));
  put(ti, "Pasture Reseeding, north");
  did_it_change();
  ASSERT_EQ(block().editing, 1u);
  // With this key the job is filed without a question; 368 below is the copy key, which asks
  // first.
  task.last_key = 320;
  savefile();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(stored_text(job("J1002"), jr::title), "Pasture Reseeding, north");
  EXPECT_EQ(text(nu), "J1002") << "the filed job stays on the screen";
  EXPECT_EQ(text(mode_label), "Select:");

  // The copy key asks, and a yes makes the screen a new job from the filed one.
  task.last_key = 368;
  error::script_answer("Copy this record", "Y");
  savefile();
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  EXPECT_THAT(shown(), ElementsAre("100420 Copy this record"));
  EXPECT_EQ(text(mode_label), "Add:");
  // The copy takes the next free number and keeps the entries, the title just filed among them.
  EXPECT_EQ(text(nu), "J1003");
  EXPECT_EQ(text(ti), "Pasture Reseeding, north");
}

TEST_F(job_commands, SetkeyMarksTheKeysOfTheNameStatusAndAccountPrompts) {
  struct mark_case {
    uint16_t prompt;
    uint32_t options, options2;
  };
  // Name prompts mark the key with 0x2000000 and the status prompt with 0x4000000, both in
  // `options`; the account prompt uses 0x80 in `options2`.
  for (const mark_case& c : {mark_case{job_screen::owner, 0x2000000, 0},
                             mark_case{job_screen::lo, 0x2000000, 0},
                             mark_case{job_screen::ar, 0x2000000, 0},
                             mark_case{job_screen::gc, 0x2000000, 0},
                             mark_case{job_screen::status, 0x4000000, 0},
                             mark_case{job_screen::wip_account, 0, 0x80}}) {
    SCOPED_TRACE(c.prompt);
    search::search_clear(block().search_state);
    key(c.prompt, "A*");
    // The mask leaves out the other option bits, so the check holds whatever else `setkey` sets.
    EXPECT_EQ(block().search_state.options & (0x2000000 | 0x4000000), c.options);
    EXPECT_EQ(block().search_state.options2 & 0x80, c.options2);
    EXPECT_EQ(block().search_state.key_count, 1);
  }
  search::search_clear(block().search_state);
  key(prompt(zwh), "A*");
  EXPECT_EQ(block().search_state.key_count, 0) << "no key prompt of the job screen";
}

}  // namespace
