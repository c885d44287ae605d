// Sub-job links on "SJ" with their refusals against cycles in the job tree, the opening of a linked
// job, and the records behind the lines of the activity sections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/general_journal_record.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "get/super_help.h"
#include "jobs/job/tests/activity_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/string/text.h"
#include "record/records.h"

using namespace jobs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace af = activity_fixture;
namespace jr = job_record;

namespace {

constexpr uint16_t open_exit = 33, click_event = 33, double_click = 3;

// What a help screen saw when it opened: its name, the record handed to it, and whether the
// refile question was still switched on for every task while it ran.
struct opened {
  std::string screen;
  dma handed;
  bool refile_question_on;
};
std::vector<opened> screens_opened;
// What another clerk does while the help screen is open.
std::function<void()> while_open;

// Stands in for the real help screens. The entry is recorded before `while_open` runs, and the
// handler that opened the screen is still in progress during both, so the state seen is that of
// the open screen.
void record_screen(PWS& opener, const std::string& name) {
  screens_opened.push_back(
      {name, opener.handover_record, gbl().option_bits.has(refile_question)});
  if (while_open) while_open();
}

// `screens_opened`, `while_open`, the runner and the option bits outlive a single test, so `SetUp`
// and `TearDown` reset them.
struct job_links : job_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    ASSERT_NE(block_of(task), nullptr);
    error::take_transcript();
    screens_opened.clear();
    get::set_help_screen_runner(record_screen);
  }
  void TearDown() override {
    // The function may hold references to locals of the test that has just ended.
    while_open = nullptr;
    get::set_help_screen_runner(nullptr);
    gbl().option_bits.clear(refile_question);
  }

  // The flags are put on in a second write under a lock, which is left out when there are none.
  dma make_job(std::string_view number, dma master = 0, uint16_t flags = 0) const {
    const dma made = af::job(db, number, text::join("Title ", number), "", master);
    if (flags) {
      const unique_buf held(record::rcredl(db, made));
      field::fld_put_num(held.get(), jr::flags.field, jr::flags.width, flags);
      record::rcwrt(db, held.get());
    }
    return made;
  }
  // Changes the master of a job already stored. A ring needs this, because the first job has to be
  // written before the second one has an address.
  void set_master(dma job, dma master) const {
    const unique_buf held(record::rcredl(db, job));
    field::fld_put_num(held.get(), jr::master_link, 1, static_cast<int64_t>(master));
    record::rcwrt(db, held.get());
  }

  // The messages since the last call, less the look-up's information box on the found job.
  texts told() const {
    texts all;
    for (std::string& each : shown()) {
      // The check is on the first two characters only, so a message numbered 400 would be dropped
      // as well. The refusals begin with 44 and the closed job's message with 2000000, so both are
      // kept.
      if (!each.starts_with("40")) all.push_back(std::move(each));
    }
    return all;
  }

  // The clerk opens the line: a double click on it, or (without the mouse) the open exit.
  void open_line(slot s, int line, bool by_mouse = true) {
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = open_exit;
    task.last_key = 0;
    task.list_event = by_mouse ? click_event : 0;
    task.click_kind = by_mouse ? double_click : 0;
    task.input_text[0] = '\0';
  }
};

TEST_F(job_links, TheFiveRefusalsEmptyTheLine) {
  // The masters form two chains: J7005 under J7002 under J7001, and J7004 under J7003. J7006 and
  // J7007 stand alone, the first being a class. With J7005 shown, typing J7001 is refused two
  // steps up; with J7004 shown, J7003 is refused as the direct master.
  const dma top = make_job("J7001");
  const dma master = make_job("J7002", top);
  const dma other_master = make_job("J7003");
  const dma taken = make_job("J7004", other_master);
  const dma on_screen = make_job("J7005", master);
  const dma job_class = make_job("J7006", 0, jr::flag::job_class);
  const dma plain = make_job("J7007");
  struct refusal_case {
    const char* what;
    dma shown;
    std::string typed;
    std::string message;
  };
  const refusal_case cases[] = {
      {"a sub-job of another job", on_screen, "J7004",
       "44 This is already a sub-job of another job"},
      {"our master", taken, "J7003", "44 This job is our master job"},
      {"itself", plain, "J7007", "44 This job can't be a sub-job to itself"},
      {"a master's master", on_screen, "J7001", "44 This job is one of our master jobs"},
      {"a class taking a non-class", job_class, "J7007",
       "44 This job is a class. All sub-jobs must also be classes"},
  };
  for (const refusal_case& each : cases) {
    SCOPED_TRACE(each.what);
    show(each.shown);
    // Empties the messages left by showing the job, so the refusal must be the only one found
    // below.
    told();
    // The flag is set as if typing had raised it. `show` left `unsaved` at 0, so nothing but the
    // refused entry can account for the flag, and the handler has to clear it again.
    set_flag(task, data_changed);
    enter(sj, each.typed, GetJobQor, 2);
    EXPECT_THAT(told(), ElementsAre(each.message));
    EXPECT_EQ(text(sj, 2), "");
    EXPECT_EQ(link(sj, 2), 0);
    EXPECT_EQ(text_after(block(), sj, 1, 2), "");
    EXPECT_FALSE(has_flag(task, data_changed)) << "the refused entry is no change";
    EXPECT_EQ(block().unsaved, 0u);
  }
}

