/*
 * Checks how started screens are handed to worker threads: when a slot is reused, added or
 * refused, how modal starts wait, and how workers end at shut-down; further tests cover menu
 * entries, reports run as programs and the choice of the next active window. The ScreenWorkers
 * fixture supplies an input source that holds each screen at a gate, so a test can keep screens
 * busy, count their requests with `asked_for` and let them go with `open_gate`. Results are read
 * from the worker counters in the globals and from the host's log and list of closed windows, both
 * of which are emptied by reading. The input sources run on the workers' threads, so data they
 * share with a test needs a lock or an atomic.
 */
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "platform/basecore/notices.h"
#include "platform/basecore/wait.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/thread_messages.h"
#include "platform/keyentry/get_key.h"
#include "platform/menu/menu.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/run/run.h"
#include "record/locks.h"
#include "screen/prompt/nested_screen.h"
#include "screen/prompt/task_prompt.h"
#include "screen/task/launch.h"
#include "screen/task/screen_start.h"
#include "screen/task/screen_worker.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_module.h"
#include "tools/screen_text/screen_library.h"

namespace {

using screen::screen;
namespace start_flag = screen::start_flag;

// An upper bound and not a delay: the waits that use it return as soon as their condition holds,
// so only a failing test takes this long.
constexpr uint32_t settle_ms = 5000;

screen_text::screen_file screen_named(const std::string& name, int number, int flags = 0) {
  return {name + ".screen", join("screen \"", name, "\" ", number, " flags ", flags,
                                 "\nprompt \"A\"\n  value \"X(10)\" 10 10 100 20\n")};
}

// Waits until `ready`, at most `settle_ms`.
template <typename Ready>
bool eventually(Ready ready) {
  // The condition is tried before the clock, so one that already holds gives true without any
  // wait, and false means that it had not come true when the time was up.
  const uint32_t start = os::ticks_ms();
  while (!ready()) {
    if (os::ms_since(start) > static_cast<int32_t>(settle_ms)) return false;
    basecore::wait_ms(1);
  }
  return true;
}

// A company of a few screens, a host with window 8 and a device context for the workers, and the
// station's input under the test's control: a screen asks for a key and gets Esc, but only once
// the test opens the gate.
struct ScreenWorkers : task_test {
  ScreenWorkers() {
    const std::string path = path_of("COMPANY.DB");
    EXPECT_TRUE(record::create_database(path));
    const int db = record::obxopen(path);
    std::string fault;
    register_test_module();
    const screen_text::screen_file files[] = {
        screen_named("ONE", 1),
        screen_named("TWO", 2),
        screen_named("MAINMENU", 3, 0x12),
        {"FAILS.screen", join("screen \"FAILS\" 4\nprompt \"A\"\n  value \"X\" 10 10 50 20\n",
                              "  list e1 ", test_module_number, ":", test_handler::fail, "\n")}};
    EXPECT_TRUE(screen_text::write_screens(db, files, fault)) << fault;
    record::obxclose(db);
    EXPECT_EQ(dbselect::open_database(path), 1);
    // A worker needs both this context and host window 8 before it runs its screen, so both are in
    // place before a test starts one.
    dc = gfx::CreateCompatibleDC(dc_handle{});
    gbl().default_dc = dc;
    gbl().host_windows[8] = window_handle{9008};
    // Runs on the thread of whichever screen asks. The request is counted and announced before the
    // block, so `asked_for` can see a screen that is held at the gate.
    keyentry::set_input_source([this](PWS&) -> std::optional<keyentry::input_event> {
      std::unique_lock guard(gate_mutex);
      ++asked;
      gate_changed.notify_all();
      while (!open && gbl().run_state == run_state_running) {
        // Waits in steps of one millisecond because a change of `run_state` does not signal this
        // condition variable; with an untimed wait a shut gate would hold the worker through
        // shut-down.
        gate_changed.wait_for(guard, std::chrono::milliseconds(1));
      }
      return std::nullopt;
    });
    // Both calls are made for their side effect: they empty the lists, so that a test counts only
    // what it caused itself.
    host::take_log();
    host::take_closed_windows();
  }
  ~ScreenWorkers() override {
    // The order matters. The gate opens first so that held screens can finish, then the workers
    // end, and only after that do the input source and the device context go, since running
    // screens use both.
    open_gate();
    EXPECT_TRUE(screen::end_workers(settle_ms));
    keyentry::set_input_source({});
    GBL& global = gbl();
    // Ending the workers also ends the run, so the globals have to be set back to running or the
    // next test would find a run that is already over.
    global.run_state = run_state_running;
    global.run_flags.clear(menu_running | menu_ready | run_end);
    for (auto& window : global.host_windows) window = window_handle::none;
    global.default_dc = dc_handle{};
    global.default_pws = nullptr;
    gfx::DeleteDC(dc);
    host::take_log();
    host::take_closed_windows();
  }

