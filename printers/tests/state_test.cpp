/*
 * Checks the printer state kept for a task and the lock that lets one selection run at a time.
 * Tests fill the device list, select through the fixture or ptr_select, and read the result back
 * from the state. Threads play the part of other tasks, because the calls under test find their
 * task from the thread they run on. Each thread is joined inside its test, as it uses the test's
 * locals by reference or pointer.
 */
#include <atomic>
#include <thread>

#include "platform/error/messages.h"
#include "platform/spooler/printer_dc.h"
#include "printer_fixture.h"
#include "printers/select_lock.h"
#include "screen/task/work_space.h"

using namespace printers;
using list_field::attributes;
using list_field::description;
using list_field::device;
using list_field::listed_name;

namespace {

class PrinterState : public printer_test {};

TEST_F(PrinterState, IsMadeOnceWithNoDisplayPort) {
  printer_state* first = state_of(task);
  ASSERT_NE(first, nullptr);
  // The 7 marks this block: a second ini_G_printers that replaced or reset the state would lose
  // it.
  first->font_width = 7;
  ini_G_printers();
  EXPECT_EQ(state_of(task), first);
  EXPECT_EQ(first->font_width, 7);
  EXPECT_EQ(first->display_handle, os::no_handle);
  EXPECT_EQ(error::registered_version("PRINTERS"), "10.3(A)");
}

TEST_F(PrinterState, AChildSharesTheOpenPrinterAndNeverClosesIt) {
  set_list({{{listed_name, "PDF"},
             {device, "PDF"},
             {list_field::own_settings, "1"},
             {list_field::length, "1100"},
             {list_field::width, "850"}}});
  state().open_device = 1;
  ASSERT_EQ(select("", select_last_or_default).first, 1);
  const spooler::printer_handle open = state().printer_handle;
  ASSERT_NE(open, 0u);

  // release_printer_driver takes no task, so the child needs its own thread for the call to act on
  // its state and not on the parent's.
  std::thread([&] {
    PWS* child = screen::CreatePWS(&task);
    ASSERT_NE(child, nullptr);
    const printer_state& copy = *state_of(*child);
    EXPECT_EQ(copy.printer_handle, open);
    EXPECT_TRUE(copy.printer_borrowed);
    EXPECT_EQ(copy.printer_info_block, nullptr);
    EXPECT_EQ(copy.printer_info, nullptr);
    EXPECT_EQ(copy.page_lines, state().page_lines);
    EXPECT_EQ(copy.paper_length, 1100);
    release_printer_driver();
    EXPECT_EQ(state_of(*child)->printer_handle, 0u);
  }).join();
  // The spooler's name for the handle tells whether it is open: "PDF" while the parent holds it,
  // an empty name once closed.
  EXPECT_EQ(spooler::printer_name(open), "PDF") << "the child closed its parent's printer";
  // Copied first, because the release clears task.printer_dc and the page must still be looked up
  // afterwards.
  const dc_handle page = task.printer_dc;
  ASSERT_TRUE(spooler::page_of(page));
  release_printer_driver();
  EXPECT_EQ(spooler::printer_name(open), "");
  EXPECT_FALSE(spooler::page_of(page)) << "the page buffer was kept";
  EXPECT_EQ(task.printer_dc, dc_handle{});
}

TEST_F(PrinterState, EnterAndLeaveKeepTheTasksPrinter) {
  gbl().current_printer = 2;
  ptr_enter();
  EXPECT_EQ(state().task_printer, 2);
  // The 5 is written between enter and leave; afterwards the task must again see the 2 that
  // ptr_enter noted in task_printer.
  as_other_task([] { gbl().current_printer = 5; });
  ptr_leave();
  EXPECT_EQ(gbl().current_printer, 2);
}

TEST_F(PrinterState, ASecondSelectionOnTheSameTaskFailsAtOnceAndKeepsTheLock) {
  set_list({{{listed_name, "PDF"}, {device, "PDF"}}});
  const selection_lock outer(task, state());
  ASSERT_TRUE(outer.took());
  // Set by hand to imitate a selection under way. Waiting for it would never end, since its holder
  // is this same thread, so select has to give 0 at once.
  state().select_busy = 1;
  EXPECT_EQ(select("", select_last_or_default).first, 0);
  EXPECT_EQ(state().select_busy, 1) << "the running selection's guard is its own";
  EXPECT_TRUE(selection_lock_held_here());
  state().select_busy = 0;
}

TEST_F(PrinterState, TheLockNestsOnItsThreadAndLetsTheDirectoryIn) {
  // Optional, so that the lock can be let go in mid-test while another thread waits for it.
  std::optional<selection_lock> outer;
  outer.emplace(task, state());
  ASSERT_TRUE(outer->took());
  {
    const selection_lock nested(task, state());
    EXPECT_FALSE(nested.took());
  }
  EXPECT_TRUE(selection_lock_held_here()) << "a nested call released the lock";

  std::atomic<bool> other_entered{false};
  std::thread other([&] {
    PWS* pws = find_pws();
    const selection_lock waiting(*pws, *state_of(*pws));
    other_entered = true;
  });
  std::thread directory([&] {
    PWS* pws = find_pws();
    // The screen name sets this thread apart from the waiting one: its lock object returns without
    // taking the lock, and resets select_busy from 1 to 0.
    std::strcpy(pws->screen_name, "Directory");
    state_of(*pws)->select_busy = 1;
    const selection_lock served(*pws, *state_of(*pws));
    EXPECT_FALSE(served.took());
    EXPECT_EQ(state_of(*pws)->select_busy, 0);
  });
  // Joined while the lock is still held; if the directory had to wait like the other thread, this
  // would hang.
  directory.join();
  basecore::wait_ms(20);
  EXPECT_FALSE(other_entered) << "the directory's leaving released the holder's lock";
  EXPECT_TRUE(selection_lock_held_here());
  // Must come before other.join(), as that thread cannot finish until the lock is free.
  outer.reset();
  other.join();
  EXPECT_TRUE(other_entered);
}

TEST_F(PrinterState, TwoThreadsSelectInTurn) {
  set_list({{{listed_name, "PDF"}, {device, "PDF"}, {description, "Office"}},
            {{listed_name, "LASER"}, {device, "LASER"}, {description, "Back"}}});
  printers->add(office_laser());
  const auto run = [](const char* name, int rounds, std::atomic<int>* good) {
    for (int i = 0; i < rounds; ++i) {
      char spec[spec_capacity + 1] = {};
      std::strcpy(spec, name);
      PWS* pws = find_pws();
      state_of(*pws)->open_device = 1;
      // A round counts only if the selection succeeded and the state describes this thread's own
      // printer, so a mix-up between the threads brings the total below 2 x 5 = 10.
      if (ptr_select(spec, select_by_name, 0, 0) == 1 &&
          std::string_view(state_of(*pws)->description) == name) {
        ++*good;
      }
    }
    release_printer_driver();
  };
  std::atomic<int> good{0};
  std::thread a(run, "Office", 5, &good), b(run, "Back", 5, &good);
  a.join();
  b.join();
  EXPECT_EQ(good, 10);
}

}  // namespace
