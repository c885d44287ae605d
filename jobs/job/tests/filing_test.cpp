/*
 * Files the job on the screen and compares the stored records, the number counter and the screen
 * with what each case should leave. A test types a header, adds links for a master, sub-jobs or
 * classes, calls file(), and takes the messages with shown(). A new job is stored under its number
 * and linked with its master and sub-jobs, classes among the sub-jobs are turned into jobs, and
 * the screen is then reset, kept, copied or closed. A block with a loaded address means a refile,
 * which writes only when editing is set. The last test fails the writes one after another to show
 * that filing is all or nothing.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "common/gbl.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "jobs/job/filing.h"
#include "jobs/job/job_tree.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "tests/support/faults.h"

using namespace jobs;
namespace jr = job_record;

namespace {

struct job_filing : job_test {
  void SetUp() override {
    // Set before the screen starts, so the tests run on a fixed day and not on the clock of the
    // machine.
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
  }

  // A stored job made for a test: its number, flags and sub-jobs.
  dma make_job(std::string_view number, uint16_t flags = 0, std::vector<dma> subjobs = {},
               dma master = 0) const {
    // Writes the record directly, past all the checks of filing. The links are one-sided: naming a
    // master here doesn't enter the job in that master's list, nor do listed sub-jobs get a
    // master. Tests use this to build states that filing itself would refuse.
    const unique_buf made(record::rcalc(db, record::dadfil(db, "JOB")));
    field::fld_put(made.get(), jr::number, 1, number);
    field::fld_put(made.get(), jr::title, 1, text::join("Job ", number));
    field::fld_put_num(made.get(), jr::flags.field, jr::flags.width, flags);
    int n = 0;
    for (const dma each : subjobs) field::fld_put_num(made.get(), jr::subjob_links, ++n, each);
    // An address of 0 means no master, so the field is left out.
    if (master) field::fld_put_num(made.get(), jr::master_link, 1, master);
    return record::rcwrt(db, made.get());
  }

  // The header as a clerk types it, without the handlers' look-ups.
  void header(std::string_view number = "J1003") const {
    // Fills just the prompts named here. Codes, dates, master and sub-jobs keep what they held, so
    // a test adds those itself, before or after this call.
    put(nu, number);
    put(ti, "Fence Line Spraying");
    put(de, "Both fence lines\xFE" "East pasture");
    put(ow, "C100");
    put_link(ow, find("NAME", "C100"));
    put(tp, "NET 30");
    put(pa, "200000");
    put(ca, "15000");
  }

  void load_for_change(dma stored) {
    // Puts the block in the state of a stored job opened for change: address, editing mark and the
    // record as it stands before the change. All three are needed, since without editing a refile
    // writes nothing.
    block().loaded_address = stored;
    block().editing = 1;
    block().loaded_record = record::rcredl(db, stored);
  }

  int change_log_entries() const {
    int count = 0;
    index_key key{};
    // Steps through the first index of the audit file from an empty key. The key moves along with
    // each step, and a result of 0 ends the walk. Callers compare two counts, so entries made
    // during setup don't matter.
    while (record::ixstep(db, gbl().file_tables[db].of(file_kind::audit).index(1), key, 1) != 0) {
      ++count;
    }
    return count;
  }
};

TEST_F(job_filing, ANewJobIsFiledWithItsFieldsAndTheCounterMoves) {
  header();
  put_link(gl, find("GL", "1400"));
  put_link(gp, find("GL", ".20"));
  put_link(mj, job("M100"));
  // Typed as month, day and year without separators; it has to be stored as the same date that
  // "03/04/2026" reads as.
  put(bd, "03042026");
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("J1003");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_text(filed, jr::number), "J1003");
  EXPECT_EQ(stored_text(filed, jr::title), "Fence Line Spraying");
  EXPECT_EQ(stored_text(filed, jr::description, 0), "Both fence lines\xFE" "East pasture");
  EXPECT_EQ(stored_text(filed, jr::terms), "NET 30");
  EXPECT_EQ(stored_number(filed, jr::owner_link), find("NAME", "C100"));
  EXPECT_EQ(stored_number(filed, jr::master_link), job("M100"));
  EXPECT_EQ(stored_number(filed, jr::wip_account), find("GL", "1400"));
  EXPECT_EQ(stored_number(filed, jr::centre_levels), find("GL", ".20"));
  EXPECT_EQ(stored_number(filed, jr::contract_amount.field, jr::contract_amount.width), 200000);
  EXPECT_EQ(stored_number(filed, jr::ca_amount.field, jr::ca_amount.width), 15000);
  EXPECT_EQ(stored_number(filed, jr::bd_date.field, jr::bd_date.width),
            text::text_to_date("03/04/2026"));
  // The master's own record is written too: its list now holds the new job, although the screen
  // named the link in one direction only.
  EXPECT_EQ(stored_links(job("M100"), jr::subjob_links), std::vector<int64_t>{filed});
  EXPECT_EQ(counter(), "J1004");
  // The screen is ready for the next job, and the filed number is handed over.
  EXPECT_EQ(text(nu), "J1004");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(block().loaded_address, 0);
  EXPECT_STREQ(task.handover_text, "J1003");
  EXPECT_EQ(task.handover_flag, 4);
  EXPECT_EQ(task.cur_prompt, prompt(nu));
}

TEST_F(job_filing, TheCounterMovesOnlyPastANumberLessThanAHundredAhead) {
  struct counter_case {
    const char* number;
    const char* counter_after;
  };
  // The counter stands at J1003. J1008 is 5 ahead and moves it to J1009; J1102 is 99 ahead and
  // still moves it to J1103. J1153 is 150 ahead and J0999 lies behind, so both are filed but leave
  // it at J1003.
  const counter_case cases[] = {
      {"J1003", "J1004"}, {"J1008", "J1009"}, {"J1102", "J1103"},
      {"J1153", "J1003"}, {"J0999", "J1003"},
  };
  for (const counter_case& c : cases) {
    SCOPED_TRACE(c.number);
    // Put back for each case, since the case before may have moved it.
    ASSERT_TRUE(docnumber::store_doc_number(db, "job", "nu", 0, gbl().station_text.get(), "J1003"));
    header(c.number);
    file();
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_NE(job(c.number), 0);
    EXPECT_EQ(counter(), c.counter_after);
  }
}

TEST_F(job_filing, AUsedNumberIsRefusedAndNothingIsWritten) {
  header("J1001");
  const std::string before = bytes(job("J1001"));
  // Even a "Y" to the message doesn't let the job through: the stored record has to stay the same
  // byte for byte.
  error::script_answer("Job number has been used", "Y");
  file();
  EXPECT_EQ(shown(), texts{"400 ?Job number has been used"});
  EXPECT_EQ(bytes(job("J1001")), before);
  EXPECT_EQ(counter(), "J1003");
  EXPECT_EQ(text(nu), "J1001") << "the entries stay";
  EXPECT_EQ(text(ti), "Fence Line Spraying");
}

TEST_F(job_filing, TheChecksRefuseWithTheirTextAtTheirPrompt) {
  struct refusal_case {
    const char* what;
    std::function<void(job_filing&)> set;
    const char* message;
    slot at;
  };
  // Some cases plant the mark that a prompt's handler would have left, the others spoil an entry.
  // The number mark comes without a prompt of its own and leads to the number prompt, while
  // account and name errors go back to the prompt recorded with them, here gl and ar.
  const refusal_case cases[] = {
      {"account", [](job_filing& t) { t.block().account_error = 1;
                                      t.block().account_error_prompt = t.prompt(gl); },
       "410 ?Account error", gl},
      {"number", [](job_filing& t) { t.block().number_error = 1; }, "410 ?Job number error", nu},
      {"empty number", [](job_filing& t) { t.put(nu, ""); },
       "400 Highlighted field(s) require data", nu},
      {"name", [](job_filing& t) { t.block().name_error = 1;
                                   t.block().name_error_prompt = t.prompt(ar); },
       "410 ?Name error", ar},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.what);
    header();
    c.set(*this);
    // The cursor starts at the title, which no case expects, so finding it elsewhere shows that
    // filing moved it.
    task.cur_prompt = prompt(ti);
    file();
    EXPECT_EQ(shown(), texts{c.message});
    EXPECT_EQ(task.cur_prompt, prompt(c.at));
    EXPECT_EQ(task.cur_line, 1);
    EXPECT_EQ(job("J1003"), 0);
    // The marks live in the block and header() doesn't touch them, so an earlier case's error
    // would otherwise refuse the next one.
    block().account_error = block().number_error = block().name_error = 0;
  }
}

TEST_F(job_filing, WithoutTheAddRightTheJobStaysOnTheScreen) {
  settings("", "RIGHT 2048,35 = 1\n");
  // The screen is started again so that it runs under the rights just set.
  start();
  shown();
  header();
  file();
  EXPECT_EQ(shown(), texts{"2000000 You may not file this job."});
  EXPECT_EQ(job("J1003"), 0);
  EXPECT_EQ(text(ti), "Fence Line Spraying");
}

TEST_F(job_filing, AClassLosesItsDatesAndTakesOnlyClassesAsSubJobs) {
  header("CL-NEW");
  // Code "5" makes the job a class. The two dates below are typed and then expected as 0 in the
  // record, as a class keeps neither of them.
  put(fl, "5");
  put(bd, "03042026");
  put(sd, "03102026");
  put_link(sj, job("CL-SPRAY"), 1);
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("CL-NEW");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_number(filed, jr::flags.field, jr::flags.width), jr::flag::job_class);
  EXPECT_EQ(stored_number(filed, jr::bd_date.field, jr::bd_date.width), 0);
  EXPECT_EQ(stored_number(filed, jr::sd_date.field, jr::sd_date.width), 0);
  EXPECT_EQ(stored_links(filed, jr::subjob_links), std::vector<int64_t>{job("CL-SPRAY")});

  header("CL-BAD");
  put(fl, "5");
  put_link(sj, job("CL-SPRAY"), 1);
  put_link(sj, job("J1002"), 2);
  file();
  EXPECT_EQ(shown(), texts{"410 This is a class. All sub-jobs must also be classes."});
  EXPECT_EQ(task.cur_prompt, prompt(sj));
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_EQ(job("CL-BAD"), 0);
}

TEST_F(job_filing, AClassAmongTheSubJobsBecomesAJobTree) {
  const dma scouting = make_job("CL-SCOUT", jr::flag::job_class);
  // Two levels of classes: the one linked on the screen lists another beneath it, so filing has to
  // go down the tree and not just through the screen's own lines.
  const dma spraying = make_job("CL-SPRAY2", jr::flag::job_class, {scouting});
  make_job("J1003-1");  // taken: the class's job takes the next number
  header();
  put(bd, "03042026");
  put(sd, "03102026");
  put_link(sj, spraying, 1);
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("J1003");
  const dma made = job("J1003-2");
  ASSERT_NE(made, 0);
  // The link typed was the class, but the stored list holds the job made from it. That job points
  // back to its class and up to the new job, and takes owner and dates from the header.
  EXPECT_EQ(stored_links(filed, jr::subjob_links), std::vector<int64_t>{made});
  EXPECT_EQ(stored_number(made, jr::class_link), spraying);
  EXPECT_EQ(stored_number(made, jr::master_link), filed);
  EXPECT_EQ(stored_number(made, jr::owner_link), find("NAME", "C100"));
  // The class flag isn't carried over: what is made from a class is an ordinary open job.
  EXPECT_EQ(stored_number(made, jr::flags.field, jr::flags.width), 0);
  EXPECT_EQ(stored_number(made, jr::bd_date.field, jr::bd_date.width),
            text::text_to_date("03/04/2026"));
  EXPECT_EQ(stored_number(made, jr::sd_date.field, jr::sd_date.width),
            text::text_to_date("03/10/2026"));
  // Numbers grow by one part per level: J1003, then J1003-2 because -1 was taken, then J1003-2-1
  // for the class beneath.
  const dma beneath = job("J1003-2-1");
  ASSERT_NE(beneath, 0);
  EXPECT_EQ(stored_links(made, jr::subjob_links), std::vector<int64_t>{beneath});
  EXPECT_EQ(stored_number(beneath, jr::class_link), scouting);
  EXPECT_EQ(stored_number(beneath, jr::master_link), made);
  // The classes themselves are unchanged.
  EXPECT_EQ(stored_links(spraying, jr::subjob_links), std::vector<int64_t>{scouting});
  EXPECT_EQ(stored_number(spraying, jr::flags.field, jr::flags.width), jr::flag::job_class);
}

TEST_F(job_filing, SubJobsTakeTheMasterAndItsOwnerAndTheMasterListsTheJobOnce) {
  header();
  put_link(mj, job("M100"));
  put_link(sj, job("J1002"), 1);
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("J1003");
  // The sub-job's own record is changed as well: it gets the new job as master and that job's
  // owner.
  EXPECT_EQ(stored_number(job("J1002"), jr::master_link), filed);
  EXPECT_EQ(stored_number(job("J1002"), jr::owner_link), find("NAME", "C100"));
  EXPECT_EQ(stored_links(filed, jr::subjob_links), std::vector<int64_t>{job("J1002")});

  // A refile lists it no second time, and logs the change from the version before.
  const int logged = change_log_entries();
  load_for_change(filed);
  header();
  put(ti, "Fence Line Spraying, east");
  put_link(mj, job("M100"));
  put_link(sj, job("J1002"), 1);
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(stored_text(filed, jr::title), "Fence Line Spraying, east");
  // The refile meets a master that already lists the job; appending without looking would give the
  // same address twice.
  EXPECT_EQ(stored_links(job("M100"), jr::subjob_links), std::vector<int64_t>{filed});
  EXPECT_EQ(change_log_entries(), logged + 1);
  EXPECT_EQ(counter(), "J1004") << "a refile leaves the counter";
}

TEST_F(job_filing, ASubJobOfAnotherMasterIsNotTaken) {
  const dma other = make_job("J2000");
  // The master link is what marks J2001 as taken; the list of J2000 doesn't mention it.
  const dma held = make_job("J2001", 0, {}, other);
  header();
  put_link(sj, held, 1);
  put_link(sj, job("J1002"), 2);
  file();
  // This is a notice and not a refusal. The job is filed with the sub-job that is free, and the
  // one that is taken keeps its master.
  EXPECT_EQ(shown(), texts{"44 Job J2001 is already a sub-job of another job"});
  const dma filed = job("J1003");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_links(filed, jr::subjob_links), std::vector<int64_t>{job("J1002")});
  EXPECT_EQ(stored_number(held, jr::master_link), other);
}

TEST_F(job_filing, AMasterAmongTheJobsOwnSubJobsIsRefused) {
  // J1003 is filed with J1002 beneath it; J1002's own sub-job J2100 may then not be its master.
  const dma deeper = make_job("J2100");
  {
    const unique_buf sub(record::rcredl(db, job("J1002")));
    // Only the downward link is stored; J2100 names no master. The loop can therefore be found
    // only by going down from the sub-jobs on the screen, since J1003 itself isn't stored yet.
    field::fld_put_num(sub.get(), jr::subjob_links, 1, deeper);
    ASSERT_NE(record::rcwrt(db, sub.get()), 0);
  }
  header();
  put_link(sj, job("J1002"), 1);
  put(mj, "J2100");
  put_link(mj, deeper);
  file();
  EXPECT_EQ(shown(), texts{"44 This job is one of our sub-jobs"});
  // The text and the link are emptied together, so the refused master can't be filed through a
  // link left behind.
  EXPECT_EQ(text(mj), "");
  EXPECT_EQ(link(mj), 0);
  EXPECT_EQ(task.cur_prompt, prompt(mj));
  EXPECT_EQ(job("J1003"), 0);
}

TEST_F(job_filing, AStoredCycleIsWalkedOnce) {
  // The second record needs the address of the first, so the first is written without links and
  // completed afterwards. Each is then both master and sub-job of the other.
  const dma a = make_job("J3001");
  const dma b = make_job("J3002", 0, {a}, a);
  {
    const unique_buf first(record::rcredl(db, a));
    field::fld_put_num(first.get(), jr::subjob_links, 1, b);
    field::fld_put_num(first.get(), jr::master_link, 1, b);
    ASSERT_NE(record::rcwrt(db, first.get()), 0);
  }
  // The walk starts with the job asked for and stops at an address it has already met: from a it
  // finds b, whose next link leads back to a. Without that stop it would never end, downwards or
  // upwards.
  EXPECT_EQ(job_tree(db, a, tree_direction::subjobs), (std::vector<dma>{a, b}));
  EXPECT_EQ(job_tree(db, b, tree_direction::masters), (std::vector<dma>{b, a}));
  EXPECT_TRUE(in_subtree(db, a, b));
  EXPECT_FALSE(in_subtree(db, a, job("J1001")));
}

TEST_F(job_filing, AStoredJobNotChangedWritesNothing) {
  const dma stored = job("J1001");
  const std::string before = bytes(stored);
  block().loaded_address = stored;
  // The record is loaded but editing stays 0. The title typed below is therefore dropped, not
  // stored.
  block().loaded_record = record::rcred(db, stored);
  put(nu, "J1001");
  put(ti, "Something else");
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(bytes(stored), before);
  EXPECT_EQ(text(nu), "J1003") << "the screen is reset for a new job";
  EXPECT_EQ(block().loaded_address, 0);
}

TEST_F(job_filing, SaveAndStayShowsTheFiledJobAgainAndCopyMakesANewOne) {
  header();
  // A request for one filing: it is expected back at 0 afterwards, so the next job resets the
  // screen as usual.
  block().save_and_stay = 1;
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("J1003");
  EXPECT_EQ(block().loaded_address, filed);
  EXPECT_EQ(block().save_and_stay, 0u);
  EXPECT_EQ(text(est), "0") << "the filed job is shown with its estimate";
  EXPECT_EQ(text(nu), "J1003");
  EXPECT_EQ(text(ti), "Fence Line Spraying");
  EXPECT_EQ(text(mode_label), "Select:");

  // Takes the filed job off the block, so that the next header counts as a new job and not as a
  // refile.
  basecore::buf_free(std::exchange(block().loaded_record, nullptr));
  block().loaded_address = 0;
  // Occupies the number that follows J1004, so the copy has to skip from J1005 to J1006.
  make_job("J1005");
  header("J1004");
  put_link(mj, job("M100"));
  put(mj, "M100");
  put_link(sj, job("J1002"), 1);
  put(sj, "J1002", 1);
  block().save_and_stay = 1;
  block().copy_after_filing = 1;
  file();
  EXPECT_THAT(shown(), IsEmpty());
  ASSERT_NE(job("J1004"), 0);
  EXPECT_EQ(text(nu), "J1006") << "the next free number";
  // A copy keeps the entries that describe the work but drops owner, master and sub-jobs, both as
  // text and as link.
  for (const slot s : {ow, mj, sj}) {
    EXPECT_EQ(text(s), "") << prompt_codes[s];
    EXPECT_EQ(link(s), 0) << prompt_codes[s];
  }
  EXPECT_EQ(text(ti), "Fence Line Spraying");
  EXPECT_EQ(text(mode_label), "Add:");
  // The copy exists on the screen only, so it is marked unsaved and has no loaded address.
  EXPECT_EQ(block().unsaved, 1u);
  EXPECT_EQ(block().loaded_address, 0);
}

// Opened from another screen's prompt: the filed job goes into that prompt, number and link,
// unless it holds a link already; the screen then leaves.
TEST_F(job_filing, TheFiledJobIsHandedBackIntoTheOpenersEmptyPrompt) {
  constexpr uint16_t opener_cell = 7;
  for (const dma linked : {dma{0}, dma{4242}}) {
    SCOPED_TRACE(linked);
    PWS& opener = make_opener();
    opener.data_record = record::rctmp();
    if (linked) field::fld_put_num(opener.data_record, opener_cell, 1, linked);
    opener.opener_prompt = {opener_cell, 1};
    opener.cur_prompt = opener_cell;
    opener.cur_line = 1;
    // The first round files J1003, so the second one needs a number that is still free.
    const std::string number = linked ? "J1004" : "J1003";
    header(number);
    file();
    EXPECT_THAT(shown(), IsEmpty());
    const dma filed = job(number);
    ASSERT_NE(filed, 0);
    if (linked) {
      // A link of 4242 is kept as it was, and the opener isn't told of a new record either.
      EXPECT_EQ(field::fld_num(opener.data_record, opener_cell, 1), linked);
      EXPECT_EQ(opener.handover_record, 0);
    } else {
      // Text and link are read from the same cell and line: a prompt holds the number as typed and
      // the address it stands for.
      EXPECT_EQ(field::fld_text(opener.data_record, opener_cell, 1), number);
      EXPECT_EQ(field::fld_num(opener.data_record, opener_cell, 1), filed);
      EXPECT_EQ(opener.handover_record, filed);
      EXPECT_TRUE(has_flag(opener, data_changed));
    }
    EXPECT_TRUE(has_flag(task, close_screen));
    // The opener is removed and the closing mark cleared before the screen starts again; otherwise
    // the next round would begin on a screen that is already leaving.
    drop_opener(opener);
    clear_flag(task, close_screen);
    start();
    shown();
  }
}

TEST_F(job_filing, AFailedWriteAnywhereLeavesEveryRecordTheScreenAndTheBlockAsTheyWere) {
  const dma scouting = make_job("CL-SCOUT", jr::flag::job_class);
  const dma spraying = make_job("CL-SPRAY2", jr::flag::job_class, {scouting});
  const dma master = job("M100"), sub = job("J1002");
  // Filing writes to records besides the new one, so the bytes of the master, the sub-job and the
  // class are kept for comparison after each failed round.
  const std::string master_before = bytes(master), sub_before = bytes(sub);
  const std::string class_before = bytes(spraying);
  int failed_at = 0;
  // Round k lets k - 1 writes through and fails the k-th. Each round starts from an unchanged
  // store, so the failure moves one write further until filing needs fewer than k writes and
  // succeeds. The limit of 200 keeps the loop from running on if it never does.
  for (int k = 1; k < 200; ++k) {
    SCOPED_TRACE(k);
    header();
    put_link(mj, master);
    put_link(sj, sub, 1);
    put_link(sj, spraying, 2);
    const unique_buf screen_before(record::rctmp());
    // Taken after the last entry and before filing, so the comparison below covers the whole typed
    // job. Record 0 stands for the record of the screen.
    record::rccpy(0, screen_before.get());
    int writes = 0;
    {
      // Counts write calls and no other system calls, and reports EIO for the k-th. The scope ends
      // right after file(), so the checks that follow read and write without the fault.
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      file();
    }
    // A stored job means that no write failed in this round. The checks for a failed round don't
    // apply to it, and its results are looked at after the loop.
    if (job("J1003") != 0) break;
    failed_at = k;
    const texts messages = shown();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().starts_with("2000000 Job not filed: ")) << messages.back();
    EXPECT_TRUE(messages.back().ends_with(". Nothing was changed.")) << messages.back();
    EXPECT_EQ(bytes(master), master_before);
    EXPECT_EQ(bytes(sub), sub_before);
    EXPECT_EQ(bytes(spraying), class_before);
    // The job made from the class must be gone too, even if the failing write came after it was
    // stored.
    EXPECT_EQ(job("J1003-1"), 0);
    EXPECT_EQ(counter(), "J1003");
    EXPECT_EQ(record::rccmp(screen_before.get(), task.data_record), 0) << "the typed job stays";
    // The block has to look like that of a new job, or the next round would take the refile path.
    EXPECT_EQ(block().loaded_record, nullptr);
    EXPECT_EQ(block().loaded_address, 0);
  }
  // Guards the loop itself: had the first round succeeded, no failure would have been tested at
  // all.
  EXPECT_GT(failed_at, 0);
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = job("J1003");
  EXPECT_EQ(stored_links(master, jr::subjob_links), std::vector<int64_t>{filed});
  EXPECT_EQ(stored_links(filed, jr::subjob_links),
            (std::vector<int64_t>{sub, job("J1003-1")}));
  EXPECT_EQ(counter(), "J1004");
}

}  // namespace