  void open_gate() {
    // The flag changes under the mutex, so a screen cannot test it and then miss the notification.
    const std::scoped_lock guard(gate_mutex);
    open = true;
    gate_changed.notify_all();
  }
  // Waits until `count` screens in all have asked for a key.
  bool asked_for(int count) {
    std::unique_lock guard(gate_mutex);
    // `asked` counts requests since the test began and is not reset, so the count must include
    // earlier screens: two that have finished and two that are held make 4.
    return gate_changed.wait_for(guard, std::chrono::milliseconds(settle_ms),
                                 [&] { return asked >= count; });
  }
  // Reading the log empties it, so the result is the number of screens ended since the log was
  // last read, and any other logged calls are dropped with it.
  int screens_ended() {
    int ended = 0;
    for (const host::logged_call& call : host::take_log()) ended += call.call == "screen_ending";
    return ended;
  }

  dc_handle dc{};
  // Guards `open` and `asked`, which the test and the workers' threads both use.
  std::mutex gate_mutex;
  std::condition_variable gate_changed;
  bool open = false;
  int asked = 0;
};

TEST_F(ScreenWorkers, SequentialScreensShareASlotAndOverlappingOnesMakeAnother) {
  open_gate();
  screen(start_flag::by_name, 1, 0, "ONE");
  // Without this wait the second start could come while the first screen still runs, and would
  // then need a slot of its own.
  ASSERT_TRUE(eventually(screen::workers_idle));
  screen(start_flag::by_name, 1, 0, "TWO");
  ASSERT_TRUE(eventually(screen::workers_idle));
  EXPECT_EQ(gbl().worker_count, 1);
  EXPECT_EQ(gbl().idle_workers, 1);
  EXPECT_EQ(screens_ended(), 2);
  // Each screen had the host's window 8, and closed it at its end.
  EXPECT_THAT(host::take_closed_windows(), ElementsAre(window_handle{9008}, window_handle{9008}));

  {
    // Shutting the gate needs no notification: only screens that ask from now on have to see it.
    const std::scoped_lock guard(gate_mutex);
    open = false;
  }
  screen(start_flag::by_name, 1, 0, "ONE");
  screen(start_flag::by_name, 1, 0, "TWO");
  // Both screens must be held at the gate before the counters are read; only then is it certain
  // that they overlap and that no worker is idle.
  ASSERT_TRUE(asked_for(4));
  EXPECT_EQ(gbl().worker_count, 2);
  EXPECT_EQ(gbl().idle_workers, 0);
  EXPECT_FALSE(screen::workers_idle());
  open_gate();
  ASSERT_TRUE(eventually(screen::workers_idle));
  EXPECT_EQ(gbl().idle_workers, 2);
}

TEST_F(ScreenWorkers, AModalStartPumpsTheCallersMessagesUntilTheChildHasEnded) {
  const uint32_t caller = os::thread_id();
  std::atomic<bool> pumped{false};
  keyentry::set_input_source([&](PWS&) -> std::optional<keyentry::input_event> {
    // The screen ends only once the caller has run this message.
    if (!pumped.exchange(true)) {
      std::atomic<bool> ran{false};
      // Posted from the worker's thread to the caller, which at that moment is inside its modal
      // start; the message can run only if the start handles messages while it waits.
      host::post_thread_message(caller, [&] { ran = true; });
      eventually([&] { return ran.load(); });
    }
    return std::nullopt;
  });
  screen(start_flag::by_name | start_flag::modal, 1, 0, "ONE");
  EXPECT_TRUE(pumped);
  // The caller's mark of an open child is gone when the modal start returns, so nothing is left to
  // wait for.
  EXPECT_EQ(task.child_open, 0);
  EXPECT_EQ(screens_ended(), 1);  // ended before the start returned
}

// A worker runs each screen in a new task, which has none of the holds of the task before: a lock
// that the last screen left goes with the clean-up of its work space.
TEST_F(ScreenWorkers, AReusedWorkerDoesNotInheritTheLocksOfItsLastScreen) {
  buf_block* const added = record::rcalc(1, 5);
  field::fld_put(added, 1, 1, "held");
  const dma address = record::rcwrtd(1, added);
  std::mutex seen_mutex;
  std::vector<const PWS*> screens;  // a freed work space's memory may serve a later one
  std::vector<int> answers;
  int runs = 0;
  keyentry::set_input_source([&](PWS& asking) -> std::optional<keyentry::input_event> {
    const std::scoped_lock guard(seen_mutex);
    // `runs` goes up by one before each start and `screens` by one at a screen's first request, so
    // equal sizes mean that this screen has had its turn.
    if (std::ssize(screens) == runs) return std::nullopt;  // asked again
    screens.push_back(&asking);
    const bool first = screens.size() == 1;
    if (!first) answers.push_back(record::WarnPWSLockSet());  // before it has locked anything
    // With this flag a lock held by another task is answered at once with `lock_contended`;
    // without it the screen could wait for a lock that its finished predecessor still holds.
    const flag_scope no_wait(asking, lock_no_wait);
    const int locked = record::rcdlok(1, address);
    answers.push_back(locked);
    if (!first && locked > 0) record::rcdunlok(1, address);  // the first screen leaves it locked
    return std::nullopt;
  });
  const auto run_one = [&] {
    {
      const std::scoped_lock guard(seen_mutex);
      ++runs;
    }
    screen(start_flag::by_name, 1, 0, "ONE");
    return eventually(screen::workers_idle);
  };
  ASSERT_TRUE(run_one());
  ASSERT_TRUE(run_one());
  // The first run gets the lock and answers 1. The second begins without holds of its own, hence
  // the 0, and then meets the lock that the first task left behind.
  EXPECT_THAT(answers, ElementsAre(1, 0, record::lock_contended));
  // Finished work spaces are not cleared at once: the host's stamp has to move on before a
  // clean-up lets go of them. Eight passes advance it by 24 in all.
  for (int pass = 0; pass < 8; ++pass) {
    host::advance_stamp(3);
    screen::CleanupPWS();
  }
  screen::PutPWS(&task);
  ASSERT_TRUE(run_one());
  // The third run adds 0 and 1: again no holds at the start, but now the record can be locked,
  // because the first task's lock went with its work space.
  EXPECT_THAT(answers, ElementsAre(1, 0, record::lock_contended, 0, 1));
  EXPECT_EQ(gbl().worker_count, 1);
  EXPECT_THAT(screens, SizeIs(3));
  // Only the first two are compared. Both work spaces existed together, so their addresses must
  // differ, while the third may reuse freed memory.
  EXPECT_NE(screens[0], screens[1]);
}

TEST_F(ScreenWorkers, BeforeTheMenuAWorkerWaitsForWindow8AndTheDeviceContext) {
  open_gate();
  gbl().host_windows[8] = window_handle::none;
  gbl().default_dc = dc_handle{};
  screen(start_flag::by_name, 1, 0, "ONE");
  // The start itself returns at once; it is the worker that waits, and it counts as busy while it
  // does.
  EXPECT_FALSE(screen::workers_idle());
  gbl().host_windows[8] = window_handle{9108};
  // Gives the worker time to notice the window, so that the check below tests the missing context
  // and not merely a slow thread.
  basecore::wait_ms(20);
  EXPECT_FALSE(screen::workers_idle());  // the context is still missing
  gbl().default_dc = dc;
  ASSERT_TRUE(eventually(screen::workers_idle));
  EXPECT_THAT(host::take_closed_windows(), ElementsAre(window_handle{9108}));
  EXPECT_EQ(screens_ended(), 1);
}

TEST_F(ScreenWorkers, AWaitForTheWindowEndsAtShutDown) {
  gbl().host_windows[8] = window_handle::none;
  screen(start_flag::by_name, 1, 0, "ONE");
  EXPECT_FALSE(screen::workers_idle());
  EXPECT_TRUE(screen::end_workers(settle_ms));
  EXPECT_EQ(gbl().worker_count, 0);
  // Read without the mutex, which is all right here because the workers have ended and no other
  // thread is left to change it.
  EXPECT_EQ(asked, 0);  // the screen never ran
}

TEST_F(ScreenWorkers, ShutDownEndsIdleAndBusyWorkers) {
  const auto cells = [] {
    const std::scoped_lock guard(gbl().trace_slots_lock);
    return std::ranges::count_if(gbl().trace_cell_slots, [](trace_cell* c) { return c; });
  };
  // Threads other than the workers may hold trace cells as well, so the test compares against this
  // count and does not expect zero.
  const auto before = cells();
  screen(start_flag::by_name, 1, 0, "ONE");
  ASSERT_TRUE(asked_for(1));
  open_gate();
  ASSERT_TRUE(eventually(screen::workers_idle));
  {
    const std::scoped_lock guard(gate_mutex);
    open = false;
  }
  screen(start_flag::by_name, 1, 0, "ONE");
  screen(start_flag::by_name, 1, 0, "TWO");
  ASSERT_TRUE(asked_for(3));
  screen(start_flag::by_name, 1, 0, "ONE");  // a third slot
  // Checked without waiting for the third screen: the slot and its trace cell already exist when
  // the start returns.
  EXPECT_EQ(gbl().worker_count, 3);
  EXPECT_EQ(cells(), before + 3);
  // The gate stays shut: the busy screens end because the run ends.
  EXPECT_TRUE(screen::end_workers(settle_ms));
  EXPECT_EQ(gbl().worker_count, 0);
  EXPECT_EQ(gbl().idle_workers, 0);
  // Every slot is looked at, not only the three that were used: none may keep an event or an idle
  // mark for a worker that is gone.
  for (size_t s = 0; s < max_workers; ++s) {
    EXPECT_FALSE(gbl().worker_slot_event[s]) << s;
    EXPECT_EQ(gbl().worker_idle_flags[s], 0) << s;
  }
  EXPECT_EQ(cells(), before);
}

TEST_F(ScreenWorkers, AHundredBusyWorkersRefuseOneMoreStart) {
  for (int n = 0; n < 100; ++n) screen(start_flag::by_name, 1, 0, n % 2 ? "ONE" : "TWO");
  // All hundred must be held at the gate before the next start; a worker that had already finished
  // would take it, and nothing would be refused.
  ASSERT_TRUE(asked_for(100));
  EXPECT_EQ(gbl().worker_count, 100);
  screen(start_flag::by_name, 1, 0, "ONE");
  EXPECT_THAT(shown(), ElementsAre("30 Maximum number of screens already open"));
  EXPECT_EQ(gbl().worker_count, 100);
  open_gate();
  ASSERT_TRUE(eventually(screen::workers_idle));
  EXPECT_EQ(screens_ended(), 100);
  // A slot is free again for the next start.
  screen(start_flag::by_name, 1, 0, "ONE");
  ASSERT_TRUE(eventually(screen::workers_idle));
  // The count does not drop when the screens end. The workers stay idle in their slots, so the new
  // start reuses one and the total remains 100.
  EXPECT_EQ(gbl().worker_count, 100);
  EXPECT_EQ(screens_ended(), 1);
}

TEST_F(ScreenWorkers, TheMenuThreadClosesTheHostsWindowsWhenTheRunEnds) {
  GBL& global = gbl();
  for (size_t w = 1; w < global.host_windows.size(); ++w) {
    // The handle carries its index, window 3 being 9003, so the closing order can be read straight
    // from the list at the end.
    global.host_windows[w] = window_handle{static_cast<uint32_t>(9000 + w)};
  }
  // The main menu runs inside this call until the run ends, so it needs a thread of its own while
  // the test goes on.
  std::thread menu([] { screen(start_flag::by_name, 1, 0, "MAINMENU"); });
  ASSERT_TRUE(eventually([&] { return global.run_flags.has(menu_running); }));
  global.run_flags.set(menu_ready);
  // Another start from here now goes to a worker, and its screen asks for a window of its own.
  open_gate();
  screen(start_flag::by_name, 1, 0, "ONE");
  ASSERT_TRUE(eventually(screen::workers_idle));
  // Drops what the worker's screen closed, so that the list read at the end holds the menu's
  // windows only.
  host::take_closed_windows();
  global.run_flags.set(run_end);
  menu.join();
  // The menu thread takes the request back once it has acted on it, but `menu_running` stays set;
  // the fixture clears it for the next test.
  EXPECT_FALSE(global.run_flags.has(run_end));
  EXPECT_TRUE(global.run_flags.has(menu_running));
  // The closing order is fixed and not simply ascending: 7 and 6 first, then 2 to 5, and 8 last.
  // Window 1 has a handle too but is not closed here.
  const std::vector<window_handle> expected = {
      window_handle{9007}, window_handle{9006}, window_handle{9002}, window_handle{9003},
      window_handle{9004}, window_handle{9005}, window_handle{9008}};
  EXPECT_EQ(host::take_closed_windows(), expected);
}

TEST_F(ScreenWorkers, AFaultInTheScreenEndsItAndTheWorkerStays) {
  bool entered = false;
  keyentry::set_input_source([&](PWS&) -> std::optional<keyentry::input_event> {
    // Only the first request gets the Enter that sets off the failing handler; any later one gets
    // no input.
    if (std::exchange(entered, true)) return std::nullopt;
    return keyentry::input_event{keyentry::input_kind::key, 13};
  });
  screen(start_flag::by_name | start_flag::modal, 1, 0, "FAILS");
  EXPECT_THAT(shown(), Contains(HasSubstr("the test handler failed")));
  EXPECT_EQ(screens_ended(), 1);
  ASSERT_TRUE(eventually(screen::workers_idle));
  // Still one worker, and an idle one: the fault ended the screen but neither the thread nor its
  // slot.
  EXPECT_EQ(gbl().worker_count, 1);
  EXPECT_EQ(gbl().idle_workers, 1);
}

TEST_F(ScreenWorkers, OnlyAScreenStartedToShareThemUsesItsCallersVisitedLinks) {
  // The block is compared by address: the child shares its caller's links when its own slot holds
  // this same pointer.
  void* const callers = task.lib_slots[lib_slot::shared_block];
  ASSERT_NE(callers, nullptr) << "a root has its own";
  std::mutex seen_lock;
  std::vector<void*> seen;
  keyentry::set_input_source([&](PWS& asking) -> std::optional<keyentry::input_event> {
    const std::scoped_lock guard(seen_lock);
    seen.push_back(asking.lib_slots[lib_slot::shared_block]);
    return std::nullopt;
  });
  screen::screen_spl(start_flag::by_name, 1, 0, "ONE");
  screen(start_flag::by_name | start_flag::modal, 1, 0, "ONE");
  const std::scoped_lock guard(seen_lock);
  ASSERT_FALSE(seen.empty());
  // A screen may ask more than once, so the test looks at the first and the last entry: the first
  // belongs to the shared start, the last to the plain one, whose slot is empty. Both starts are
  // modal, so the list is complete by now.
  EXPECT_EQ(seen.front(), callers);
  EXPECT_EQ(seen.back(), nullptr);
}

TEST_F(ScreenWorkers, ScreenSplStartsAModalScreenThatSharesTheCallersLinks) {
  open_gate();
  screen::screen_spl(start_flag::by_name, 1, 0, "ONE");
  EXPECT_EQ(screens_ended(), 1);              // the start was modal
  EXPECT_FALSE(has_flag(task, share_links));  // the child took them over
  EXPECT_EQ(task.child_open, 0);

  // A caller whose screen runs on its own thread ends its window afterwards.
  gbl().default_pws = &task;
  task.host_window = window_handle{9300};
  std::snprintf(task.screen_name, sizeof task.screen_name, "CALLER");
  // The second half repeats the start from a caller that has a window, a name and a screen on its
  // own thread; afterwards the window must be closed and its handle cleared.
  set_flag(task, in_thread_screen);
  screen::screen_spl(start_flag::by_name, 1, 0, "ONE");
  EXPECT_EQ(task.host_window, window_handle::none);
  EXPECT_THAT(host::take_closed_windows(), Contains(window_handle{9300}));
  std::vector<uint32_t> commands;
  for (const host::logged_call& call : host::take_log()) {
    // The child's commands are in the same log, so only those sent for the caller's task are kept.
    if (call.call == "command" && call.pws == &task) commands.push_back(call.value);
  }
  EXPECT_THAT(commands, Contains(host::close_window));
  task.screen_name[0] = '\0';
}

TEST_F(ScreenWorkers, MenuEntriesStartScreensRunReportsAndRefuseOtherActions) {
  const unique_buf menu_record(record::rctmp());
  // Each row holds the text shown and the action behind it: a kind, a closing bracket and a name.
  // The rows are stored as occurrences 1 to 6.
  const char* const entries[][2] = {
      {"Title", ""},
      {"First Screen", "SCREEN  ) ONE"},
      {"Statements", "REPORT  ) STATEMENTS"},
      {"Odd", "PROGRAM ) X"},
      {"Missing", "SCREEN  ) NOSUCH"},
      {"Tasks", "TASK    ) TWO"},
  };
  for (int n = 1; n <= 6; ++n) {
    field::fld_put(menu_record.get(), menu::entry_text_field, n, entries[n - 1][0]);
    field::fld_put(menu_record.get(), menu::entry_action_field, n, entries[n - 1][1]);
  }
  // The globals only borrow this record, so the pointer is cleared at the end of the test, before
  // the local that owns the record frees it.
  gbl().menu_record = menu_record.get();
  EXPECT_THAT(menu::menu_entries(),
              ElementsAre("Title", "First Screen", "Statements", "Odd", "Missing", "Tasks"));
  std::vector<std::string> notices;
  basecore::observe_notices([&](const std::string& notice) {
    if (notice.starts_with("run_report")) notices.push_back(notice);
  });
  open_gate();
  struct case_ {
    const char* text;
    bool found;
    int ended;
    std::vector<std::string> messages;
  };
  const case_ cases[] = {
      {"first screen", true, 1, {}},
      {"STATEMENTS",
       true,
       0,
       {"30 ?Can't find report STATEMENTS: no screen has that name, and OMBRIX_PROGRAM_DIR is not "
        "set"}},
      {"Odd", true, 0, {"30 ?Unknown menu action PROGRAM ) X"}},
      {"Missing", true, 0, {}},  // silent: no system library is open to end the search
      {"Nowhere", false, 0, {}},
      {"Tasks", true, 1, {}},  // the Task prompt with "TWO" typed: that screen runs
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.text);
    // The result tells whether an entry has this text, in any case of letters, and not whether its
    // action worked: "Odd" and "Missing" are found, "Nowhere" is not.
    EXPECT_EQ(menu::menu_choose(c.text), c.found);
    // Menu starts are not modal, so the workers have to be idle before the ended screens are
    // counted.
    ASSERT_TRUE(eventually(screen::workers_idle));
    EXPECT_EQ(screens_ended(), c.ended);
    EXPECT_EQ(shown(), c.messages);
  }
  basecore::observe_notices({});
  EXPECT_THAT(notices, ElementsAre("run_report(STATEMENTS)"));
  EXPECT_FALSE(has_flag(task, close_screen)) << "the Task prompt leaves the menu open";
  gbl().menu_record = nullptr;
}

