/*
 * Runs the time ticket screen's commands (loading, changing, browsing, searching, deleting,
 * quitting and filing) against stored records and checks the screen, the records and the messages.
 * Most tests file one or two tickets through the fixture, sometimes edit the stored record behind
 * the screen's back, load it again and then call a command. The commands take no ticket as an
 * argument: they work on the current task and its block, so prompt, line, key and scripted answers
 * must be set before the call. Calling shown() hands over the messages gathered so far and empties
 * the list, so a later check sees only what came after it.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

#include "common/gbl.h"
#include "common/lib_slots.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/filing.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/tests/ticket_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/journal/transactions.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"
#include "screen/task/work_space.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

using namespace time_tickets;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace tt = timeticket_record;

namespace {

using texts = std::vector<std::string>;

// Fixture for the command tests: it starts the screen on a fixed day with a fixed period and adds
// helpers that file, edit, reload and type over tickets. It keeps the address of the newest ticket
// between calls.
struct ticket_commands : ticket_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    settings("WIP LABOR G/L = 1410\nOVERHEAD G/L = 6150\n");
    start();
    ASSERT_NE(block_of(task), nullptr);
    period("03022026", "03082026");
  }
  // Writes the period twice, into the block's own texts and into the two prompts on the screen.
  // Tests call it before reset_time_ticket and rely on the period still being in force for the
  // next ticket, so both places have to agree.
  void period(std::string_view start_day, std::string_view end_day) {
    text::copy_text(block().period_start_text, 12, start_day);
    text::copy_text(block().period_end_text, 12, end_day);
    put(sd, start_day);
    put(ed, end_day);
  }

  // Fills line k without going through the change test. Amounts are digits without a point: hours
  // "800" are 8.00 and a rate of "1250" is 12.50. An on_job of 0 charges the account without a
  // job, and shown_account should then be given too, because the default text names J1001.
  void line(int k, std::string_view date, std::string_view hours, std::string_view rate,
            std::string_view job_cost, dma account, dma on_job,
            std::string_view shown_account = "6100+J1001") const {
    put(dt, date, k);
    put(un, hours, k);
    put(rt, rate, k);
    put(jcs, job_cost, k);
    account_value value{};
    value.main = account;
    value.job = on_job;
    put_account(block(), k, value, shown_account);
  }
  // Files a two-line ticket of the employee in the period on the screen; its address.
  dma file_ticket_of(std::string_view employee, std::string_view first_hours = "800") {
    // Entering the name raises a box, so its message is drained here. The empty list expected
    // after file() then speaks for the filing alone.
    enter(nm, employee, names);
    shown();  // the name box
    const dma labor = ledger("6100"), j1001 = job("J1001");
    line(1, "03032026", first_hours, "1250", "12000", labor, j1001);
    // The job costs 12000 and 8000 add up to the 20000 that the deletion tests expect as the
    // balance of account 1410, and the hours add up to the "1600" of the total. Changing a figure
    // here means changing those tests as well.
    line(2, "03042026", "800", "1250", "8000", labor, j1001);
    file();
    EXPECT_THAT(shown(), IsEmpty());
    return newest;
  }
  // Edits a stored record directly, past the screen and its checks, which is how tests build
  // states that typing would not give. The screen does not follow: call show() afterwards to see
  // the edit. A failed assertion leaves only this helper, and the calling test goes on.
  template <typename Edit>
  void change(dma address, Edit&& edit) const {
    const unique_buf read(record::rcredl(db, address));
    ASSERT_NE(read, nullptr);
    edit(read.get());
    ASSERT_NE(record::rcwrt(db, read.get()), 0);
  }
  // The stored ticket at the address shown as a browse shows it.
  void show(dma address) {
    block().ticket_address = address;
    block().ticket_changed = 0;
    load_time_ticket(task);
  }
  // Types over a prompt of the shown ticket and runs the change test, as the screen's list does.
  void type_over(slot s, std::string_view typed, int line = 1, uint16_t key = 13) {
    // did_it_change takes no arguments, so prompt, line, key and typed text must all be in place
    // before it runs. Key 13 counts as leaving the prompt with a change; the keys 312 to 314 do
    // not start one.
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
    task.last_key = key;
    put(s, typed, line);
    did_it_change();
  }

  // Address of the ticket that file() last found to be new, 0 before the first. Refiling an
  // existing ticket leaves it as it was.
  dma newest = 0;

  // Hides the command of the same name, hence the qualified call inside. It finds the new ticket
  // by comparing the stored addresses before and after, as the command itself returns nothing that
  // is used here.
  void file() {
    const std::vector<dma> before = stored_tickets();
    time_tickets::file();
    for (const dma t : stored_tickets()) {
      if (std::ranges::find(before, t) == before.end()) newest = t;
    }
  }
};

// --- Loading -------------------------------------------------------------------------------------

TEST_F(ticket_commands, ALoadedTicketShowsItsLinesEmployeeEntryPeriodAndTitle) {
  const dma ticket = file_ticket_of("E100");
  ASSERT_NE(ticket, 0);
  show(ticket);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(nm), "E100");
  // A prompt holds a number beside its text: here the address of the name record behind "E100".
  // Checking both catches a load that shows the right text but loses the link.
  EXPECT_EQ(field::fld_num(0, prompt(nm), 1), static_cast<int64_t>(found(file_kind::name, "E100")));
  EXPECT_EQ(text(name_line), "Anna Larsen, 15 Maple Street, Fairview IA 50102");
  EXPECT_EQ(text(sd), "03022026");
  EXPECT_EQ(text(ed), "03082026");
  EXPECT_EQ(text(dt, 1), "030326") << "the century dropped";
  EXPECT_EQ(text(dt, 2), "030426");
  EXPECT_EQ(text(un, 2), "800");
  EXPECT_EQ(text(gj), "3001");
  EXPECT_EQ(text(gl, 1), "6100+J1001");
  EXPECT_EQ(account_at(block(), 1).job, job("J1001"));
  EXPECT_EQ(text(th), "1600");
  EXPECT_EQ(block().pay_rate, 1850) << "the employee's rate";
  EXPECT_EQ(block().ticket_changed, 0);
  // The title takes the first 20 characters of the name line, so "Anna Larsen, 15 Maple Street"
  // ends at "15 Mapl".
  EXPECT_EQ(menu::window_title(), "Time Tic (03/02/26, Anna Larsen, 15 Mapl)");
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(ticket_commands, StoredRatesAreRescaledToTheRatePromptsDecimals) {
  const dma ticket = file_ticket_of("E100");
  struct {
    const char* name;
    uint16_t stored_flags;
    const char* stored_rate;
    int64_t shown_scale;
    // The flags tell at how many decimals the rate was stored, with no flag meaning two;
    // rate_scale is 1, 10 or 100 for two, three or four shown. So 12345 at three decimals is
    // 12.345 and rounds up to 1235, while 125004 at four is 12.5004 and becomes 12500 at three.
    const char* shown;
  } const cases[] = {
      {"three decimals shown with two", tt::flag::three_decimals, "12345", 1, "1235"},
      {"two decimals shown with four", 0, "1250", 100, "125000"},
      {"four decimals shown with three", tt::flag::four_decimals, "125004", 10, "12500"},
      {"same scale", 0, "1250", 1, "1250"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    change(ticket, [&](buf_block* stored) {
      field::fld_put_num(stored, tt::flags, tt::header_width, each.stored_flags);
      field::fld_put(stored, tt::rate, 1, each.stored_rate);
    });
    // The scale must be set before show(), because the rescaling happens during the load.
    block().rate_scale = each.shown_scale;
    show(ticket);
    EXPECT_EQ(text(rt, 1), each.shown);
  }

  // Refiled at two decimals, a ticket stored at three keeps its rescaled rate and says two.
  change(ticket, [&](buf_block* stored) {
    field::fld_put_num(stored, tt::flags, tt::header_width, tt::flag::three_decimals);
    field::fld_put(stored, tt::rate, 1, "12345");
  });
  block().rate_scale = 1;
  show(ticket);
  type_over(un, "900", 2);
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const unique_buf refiled(record::rcred(db, ticket));
  EXPECT_EQ(field::fld_text(refiled.get(), tt::rate, 1), "1235");
  EXPECT_EQ(field::fld_num(refiled.get(), tt::flags, tt::header_width), 0);
}

TEST_F(ticket_commands, TheCategoryShowsItsClassOrTheLinesClassCode) {
  const dma ticket = file_ticket_of("E100");
  const dma item = found(file_kind::inventory, "LABOR1");
  ASSERT_NE(item, 0);
  change(item, [](buf_block* record) {
    field::fld_put(record, item_field::type, 1, "LABOR");
    field::fld_put(record, item_field::type, 2, "A1");
  });
  change(ticket, [&](buf_block* stored) {
    field::fld_put_num(stored, tt::category_links, 1, static_cast<int64_t>(item));
    field::fld_put(stored, tt::class_code, 2, "SHOP");
  });
  show(ticket);
  EXPECT_EQ(text(ca, 1), "LABOR1");
  EXPECT_EQ(field::fld_num(0, prompt(ca), 1), static_cast<int64_t>(item));
  EXPECT_EQ(text(wc, 1), "A1") << "the second type of a LABOR item";
  EXPECT_EQ(text(ca, 2), "SHOP") << "no category: the line's class code";
}

TEST_F(ticket_commands, StoredHoursThatAreNoNumberAreShownAsStoredToldOnceAndCountNowhere) {
  const dma ticket = file_ticket_of("E100");
  // Text that does not parse as a number must survive the load unchanged, not turn into 0. The
  // total is then 800 instead of 1600, and the single expected message shows that the bad value is
  // reported once per load.
  change(ticket, [](buf_block* stored) { field::fld_put(stored, tt::hours, 1, "8.5x"); });
  show(ticket);
  EXPECT_EQ(text(un, 1), "8.5x");
  EXPECT_EQ(text(th), "800") << "only line 2 counts";
  EXPECT_THAT(shown(), ElementsAre("4 Line 1: the hours \"8.5x\" are no number; they count nowhere"));
}

// --- The change mode -----------------------------------------------------------------------------

TEST_F(ticket_commands, TheFirstChangeTakesTheLockAndKeepsWhatWasTyped) {
  const dma ticket = file_ticket_of("E100");
  show(ticket);
  type_over(un, "900", 2);
  EXPECT_EQ(block().ticket_changed, 1);
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(text(un, 2), "900");
  EXPECT_EQ(text(un, 1), "800");
  // The lock is checked from a second station, so the answer tells what others see of the record
  // and not what this screen's block believes.
  other_station bob(join(company, "/COMPANY.DB"));
  EXPECT_EQ(bob.ask("is_locked", ticket), "1");
  const buf_block* const locked = block().ticket_record;
  type_over(un, "950", 2);
  EXPECT_EQ(block().ticket_record, locked) << "a second change reads nothing again";

  // An account typed over keeps its levels and job through the re-read.
  block().ticket_changed = 0;
  // Freeing the record and clearing the changed mark makes the next typing a first change again,
  // with its re-read of the ticket. The exchange leaves null behind, so nothing is left pointing
  // at the freed buffer.
  basecore::buf_free(std::exchange(block().ticket_record, nullptr));
  show(ticket);
  task.cur_prompt = prompt(gl);
  task.cur_line = 1;
  task.last_key = 13;
  put(gl, "6200", 1);
  // The account's further parts sit in prompts behind the account prompt, and this one is set by
  // hand. It must be there before did_it_change runs, which is why type_over is not used. The
  // value 4242 matches no stored ticket value, so finding it afterwards proves that the re-read
  // did not overwrite it.
  field::fld_put_num(0, prompt(gl) + 5, 1, 4242);
  did_it_change();
  EXPECT_EQ(text(gl, 1), "6200");
  EXPECT_EQ(field::fld_num(0, prompt(gl) + 5, 1), 4242);
}

TEST_F(ticket_commands, AChangeWithoutTheEditRightOrHeldElsewhereShowsTheStoredTicketAgain) {
  const dma ticket = file_ticket_of("E100");
  {
    SCOPED_TRACE("no edit right");
    settings("WIP LABOR G/L = 1410\n", "RIGHT 16,14 = 3\n");
    show(ticket);
    type_over(un, "900", 2);
    EXPECT_EQ(block().ticket_changed, 0);
    EXPECT_EQ(text(un, 2), "800") << "the stored value back";
    EXPECT_EQ(text(mode_label), "Select:");
    EXPECT_THAT(shown(), ElementsAre("2000000 You have insufficient privileges to edit this record."));
  }
  {
    SCOPED_TRACE("locked by another station");
    // Settings without a RIGHT line give the edit right back, so that the other station's lock is
    // what refuses the change in this part.
    settings("WIP LABOR G/L = 1410\n");
    other_station bob(join(company, "/COMPANY.DB"));
    ASSERT_EQ(bob.ask("lock", ticket), "1");
    bob.ask("announce");
    show(ticket);
    type_over(un, "900", 2);
    EXPECT_EQ(block().ticket_changed, 0);
    EXPECT_EQ(text(un, 2), "800");
    EXPECT_THAT(shown(), Contains("2000000 User BOB has this record locked. Try editing later."));
  }
  {
    SCOPED_TRACE("the keys that pass over a prompt");
    for (const uint16_t key : {312, 313, 314}) {
      show(ticket);
      type_over(un, "900", 2, key);
      EXPECT_EQ(block().ticket_changed, 0);
      EXPECT_EQ(block().ticket_record != nullptr, true);
    }
  }
}

// Another task of this station (a second ticket screen) holds the ticket in change mode.
TEST_F(ticket_commands, AChangeOfATicketASiblingTaskHoldsShowsTheStoredTicketAgain) {
  const dma ticket = file_ticket_of("E100");
  // Two latches fix the order: the sibling opens held once it has the ticket in change mode, then
  // waits on done until this thread has tried its own change. Without the second wait the sibling
  // could give the ticket back too early and the refusal would not be tested.
  std::latch held(1), done(1);
  std::thread sibling([&] {
    work_block& mine = start_own_screen();
    PWS& own = *find_pws();
    mine.ticket_address = ticket;
    load_time_ticket(own);
    own.cur_prompt = prompt_of(mine, un);
    own.cur_line = 2;
    own.last_key = 13;
    put_text(mine, un, "950", 2);
    did_it_change();
    // An EXPECT and not an ASSERT: an early return here would skip held.count_down() and leave the
    // other thread waiting for ever. The same holds below, where returning before the join would
    // destroy a running thread and end the program.
    EXPECT_EQ(mine.ticket_changed, 1);
    held.count_down();
    done.wait();
    stop_own_screen();
    error::take_transcript();
  });
  held.wait();
  show(ticket);
  type_over(un, "900", 2);
  EXPECT_EQ(block().ticket_changed, 0);
  EXPECT_EQ(text(un, 2), "800") << "the stored value back";
  EXPECT_EQ(text(mode_label), "Select:");
  // The release has to come before the join, since the sibling is still waiting on done and could
  // not finish otherwise.
  done.count_down();
  sibling.join();
  shown();
}

TEST_F(ticket_commands, TheEmployeesTicketOfThePeriodOpensAtANewLineAndIsRefiled) {
  const dma ticket = file_ticket_of("E100");
  EXPECT_EQ(text(mode_label), "Add:");
  enter(nm, "E100", names);
  shown();  // the name box
  EXPECT_EQ(block().ticket_address, ticket);
  EXPECT_EQ(block().ticket_changed, 1);
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(text(dt, 3), "030426") << "today, without the century";
  EXPECT_EQ(task.cur_prompt, prompt(dt));
  EXPECT_EQ(task.cur_line, 3);
  put(un, "400", 3);
  put(rt, "1250", 3);
  put_account(block(), 3, account_value{ledger("6100"), {}, 0}, "6100");
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(stored_tickets(), std::vector<dma>{ticket}) << "refiled, not a second ticket";
  const unique_buf stored(record::rcred(db, ticket));
  EXPECT_EQ(field::fld_text(stored.get(), tt::hours, 3), "400");
  EXPECT_EQ(field::fld_count(stored.get(), tt::line_date), 3);

  // Another period of the same employee is a new ticket.
  period("03092026", "03152026");
  reset_time_ticket(task);
  enter(nm, "E100", names);
  shown();
  EXPECT_EQ(block().ticket_record, nullptr);
  EXPECT_EQ(text(mode_label), "Add:");
}

// --- Browsing ------------------------------------------------------------------------------------

TEST_F(ticket_commands, NextAndPreviousStepInKeyOrderAndEndWithTheirMessages) {
  const dma first = file_ticket_of("E100");
  const dma second = file_ticket_of("E200");
  reset_time_ticket(task);
  // From a new ticket, next starts at the first in key order. Running past either end clears the
  // screen back to a new ticket, which is why previous then starts from the last one.
  next();
  EXPECT_EQ(block().ticket_address, first);
  EXPECT_EQ(text(nm), "E100");
  next();
  EXPECT_EQ(block().ticket_address, second);
  next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(block().ticket_address, 0);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(nm), "");

  previous();
  EXPECT_EQ(block().ticket_address, second) << "from a new ticket: the last in key order";
  previous();
  EXPECT_EQ(block().ticket_address, first);
  previous();
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));

  // Only active employees' tickets, when the installation says so: E200 is an employee no more.
  change(found(file_kind::name, "E200"), [](buf_block* name) {
    // Removing the link makes E200 a name without an employee, while its ticket stays stored. The
    // second next must pass over that ticket and report the end.
    field::fld_put_num(name, name_field::employee_link, 1, 0);
  });
  gbl().name_options.set(active_employees_only);
  next();
  next();
  // The option lives in gbl() and not in the ticket's block, so it is cleared as soon as the two
  // steps are done and does not reach later code.
  gbl().name_options.clear(active_employees_only);
  EXPECT_EQ(block().ticket_address, 0) << "E100's ticket, then the end";
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

TEST_F(ticket_commands, AChangedTicketIsLeftOnlyWhenTheChangesAreAbandoned) {
  const dma first = file_ticket_of("E100");
  const dma second = file_ticket_of("E200");
  reset_time_ticket(task);
  next();
  ASSERT_EQ(block().ticket_address, first);
  type_over(un, "900", 2);
  // The answer must be scripted before the command that asks. "N" keeps both ticket and typed
  // hours; "Y" drops them, moves on and must also release the lock, which the second station
  // checks at the end. The transcript is read once, so it holds both questions.
  error::script_answer("Abandon your changes", "N");
  next();
  EXPECT_EQ(block().ticket_address, first);
  EXPECT_EQ(text(un, 2), "900");
  error::script_answer("Abandon your changes", "Y");
  next();
  EXPECT_EQ(block().ticket_address, second);
  EXPECT_EQ(block().ticket_changed, 0);
  EXPECT_EQ(shown(), (texts{"100400 Abandon your changes", "100400 Abandon your changes"}));
  other_station bob(join(company, "/COMPANY.DB"));
  EXPECT_EQ(bob.ask("is_locked", first), "0") << "the abandoned ticket's lock is given back";
}

TEST_F(ticket_commands, GroupWithNothingMatchingShowsTheEndMessageWithoutAList) {
  file_ticket_of("E100");
  task.cur_prompt = prompt(sd);
  task.cur_line = 1;
  put(sd, "01012020");
  // setkey makes the text at the current prompt the search key, so prompt and line are set first.
  // No period starts on this date, and group must then give the end message without opening an
  // empty list.
  setkey();
  group();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(block().ticket_address, 0);
}

TEST_F(ticket_commands, GroupListsTheMatchingTicketsAndLoadsTheOneChosen) {
  const dma first = file_ticket_of("E100");
  file_ticket_of("E200");
  period("03092026", "03152026");
  reset_time_ticket(task);
  const dma later = file_ticket_of("E100");
  task.cur_prompt = prompt(nm);
  task.cur_line = 1;
  put(nm, "ANNA*");
  setkey();
  // Rows are picked counting from 1, so row 2 is rows[1], the ticket of the later week. The pick
  // is scripted before group() because the list asks for it while the command runs.
  dbselect::script_pick({dbselect::pick_kind::row, 2});
  group();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"ID No.", "Name", "Start Date", "End Date"}));
  ASSERT_EQ(lists[0].rows.size(), 2u) << "E100's two tickets, not E200's";
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"E100", "Anna Larsen", "03/02/2026", "03/08/2026"}));
  EXPECT_EQ(lists[0].rows[0].value, static_cast<int64_t>(first));
  EXPECT_EQ(lists[0].rows[1].texts, (texts{"E100", "Anna Larsen", "03/09/2026", "03/15/2026"}));
  EXPECT_EQ(block().ticket_address, later) << "the row chosen is loaded";
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(sd), "03092026");
}

// The keys of each key prompt, over three tickets: E100 and E200 in the week of 03/02, E100 in the
// week of 03/09 with one line of 9.00 hours, off the job, and paid (FL "0", FI "Y").
TEST_F(ticket_commands, TheKeyFilterTestsEachKeyPromptsValueOfTheStoredTicket) {
  const dma a = file_ticket_of("E100");
  const dma b = file_ticket_of("E200");
  period("03092026", "03152026");
  reset_time_ticket(task);
  enter(nm, "E100", names);
  shown();
  // This ticket differs from the other two in date, hours, rate and account, so that a key on a
  // line can tell them apart: 9.00 hours at 18.50 against 8.00 at 12.50.
  line(1, "03102026", "900", "1850", "", ledger("6200"), 0, "6200");
  put(fl, "0");
  put(fi, "Y");
  put(ds, "Fence repair", 1);
  file();
  ASSERT_THAT(shown(), IsEmpty());
  const dma c = newest;
  ASSERT_NE(c, 0);
  // C's paycheck P100.
  const unique_buf check(record::rcalc(db, record::dadfil(db, paycheck_record::file_name)));
  field::fld_put(check.get(), paycheck_record::number, 1, "P100");
  const dma paid = record::rcwrt(db, check.get());
  ASSERT_NE(paid, 0);
  // The paycheck has to be written first, as its address is what goes into the link. The ticket is
  // then loaded to see the number "P100" fetched through that link.
  change(c, [&](buf_block* t) {
    field::fld_put_num(t, tt::paycheck_link, 0, static_cast<int64_t>(paid));
  });
  show(c);
  EXPECT_EQ(text(ch), "P100");
  EXPECT_EQ(field::fld_num(0, prompt(ch), 1), static_cast<int64_t>(paid));
  EXPECT_EQ(text(fl), "03") << "the status letters of the flags: paycheck made, final";
  EXPECT_EQ(text(fi), "Y");

  struct {
    const char* name;
    slot prompt;
    const char* key;
    std::vector<dma> matching;
  } const cases[] = {
      {"employee's name", nm, "ANNA*", {a, c}},
      {"period start", sd, "03092026", {c}},
      {"period end", ed, "03082026", {a, b}},
      {"final mark", fi, "Y", {c}},
      {"a line's date", dt, "03102026", {c}},
      {"a line's hours", un, "9.00", {c}},
      {"a line's rate", rt, "12.50", {a, b}},
      {"a line's description", ds, "FENCE*", {c}},
      {"a line's account", gl, "6200", {c}},
      {"total hours", th, "16.00", {a, b}},
      {"status letters", fl, "0", {c}},
      {"paycheck", ch, "P100", {c}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Starts each case from an empty screen, so the key of the case before does not narrow this
    // search.
    clear();
    task.cur_prompt = prompt(each.prompt);
    task.cur_line = 1;
    EXPECT_EQ(ticket_key_filter(task, 1), 0) << "a key prompt";
    put(each.prompt, each.key);
    setkey();
    std::vector<dma> matched;
    // An argument of 1 starts the search and 0 goes on from the last match, until null marks the
    // end. The buffers handed out belong to the caller and are freed here.
    for (int16_t start = 1;; start = 0) {
      buf_block* const one = zw_mmd(start);
      if (!one) break;
      matched.push_back(ml_dma_of(one));
      basecore::buf_free(one);
    }
    // The search returns tickets in key order, which need not be the order of their addresses, so
    // both lists are sorted and compared as sets.
    std::ranges::sort(matched);
    std::vector<dma> wanted = each.matching;
    std::ranges::sort(wanted);
    EXPECT_EQ(matched, wanted);
  }
  task.cur_prompt = prompt(tw);
  EXPECT_EQ(ticket_key_filter(task, 1), 1) << "total wages is no key prompt";
}

TEST_F(ticket_commands, TheSearchStepperRestartsStopsAndNeedsABlock) {
  const dma first = file_ticket_of("E100");
  const dma second = file_ticket_of("E200");
  clear();
  unique_buf one(zw_mmd(1));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(ml_dma_of(one.get()), first);
  unique_buf two(zw_mmd(0));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(ml_dma_of(two.get()), second);
  EXPECT_EQ(zw_mmd(0), nullptr) << "the end";
  // As a signed 16-bit number this is -1: it sets the search back to the beginning and returns no
  // record, even though matches exist. The next call with 0 therefore gives the first ticket
  // again.
  EXPECT_EQ(zw_mmd(static_cast<int16_t>(0xFFFF)), nullptr) << "a restart only";
  unique_buf again(zw_mmd(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ml_dma_of(again.get()), first) << "after the restart, from the beginning";
  EXPECT_EQ(block().ticket_record, nullptr) << "the screen's ticket is not touched";

  // A report's task without a block of its own searches with its opener's.
  PWS opener{};
  // Moves the block to the opener, so the task has none of its own and the search must go through
  // pws_parent to find one.
  opener.lib_slots[lib_slot::time_tickets] = std::exchange(task.lib_slots[lib_slot::time_tickets], nullptr);
  task.pws_parent = &opener;
  unique_buf from_report(zw_mmd(1));
  task.pws_parent = nullptr;
  EXPECT_EQ(zw_mmd(1), nullptr) << "no block anywhere";
  // The block goes back, and the parent link is already cleared, before the assertion. A failed
  // assertion returns at once, and the fixture would otherwise be left without its block and with
  // a pointer to a local object.
  task.lib_slots[lib_slot::time_tickets] = opener.lib_slots[lib_slot::time_tickets];
  ASSERT_NE(from_report, nullptr);
  EXPECT_EQ(ml_dma_of(from_report.get()), first);
}

// --- Deleting and leaving ------------------------------------------------------------------------

TEST_F(ticket_commands, DeletingTakesThePostingBackAndTheTicketOffItsJob) {
  const dma ticket = file_ticket_of("E100");
  const dma wip = ledger("1410");
  ASSERT_EQ(balance(wip), 20000);
  const unique_buf stored(record::rcred(db, ticket));
  // The journal entry's address is taken from the ticket now, because after the deletion there is
  // no ticket left to read it from.
  const dma entry = field::fld_num(stored.get(), tt::gj_link, 0);
  ASSERT_NE(entry, 0);

  {
    SCOPED_TRACE("without the delete right nothing happens");
    settings("", "RIGHT 16,14 = 7\n");
    show(ticket);
    delet();
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(stored_tickets(), std::vector<dma>{ticket});
    settings("WIP LABOR G/L = 1410\n");
  }
  {
    SCOPED_TRACE("a paycheck was made: the notice, then no");
    // With a paycheck made, the notice comes before the question. Answering no must leave the
    // ticket stored, out of change mode and unlocked. The flag stays set for the next part, so the
    // notice appears there again and is drained unchecked.
    change(ticket, [](buf_block* t) {
      field::fld_put_num(t, tt::flags, tt::header_width, tt::flag::paycheck_made);
    });
    show(ticket);
    error::script_answer("Delete this record", "N");
    delet();
    EXPECT_THAT(shown(), ElementsAre("44 You MUST refile the paycheck\nafter deleting the timeticket",
                                     "400 Delete this record"));
    EXPECT_EQ(text(mode_label), "Select:");
    EXPECT_EQ(block().ticket_changed, 0);
    EXPECT_EQ(stored_tickets(), std::vector<dma>{ticket});
    other_station bob(join(company, "/COMPANY.DB"));
    EXPECT_EQ(bob.ask("is_locked", ticket), "0") << "shown unlocked again";
  }
  {
    SCOPED_TRACE("yes");
    error::script_answer("Delete this record", "Y");
    delet();
    shown();
    EXPECT_THAT(stored_tickets(), IsEmpty());
    EXPECT_THAT(links(job("J1001"), job_labor::labor_links), IsEmpty());
    EXPECT_EQ(balance(wip), 0);
    EXPECT_EQ(unique_buf(record::rcred(db, entry)), nullptr) << "its journal entry deleted";
    EXPECT_EQ(block().ticket_address, 0);
    EXPECT_EQ(text(mode_label), "Add:");
    EXPECT_EQ(task.cur_prompt, prompt(nm));
  }
}

TEST_F(ticket_commands, AFailedWriteOfADeletionChangesNothing) {
  const dma ticket = file_ticket_of("E100");
  const dma wip = ledger("1410"), j1001 = job("J1001");
  const std::string ticket_before = bytes(ticket), job_before = bytes(j1001);
  const std::string wip_before = bytes(wip);
  show(ticket);
  int failed_at = 0;
  // Pass k lets the k-th write fail, so the deletion is broken off at a different write each time.
  // If it needs n writes and a failure at any of them stops it, passes 1 to n fail and pass n + 1
  // goes through and ends the loop. The bound of 200 keeps it finite.
  for (int k = 1; k < 200; ++k) {
    SCOPED_TRACE(k);
    int writes = 0;
    error::script_answer("Delete this record", "Y");
    {
      // The fault lasts only for this block, so the checks below run with working writes. Writes
      // are counted by the second half of the condition, which other system calls do not reach.
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      delet();
    }
    if (stored_tickets().empty()) break;  // deleted
    failed_at = k;
    const texts messages = shown();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().starts_with("2000000 Time ticket not deleted: ")) << messages.back();
    EXPECT_TRUE(messages.back().ends_with(". Nothing was changed.")) << messages.back();
    EXPECT_EQ(bytes(ticket), ticket_before);
    EXPECT_EQ(bytes(j1001), job_before);
    EXPECT_EQ(bytes(wip), wip_before);
    // Besides the stored bytes, the copy in memory must be as before: the next pass deletes from
    // this same screen without loading again, and needs the entry link to take the posting back.
    EXPECT_EQ(block().ticket_address, ticket) << "the ticket stays on the screen";
    ASSERT_NE(block().ticket_record, nullptr);
    EXPECT_NE(field::fld_num(block().ticket_record, tt::gj_link, 0), 0) << "its entry link kept";
  }
  // Guards against an empty test: had the first pass deleted the ticket, no failure would have
  // been checked at all.
  EXPECT_GT(failed_at, 0);
  EXPECT_EQ(balance(wip), 0);
  EXPECT_THAT(links(j1001, job_labor::labor_links), IsEmpty());
  shown();
}

TEST_F(ticket_commands, ATicketWithABilledLineIsNotDeleted) {
  const dma ticket = file_ticket_of("E100");
  const dma invoice = found(file_kind::sales_invoice, "1001");
  ASSERT_NE(invoice, 0);
  change(ticket, [&](buf_block* t) {
    field::fld_put_num(t, tt::billed_invoice_links, 2, static_cast<int64_t>(invoice));
  });
  show(ticket);
  delet();
  EXPECT_THAT(shown(), ElementsAre("2000000 Line 2 is billed on invoice 1001: un-bill it first"));
  EXPECT_EQ(stored_tickets(), std::vector<dma>{ticket});
  EXPECT_EQ(balance(ledger("1410")), 20000);
  EXPECT_EQ(text(mode_label), "Select:");
}

TEST_F(ticket_commands, QuitAsksBeforeAnUnfiledTicketIsAbandoned) {
  // A name alone already counts as unfiled work and makes quit ask. After "N" the close flag must
  // stay down and the name remain; after "Y" the flag is raised and the scratch record is gone.
  enter(nm, "E100", names);
  shown();
  error::script_answer("Abandon your changes", "N");
  quit();
  EXPECT_FALSE(has_flag(task, close_screen)) << "the screen stays";
  EXPECT_EQ(text(nm), "E100");
  error::script_answer("Abandon your changes", "Y");
  quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(block().scratch_record, nullptr);
  EXPECT_EQ(shown(), (texts{"400 Abandon your changes", "400 Abandon your changes"}));
}

// Filed from a screen that a prompt of another screen opened: the ticket goes into that prompt
// when it holds no record yet, never over one it holds, and the ticket screen ends.
TEST_F(ticket_commands, AFiledTicketGoesBackIntoTheOpenersEmptyPromptAndTheScreenEnds) {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  // Makes the ticket screen's task the current one again after the opener was created, since the
  // commands work on the current task.
  screen::PutPWS(current);
  opener.data_record = record::rctmp();
  // Puts the opener in the state of having opened the ticket screen from the given prompt and
  // line. It has to be repeated for each part, because filing resets the opener's prompt to 0 and
  // raises the close flag.
  const auto opened_at = [&](int prompt_number, int line) {
    opener.opener_prompt = {prompt_number, line};
    opener.cur_prompt = static_cast<uint16_t>(prompt_number);
    opener.cur_line = static_cast<uint16_t>(line);
    task.pws_parent = &opener;
    clear_flag(task, close_screen);
  };
  {
    SCOPED_TRACE("an empty prompt");
    opened_at(5, 2);
    const dma ticket = file_ticket_of("E100");
    ASSERT_NE(ticket, 0);
    EXPECT_EQ(field::fld_text(opener.data_record, 5, 2), "E100");
    EXPECT_EQ(field::fld_num(opener.data_record, 5, 2), static_cast<int64_t>(ticket));
    EXPECT_EQ(opener.handover_record, ticket);
    EXPECT_TRUE(has_flag(opener, data_changed));
    EXPECT_TRUE(has_flag(task, close_screen)) << "the ticket screen ends";
    EXPECT_EQ(opener.opener_prompt.prompt, 0);
    EXPECT_EQ(find_pws(), &task);
  }
  {
    SCOPED_TRACE("a prompt that holds a link");
    opener.handover_record = 0;
    clear_flag(opener, data_changed);
    field::fld_put(opener.data_record, 5, 1, "OTHER");
    // Text and number are both filled, so the prompt counts as holding a record. Filing must
    // change neither, and must not mark the opener as changed or hand a ticket over, yet the
    // ticket screen still ends.
    field::fld_put_num(opener.data_record, 5, 1, 4242);
    // The filing above ended the screen, so a new scratch record is needed before another ticket
    // can be entered.
    block().scratch_record = record::rctmp();  // the screen starts again
    period("03092026", "03152026");
    opened_at(5, 1);
    const dma ticket = file_ticket_of("E200");
    ASSERT_NE(ticket, 0);
    EXPECT_EQ(field::fld_text(opener.data_record, 5, 1), "OTHER");
    EXPECT_EQ(field::fld_num(opener.data_record, 5, 1), 4242);
    EXPECT_EQ(opener.handover_record, 0);
    EXPECT_FALSE(has_flag(opener, data_changed));
    EXPECT_TRUE(has_flag(task, close_screen));
  }
  // The task lets go of its parent before the opener is released, so it never points at a released
  // one. The data record is freed first, with null left in its place.
  task.pws_parent = nullptr;
  basecore::buf_free(std::exchange(opener.data_record, nullptr));
  screen::release_pws(&opener);
}

}  // namespace