TEST_F(job_links, ARefusalOfAChangedJobKeepsItsChange) {
  show(make_job("J7010"));
  // The counterpart to the test above: here the job had a change before the entry, so the refusal
  // must leave the flag on or that change would be lost from view.
  block().unsaved = 1;
  set_flag(task, data_changed);
  enter(sj, "J7010", GetJobQor);
  EXPECT_THAT(told(), ElementsAre("44 This job can't be a sub-job to itself"));
  EXPECT_TRUE(has_flag(task, data_changed));
}

TEST_F(job_links, AStoredCycleAmongTheMastersEndsTheWalk) {
  // J7021 and J7022 are each other's master, as damaged data may have it.
  const dma first = make_job("J7021");
  const dma second = make_job("J7022", first);
  set_master(first, second);
  // Going up from J7023 leads to J7021, J7022 and J7021 again, and never to a job without a
  // master. A walk that stopped only at 0 would not end; J7024 is not in the ring and must be
  // accepted.
  const dma on_screen = make_job("J7023", first);
  const dma free_job = make_job("J7024");
  show(on_screen);
  enter(sj, "J7024", GetJobQor);
  EXPECT_THAT(told(), IsEmpty());
  EXPECT_EQ(link(sj), free_job);

  // A job that lists this one among its sub-jobs' sub-jobs, though no master names it, is above it.
  const dma lister = make_job("J7025");
  const dma middle = make_job("J7026");
  // Here the tie exists only downwards: J7025 lists J7026, which lists J7023. Looking only at the
  // masters of J7023 would miss it, and taking J7025 as a sub-job would close a ring.
  af::list(db, lister, jr::subjob_links, {middle});
  af::list(db, middle, jr::subjob_links, {on_screen});
  enter(sj, "J7025", GetJobQor, 2);
  EXPECT_THAT(told(), ElementsAre("44 This job is one of our master jobs"));
  EXPECT_EQ(link(sj, 2), 0);
}

TEST_F(job_links, AnAcceptedSubJobShowsItsTitleAndOpensTheJobForChange) {
  const dma j1001 = job("J1001"), j1002 = job("J1002");
  show(j1001);
  enter(sj, "J1002", GetJobQor);
  EXPECT_THAT(told(), IsEmpty());
  EXPECT_EQ(text(sj), "J1002") << "the look-up's '+' is taken off";
  EXPECT_EQ(link(sj), j1002);
  EXPECT_EQ(text_after(block(), sj, 1), "Pasture Reseeding");
  // The entry changes the lines on the screen but not which job is shown; J1001 is now open for
  // change and not yet filed.
  EXPECT_EQ(block().loaded_address, j1001);
  EXPECT_EQ(block().editing, 1u);
  EXPECT_EQ(block().unsaved, 1u);
  // A class takes a class.
  const dma job_class = make_job("J7030", 0, jr::flag::job_class);
  make_job("J7031", 0, jr::flag::job_class);
  // `show` resets `editing` and `unsaved` without filing, so the link just entered on J1001 is
  // dropped.
  show(job_class);
  enter(sj, "J7031", GetJobQor);
  EXPECT_THAT(told(), IsEmpty());
  EXPECT_EQ(link(sj), job("J7031"));
}

TEST_F(job_links, AClosedJobTakesNoSubJob) {
  // The job typed would be acceptable in itself; it is the closed state of the shown job that
  // stops the entry, and the line must end up without link and title.
  show(make_job("J7050", 0, jr::flag::closed));
  enter(sj, "J1002", GetJobQor);
  EXPECT_THAT(told(), ElementsAre("2000000 Job is closed. Re-open to edit."));
  EXPECT_EQ(link(sj), 0);
  EXPECT_EQ(text_after(block(), sj, 1), "");
}