// Work spaces for `next_active_pws`: made in order, so that `pws_list` holds the later ones first.
struct NextActive : task_test {
  PWS* make(PWS* parent, std::string_view name, bool window) {
    PWS* const pws = screen::CreatePWS(parent);
    std::snprintf(pws->screen_name, sizeof pws->screen_name, "%s", std::string(name).c_str());
    // The number goes up before use, so the first window is 9201 and no two work spaces share a
    // handle.
    if (window) pws->host_window = window_handle{++last_window};
    made.push_back(pws);
    return pws;
  }
  ~NextActive() override {
    // The handles stand for no real windows, so they are taken off the work spaces before the
    // fixture's own task is made current again.
    for (PWS* pws : made) pws->host_window = window_handle::none;
    gbl().default_pws = nullptr;
    screen::PutPWS(&task);
  }
  // The work space that got command 206.
  const PWS* activated() {
    // The log is read to its end, so the last activation counts, and null means that no window was
    // activated.
    const PWS* chosen = nullptr;
    for (const host::logged_call& call : host::take_log()) {
      if (call.call == "command" && call.value == host::activate_window) chosen = call.pws;
    }
    return chosen;
  }
  uint32_t last_window = 9200;
  std::vector<PWS*> made;
};

TEST_F(NextActive, ChoosesAChildASiblingAnAncestorOrTheDefault) {
  // The tree the cases walk: TOP holds MIDDLE and LONE; MIDDLE holds OLDER, the unnamed one and W;
  // W holds CHILD, which holds GRANDCHILD. DEFAULT and ROOT have no parent.
  PWS* const fallback = make(nullptr, "DEFAULT", true);
  gbl().default_pws = fallback;
  PWS* const top = make(nullptr, "TOP", true);
  PWS* const middle = make(top, "MIDDLE", false);
  PWS* const older = make(middle, "OLDER", true);
  PWS* const unnamed_older = make(middle, "", true);
  PWS* const w = make(middle, "W", false);
  PWS* const child = make(w, "CHILD", false);
  PWS* const grandchild = make(child, "GRANDCHILD", true);
  PWS* const lone = make(top, "LONE", false);
  PWS* const root = make(nullptr, "ROOT", false);
  host::take_log();
  struct case_ {
    PWS* from;
    std::function<void()> arrange;
    const PWS* chosen;
  };
  // The cases build on each other, because what one arranges stays for the next: first the
  // grandchild loses its window, then the unnamed sibling gets a name and is chosen, then it loses
  // its window and the choice falls to OLDER.
  const case_ cases[] = {
      {w, [] {}, grandchild},  // the child chain
      // The first later sibling with a window has no name: the default instead.
      {w, [&] { grandchild->host_window = window_handle::none; }, fallback},
      {w, [&] { unnamed_older->screen_name[0] = 'U'; }, unnamed_older},  // a later sibling
      {w, [&] { unnamed_older->host_window = window_handle::none; }, older},
      {lone, [] {}, top},       // an ancestor
      {root, [] {}, fallback},  // no parent
  };
  for (const case_& c : cases) {
    c.arrange();
    screen::next_active_pws(c.from);
    EXPECT_EQ(activated(), c.chosen) << c.from->screen_name;
  }
  EXPECT_FALSE(has_flag(*older, display_returned));
  screen::PutPWS(&task);
}

// Eight host threads start fifty screens each, one after the other, each modal under its own
// parent; every screen runs once, on a worker, as a child of the task that started it.
TEST_F(ScreenWorkers, EightHostThreadsStartFiftyScreensEach) {
  constexpr int threads = 8, starts = 50;
  open_gate();
  std::mutex seen_mutex;
  std::map<const PWS*, std::set<const PWS*>> runs_by_parent;
  keyentry::set_input_source([&](PWS& screen_task) -> std::optional<keyentry::input_event> {
    const std::scoped_lock guard(seen_mutex);
    // A set, so a screen that asks twice still counts once; fifty entries under a parent mean
    // fifty separate tasks.
    runs_by_parent[screen_task.pws_parent.load()].insert(&screen_task);
    return std::nullopt;
  });
  // Sized beforehand, so each thread writes only its own element and the vector needs no lock; the
  // elements are read after the threads have been joined.
  std::vector<const PWS*> parents(threads);
  std::vector<std::thread> hosts;
  for (int t = 0; t < threads; ++t) {
    hosts.emplace_back([&, t] {
      // Made on the new thread, so the starts below have this work space as their caller and the
      // screens become its children.
      PWS* const own = screen::CreatePWS(nullptr);
      own->dataset = 1;
      parents[t] = own;
      for (int n = 0; n < starts; ++n) {
        screen(start_flag::by_name | start_flag::modal, 1, 0, n % 2 ? "ONE" : "TWO");
      }
    });
  }
  for (std::thread& host : hosts) host.join();
  ASSERT_TRUE(eventually(screen::workers_idle));
  EXPECT_EQ(screens_ended(), threads * starts);
  for (const PWS* parent : parents) EXPECT_THAT(runs_by_parent[parent], SizeIs(starts));
  // Each start is modal, so a host thread has at most one screen running: eight threads never need
  // more than eight workers for their 400 screens.
  EXPECT_LE(gbl().worker_count, threads);
  EXPECT_EQ(gbl().idle_workers, gbl().worker_count);
}

}  // namespace