TEST_F(job_links, AnEmptiedLineLosesItsLink) {
  show(job("J1001"));
  // Text and link are put in directly, without the handler, so the line is filled before the empty
  // entry. Emptying the text alone is not enough: a link left behind would still tie the job.
  put(sj, "J1002");
  put_link(sj, job("J1002"));
  enter(sj, "", GetJobQor);
  EXPECT_EQ(link(sj), 0);
  EXPECT_EQ(text_after(block(), sj, 1), "");
}

TEST_F(job_links, OpeningALinkedJobFilesFirstWithoutTheQuestionAndShowsTheLinkedJob) {
  const dma j1001 = job("J1001"), j1002 = job("J1002"), j1100 = job("J1100");
  // The option is shared by all tasks. This task must file without being asked, yet may not get
  // there by switching the option off, because the other clerk files in the meantime and has to be
  // asked.
  gbl().option_bits.set(refile_question);
  // While the linked job is open, another clerk changes and files J1100 on a screen of their own.
  std::vector<error::message> before_other, other_told;
  while_open = [&] {
    // Takes this task's messages before the other clerk starts, so that the two transcripts do not
    // mix.
    before_other = error::take_transcript();
    as_other_task([&] {
      // Made inside the other task, because the constructor takes the calling thread's work space;
      // it is also given back there.
      const own_job_screen other(static_cast<uint16_t>(db));
      other.block().loaded_address = j1100;
      load_job(other.task, other.block());
      put_text(other.block(), ti, "North Field Planting, east");
      other.task.cur_prompt = prompt_of(other.block(), ti);
      other.task.cur_line = 1;
      did_it_change_now(other.task, other.block());
      // The answer must be ready before `file` asks the question.
      error::script_answer("refile anyway", "Y");
      file();
    });
    other_told = error::take_transcript();
  };
  show(j1001);
  enter(sj, "J1002", GetJobQor);
  // The title is put in without its handler. The sub-job entry before it has already marked the
  // job as changed, so opening the line files both.
  put(ti, "Spring Spraying, north");
  open_line(sj, 1);
  GetJobQor();
  for (const error::message& each : before_other) {
    EXPECT_NE(each.kind, error::message_kind::question) << each.text;
  }
  EXPECT_THAT(told(), IsEmpty());
  // Filing writes the tie on both records: J1001 lists J1002, and J1002 names J1001 as its master.
  EXPECT_THAT(stored_links(j1001, jr::subjob_links), ElementsAre(j1002));
  EXPECT_EQ(stored_number(j1002, jr::master_link), j1001);
  EXPECT_EQ(stored_text(j1001, jr::title), "Spring Spraying, north");
  ASSERT_EQ(screens_opened.size(), 1u);
  EXPECT_EQ(screens_opened[0].screen, "JOB");
  EXPECT_EQ(screens_opened[0].handed, j1002);
  EXPECT_TRUE(screens_opened[0].refile_question_on)
      << "the switch every task reads stays on while this one files";
  EXPECT_EQ(block().loaded_address, j1001) << "the filed job is shown again";
  EXPECT_EQ(block().unsaved, 0u);
  EXPECT_EQ(text(sj), "J1002");
  EXPECT_EQ(task.cur_prompt, prompt(sj));

  // The other clerk was asked, and filed.
  ASSERT_EQ(other_told.size(), 1u);
  EXPECT_EQ(other_told[0].kind, error::message_kind::question);
  EXPECT_EQ(other_told[0].text, "You've altered this record - refile anyway");
  EXPECT_EQ(stored_text(j1100, jr::title), "North Field Planting, east");
}

TEST_F(job_links, OpeningAnUnchangedLineFilesNothingAndASingleClickOpensNothing) {
  const dma j1001 = job("J1001");
  const dma sub = make_job("J7040", j1001);
  {
    // The scope frees the locked copy before `show` loads the same job.
    const unique_buf held(record::rcredl(db, j1001));
    field::fld_put_num(held.get(), jr::subjob_links, 1, static_cast<int64_t>(sub));
    record::rcwrt(db, held.get());
  }
  show(j1001);
  ASSERT_EQ(link(sj), sub);
  // The whole record is compared, so a change in any field would show, not just one in the links.
  const std::string before = bytes(j1001);
  open_line(sj, 1);
  task.click_kind = 0;
  GetJobQor();
  EXPECT_THAT(screens_opened, IsEmpty()) << "a single click only moves the cursor";
  // Without the mouse `list_event` and `click_kind` are both 0, and the exit code alone opens the
  // line.
  open_line(sj, 1, false);
  GetJobQor();
  ASSERT_EQ(screens_opened.size(), 1u);
  EXPECT_EQ(screens_opened[0].handed, sub);
  EXPECT_EQ(bytes(j1001), before) << "nothing was changed, so nothing is filed";
  EXPECT_EQ(text(sj), "J7040");
  EXPECT_THAT(told(), IsEmpty());
}