namespace {

using keyentry::input_event;
using keyentry::input_kind;

TEST_F(ScreenWorkers, TheTaskPromptStartsATypedScreenInAWorker) {
  std::deque<input_event> inputs = {{input_kind::text, 0, 0, "two"}, {input_kind::key, 13}};
  std::mutex inputs_mutex;
  keyentry::set_input_source([&](PWS& asking) -> std::optional<input_event> {
    const std::scoped_lock guard(inputs_mutex);
    // Only the task with the prompt gets the typed text and the Enter. The screen it starts asks
    // through the same source and must not take them.
    if (&asking != &task || inputs.empty()) return std::nullopt;
    input_event next = inputs.front();
    inputs.pop_front();
    return next;
  });
  // Read and thrown away, so that the comparison below sees only the calls of this prompt.
  screen::take_nested_screen_calls();
  EXPECT_EQ(screen::jmpscreen(0, 0, 0, 0), 1);
  ASSERT_TRUE(eventually(screen::workers_idle));
  // The typed name "two" has been turned into its number: the prompt starts screen 2 by number.
  EXPECT_THAT(screen::take_nested_screen_calls(),
              ElementsAre(screen::nested_screen_call{&task, 2, screen::nested_by_number}));
  std::vector<const PWS*> ended;
  for (const host::logged_call& call : host::take_log()) {
    if (call.call == "screen_ending") ended.push_back(call.pws);
  }
  ASSERT_THAT(ended, SizeIs(1));
  EXPECT_NE(ended[0], &task) << "the screen ran in a worker's task";
  EXPECT_EQ(gbl().worker_count, 1);
}

TEST_F(ScreenWorkers, LaunchStartsScreensAndHandsReportsOn) {
  open_gate();
  struct case_ {
    const char* name;
    int16_t kind, wait;
    int result;
    // -1 means that the count is not checked: without a wait the screen may or may not have ended
    // when the call returns.
    int ended_at_return;  // screens that had ended when the call returned
    int16_t report_running;
    std::vector<std::string> messages;
  };
  const case_ cases[] = {
      {"ONE", 0, 1, 0, 1, -1, {}},
      {"ONE", 0, 0, 0, -1, -1, {}},
      {"ONE", 1, 1, 1, 1, 0, {}},
      {"ONE", 1, 0, 1, -1, 1, {}},
      {"iat155",
       1,
       0,
       0,
       0,
       1,
       {"30 ?Can't find report iat155: no screen has that name, and OMBRIX_PROGRAM_DIR is not "
        "set"}},
      {"iat155",
       1,
       1,
       0,
       0,
       0,
       {"30 ?Can't find report iat155: no screen has that name, and OMBRIX_PROGRAM_DIR is not "
        "set"}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(join(c.name, " ", c.kind, " ", c.wait));
    // A value that `launch` does not set itself, so a -1 afterwards shows that kind 0 left the
    // field alone. Kind 1 leaves 0 when it waited and 1 when it did not.
    task.report_running = -1;
    EXPECT_EQ(screen::launch(c.name, c.kind, c.wait), c.result);
    if (c.ended_at_return >= 0) {
      EXPECT_EQ(screens_ended(), c.ended_at_return);
    }
    ASSERT_TRUE(eventually(screen::workers_idle));
    // Called only to empty the log, so that a screen which ended after the return is not counted
    // in the next case.
    screens_ended();
    EXPECT_EQ(task.report_running, c.report_running);
    if (c.kind != 0) {
      EXPECT_STREQ(task.entry_arg, c.name);
    }
    EXPECT_EQ(shown(), c.messages);
  }
}

TEST_F(ScreenWorkers, AReportThatIsAProgramRunsWithoutAShellAndIsWaitedFor) {
  const std::string programs = path_of("programs");
  std::filesystem::create_directories(programs);
  const std::string tool = programs + "/tool.sh";
  const std::string written = path_of("argv.txt");
  // The short sleep comes before the write, so a call that returned without waiting would find no
  // file.
  write_whole_file(tool, join("#!/bin/sh\nsleep 0.05\nprintf '%s|' \"$@\" > ", written, "\n"));
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  setenv("OMBRIX_PROGRAM_DIR", programs.c_str(), 1);
  task.report_running = 0;
  // The word ;id reaches the program as an ordinary argument; a shell would have taken the
  // semicolon as the end of the command.
  EXPECT_EQ(run::run_report("tool.sh one \"two words\" ;id"), 1);
  EXPECT_EQ(read_whole_file(written), "one|two words|;id|") << "written before the call returned";
  // Each refusal says why no program was started.
  write_whole_file(programs + "/plain.txt", "text\n");
  std::filesystem::create_directories(programs + "/folder");
  // Each command line fails for a different reason, and the message must give that one: a path or
  // a sign that does not belong in a file name, no name at all, no such file, a file without the
  // execute right, or a directory.
  const std::pair<const char*, std::string> refusals[] = {
      {"../tool.sh",
       "../tool.sh: no screen has that name, and ../tool.sh is not a plain file name"},
      {"/bin/sh -c id", "/bin/sh: no screen has that name, and /bin/sh is not a plain file name"},
      {"tool.sh;id",
       "tool.sh;id: no screen has that name, and tool.sh;id is not a plain file name"},
      {"", ": no report is named"},
      {"absent.sh", join("absent.sh: no screen has that name, and there is no absent.sh in ",
                         programs, " (OMBRIX_PROGRAM_DIR)")},
      {"plain.txt",
       join("plain.txt: no screen has that name, and ", programs, "/plain.txt is not executable")},
      {"folder", join("folder: no screen has that name, and ", programs, "/folder is not a file")},
  };
  for (const auto& [refused, why] : refusals) {
    EXPECT_EQ(run::run_report(refused), 0) << refused;
    EXPECT_THAT(shown(), ElementsAre("30 ?Can't find report " + why)) << refused;
  }
  unsetenv("OMBRIX_PROGRAM_DIR");
  EXPECT_EQ(run::run_report("tool.sh"), 0);
  EXPECT_THAT(shown(), ElementsAre("30 ?Can't find report tool.sh: no screen has that name, and "
                                   "OMBRIX_PROGRAM_DIR is not set"));
}

// The children of this process that have ended and not been reaped.
int zombie_children() {
  int zombies = 0;
  // Linux keeps one directory per process here. Entries that yield no text with a closing bracket
  // are no processes, or have just gone, and are skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string stat = read_whole_file(entry.path().string() + "/stat");
    // pid (comm) state ppid ...: the name may hold blanks, so read after its last ')'.
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(stat.substr(name_end + 1));
    char state = 0;
    int parent = 0;
    fields >> state >> parent;
    // State Z marks a process that has ended and whose parent has not yet collected its status;
    // the comparison adds 1 for each such child of this process.
    zombies += parent == getpid() && state == 'Z';
  }
  return zombies;
}

TEST_F(ScreenWorkers, AProgramThatRunsOnItsOwnIsReapedWhenItEnds) {
  const std::string programs = path_of("programs");
  std::filesystem::create_directories(programs);
  const std::string tool = programs + "/quick.sh";
  write_whole_file(tool, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  setenv("OMBRIX_PROGRAM_DIR", programs.c_str(), 1);
  // Zombies left by something else in this process are no concern of this test, so only an
  // increase counts.
  const int before = zombie_children();
  constexpr int started = 5;
  for (int i = 0; i < started; ++i) {
    task.report_running = 1;  // a report started from a running report is not waited for
    EXPECT_EQ(run::run_report("quick.sh"), 1);
  }
  unsetenv("OMBRIX_PROGRAM_DIR");
  // The programs end at once; none is left behind as a zombie.
  bool reaped = false;
  // Reaping happens some time after a program ends, so the count is polled every 10 ms, up to 1000
  // times, which allows about ten seconds.
  for (int waited = 0; waited < 1000 && !reaped; ++waited) {
    reaped = zombie_children() <= before;
    if (!reaped) os::sleep_ms(10);
  }
  EXPECT_TRUE(reaped) << zombie_children() - before << " ended programs are not reaped";
}

TEST_F(ScreenWorkers, ForceDisplayAsksTheHostForTheTasksWindow) {
  task.host_window = window_handle{9301};
  EXPECT_EQ(screen::force_display(&task), 1);
  std::vector<host::logged_call> commands;
  for (const host::logged_call& call : host::take_log()) {
    if (call.call == "command") commands.push_back(call);
  }
  // Compares the whole list, so a second command of any kind would fail the test as well.
  EXPECT_THAT(commands, ElementsAre(host::logged_call{"command", &task, host::force_display}));
  task.host_window = window_handle::none;
}

}  // namespace