// Gives one job a line in each of three sections: a ticket for `zw`, a purchase for `zk` and an
// allocation for `gj`. Purchase and allocation each rest on a transaction whose two lines balance,
// such as 12000 against -12000, with the job on the first line only.
struct job_activity_lines : job_links {
  void SetUp() override {
    job_links::SetUp();
    the_job = af::job(db, "J7100", "Activity", "");
    const dma employee = af::name(db, "E900", "Anna Larsen");
    const dma vendor = af::name(db, "V900", "Valley Crop Supply");
    ticket = af::ticket(db, employee, "Spraying", {{the_job, "400", "1500", "6000", "10000"}});
    const dma bought = af::transaction(db, vendor, {{"12000", the_job}, {"-12000"}});
    purchase = af::purchase(db, "5000", "Spray rig rental", bought, {{"1", "15000"}});
    const dma allocated = af::transaction(db, 0, {{"-61000", the_job}, {"61000"}});
    allocation = af::allocation(db, "2001", "Herbicide", allocated, {{"1", "89000"}});
    af::list(db, the_job, jr::labor_links, {ticket});
    af::list(db, the_job, jr::purchase_links, {purchase});
    af::list(db, the_job, jr::allocation_links, {allocation});
  }
  // Rewrites the kind on the one allocation record, so the same `gj` line can stand for both sorts
  // of entry.
  void set_entry_kind(uint16_t kind) const {
    const unique_buf held(record::rcredl(db, allocation));
    field::fld_put_num(held.get(), -2, 2, kind);
    record::rcwrt(db, held.get());
  }
  dma the_job = 0, ticket = 0, purchase = 0, allocation = 0;
};

TEST_F(job_activity_lines, ADoubleClickOpensTheRecordBehindTheLine) {
  struct line_case {
    slot section;
    uint16_t entry_kind;
    std::string screen;
  };
  const line_case cases[] = {
      {zw, 0, "Timeticket"},
      {zk, 0, "ZK"},
      {gj, 0x100, "INVJOB"},  // inventory allocated to a job
      {gj, 0, "GJ"},
  };
  for (const line_case& each : cases) {
    SCOPED_TRACE(each.screen);
    // The kind is stored before `show`, so the job is loaded with it already in place. It decides
    // the screen only for `gj`: 0x100 opens "INVJOB" and 0 opens "GJ".
    set_entry_kind(each.entry_kind);
    show(the_job);
    screens_opened.clear();
    open_line(each.section, 1);
    DoubleClick();
    ASSERT_EQ(screens_opened.size(), 1u);
    EXPECT_EQ(screens_opened[0].screen, each.screen);
    EXPECT_EQ(screens_opened[0].handed, static_cast<dma>(link(each.section)));
  }
  // The loop compares the record handed over only with the link on the screen. These checks tie
  // the links to the records that `SetUp` wrote, which proves that the right ones were opened.
  EXPECT_EQ(link(zw), ticket);
  EXPECT_EQ(link(zk), purchase);
  EXPECT_EQ(link(gj), allocation);
}

TEST_F(job_activity_lines, OtherPromptsAndSingleClicksOpenNothing) {
  show(the_job);
  // The first two are full double clicks on prompts that open nothing; the third is on a section
  // that does open, but with a single click.
  open_line(po, 1);
  DoubleClick();
  open_line(zwd, 1);
  DoubleClick();
  open_line(zw, 1);
  task.click_kind = 0;
  DoubleClick();
  EXPECT_THAT(screens_opened, IsEmpty());
}

TEST_F(job_activity_lines, AnEditedJobIsFiledFirst) {
  gbl().option_bits.set(refile_question);
  show(the_job);
  // Running `did_it_change` after the typing puts the job into editing, which is what makes the
  // double click file it.
  enter(ti, "Activity, changed", did_it_change);
  ASSERT_EQ(block().editing, 1u);
  open_line(zw, 1);
  DoubleClick();
  EXPECT_THAT(told(), IsEmpty()) << "no refile question";
  EXPECT_EQ(stored_text(the_job, jr::title), "Activity, changed");
  EXPECT_EQ(block().loaded_address, the_job);
  // After the filing the same job is shown again as unchanged, and the ticket is still the record
  // opened, so reloading the job did not lose the clicked line.
  EXPECT_EQ(block().editing, 0u);
  ASSERT_EQ(screens_opened.size(), 1u);
  EXPECT_EQ(screens_opened[0].handed, ticket);
}

}  // namespace
