/*
 * Exercises the work spaces (PWS) that threads receive through find_pws() and CreatePWS(), the
 * thread table that maps threads to them, and the cleanup passes that free them. Most tests make
 * work spaces on another thread with abandoned(), set up some state, run passes() and then look at
 * gbl().pws_list, the host's log or the messages shown. The list, the table and the host's stamp
 * are global, so the fixture first runs enough passes to clear what earlier tests left. A work
 * space is freed only after several passes, which is why the number of passes matters in nearly
 * every test.
 */
#include <latch>

#include "platform/error/messages.h"
#include "platform/host/host.h"
#include "platform/spooler/spooler.h"
#include "printers/printer_state.h"
#include "record/locks.h"
#include "tests/support/fixtures.h"

namespace {

using namespace screen;

// Compares addresses only and never reads through `wanted`, so it may be asked about a work space
// that has already been freed.
bool is_listed(const PWS* wanted) {
  const PWS* pws = gbl().pws_list;
  while (pws && pws != wanted) pws = pws->pws_next;
  return pws != nullptr;
}

// The tests take the position returned for id 0 as the number of entries in use: it grows by one
// when a new thread is entered.
size_t threads_in_table() { return gbl().threads.position_of(0); }

struct WorkSpaces : database_test {
  WorkSpaces() {
    passes(10);  // whatever other tests left
    // Taking the log here empties it, so that later checks see only the releases of the test
    // itself.
    host::take_log();
  }

  // The stamp moves by three before each call so that every call counts as a pass; calls at an
  // unchanged stamp would not. PutPWS at the end makes the fixture's task this thread's work space
  // again for the code that follows.
  void passes(int count) {
    for (int i = 0; i < count; ++i) {
      host::advance_stamp(3);
      CleanupPWS();
    }
    PutPWS(&task);
  }

  // The work space of a thread that has ended.
  static PWS* abandoned(PWS* parent = nullptr) {
    PWS* pws = nullptr;
    // Without a parent, find_pws() on the new thread makes a root; with one, CreatePWS makes a
    // child. The work space outlives its thread until the passes free it.
    as_other_task([&] { pws = parent ? CreatePWS(parent) : find_pws(); });
    return pws;
  }

  static std::vector<size_t> blocks_of(const PWS* pws) {
    std::vector<size_t> positions;
    for (size_t i = 0; i < lib_slot::count; ++i) {
      if (pws->lib_slots[i]) positions.push_back(i);
    }
    return positions;
  }
};

TEST_F(WorkSpaces, ANewThreadGetsARootWithEveryLibraryBlock) {
  gbl().colour_tables[2][0] = 0x123456;
  const PWS* root = abandoned();
  EXPECT_EQ(gbl().pws_list, root);
  EXPECT_EQ(root->pws_parent, nullptr);
  EXPECT_EQ(root->style_value[0], 0x123456u);
  // 56: the visited drill-down links, which only a root makes.
  EXPECT_THAT(blocks_of(root), ElementsAre(0, 8, 13, 15, 16, 17, 32, 37, 48, 53, 56));
  for (const char* tag : {"GET", "PRINTERS", "RECORD"}) {
    EXPECT_EQ(error::registered_version(tag), "10.3(A)");
  }
  gbl().install_options2.set(0x80);
  EXPECT_THAT(blocks_of(abandoned()), AllOf(SizeIs(12), Contains(58), Contains(56)));
  // A child gains block 58 through the option but lacks the root's block 56, so 11 + 1 - 1 leaves
  // 11 blocks.
  EXPECT_THAT(blocks_of(abandoned(&task)), AllOf(SizeIs(11), Contains(58), Not(Contains(56))));
  gbl().install_options2.clear(0x80);
}

TEST_F(WorkSpaces, TheLibrariesAreInitialisedInTheirFixedOrder) {
  // With the object table exhausted, the printer library shows a message in mid-pass.
  std::vector<unique_buf> all;
  while (buf_block* block = basecore::buf_alloc(1)) all.emplace_back(block);
  std::vector<size_t> made_by_then;
  // The observer runs while the new work space is still being built, and find_pws() already
  // returns it there, so the blocks seen are those made up to that moment.
  error::observe_messages([&](const error::message&) { made_by_then = blocks_of(find_pws()); });
  gbl().spec_record_at_start = 1;
  abandoned();
  gbl().spec_record_at_start = 0;
  // The observer refers to a local vector, so it must be removed before the test returns.
  error::observe_messages({});
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_THAT(made_by_then, ElementsAre(0, 13, 16, 17, 32));
}

TEST_F(WorkSpaces, AChildGetsCopiesOfItsParentsBlocks) {
  spooler::printer_handle printer = 0;
  ASSERT_TRUE(spooler::OpenPrinterA("PDF", &printer, nullptr));
  const unique_buf info(basecore::buf_alloc(8));
  printers::printer_state& parent = *printers::state_of(task);
  parent.printer_info_block = info.get();
  parent.font_width = 7;
  parent.font_weight = 5;
  parent.printer_handle = printer;
  parent.printer_info = info->data;
  task.lib_slots[lib_slot::sales_invoices] = task.private_heap->allocate(8);
  task.dataset = 22;

  PWS* const child = abandoned(&task);
  EXPECT_EQ(child->pws_parent, &task);
  EXPECT_EQ(task.pws_child, child);
  EXPECT_EQ(child->dataset, 22);
  // A block the parent allocated for sales invoices is not handed on; the printer state below is
  // copied into a block of the child's own.
  EXPECT_EQ(child->lib_slots[lib_slot::sales_invoices], nullptr);
  const printers::printer_state* copy = printers::state_of(*child);
  EXPECT_NE(copy, printers::state_of(task));
  EXPECT_EQ(copy->font_width, 7);
  // Plain values are copied, but the pointers into the parent's buffer are cleared, since `info`
  // in this test owns that buffer.
  EXPECT_EQ(copy->printer_info_block, nullptr);
  EXPECT_EQ(copy->printer_info, nullptr);

  task.dataset = 23;
  // Whether the dataset is inherited depends on its value: 22 was passed on, while 23 leaves the
  // new child with 0.
  EXPECT_EQ(abandoned(&task)->dataset, 0);
  passes(6);
  EXPECT_FALSE(is_listed(child));
  EXPECT_EQ(spooler::printer_name(printer), "PDF") << "the child closed its parent's printer";
  EXPECT_TRUE(spooler::ClosePrinter(printer));
  printers::state_of(task)->printer_handle = 0;
}

TEST_F(WorkSpaces, AThreadKeepsOneEntry) {
  const size_t before = threads_in_table();
  PWS* const other = abandoned();
  EXPECT_EQ(gbl().threads.thread_pws[before], other);
  EXPECT_EQ(gbl().threads.thread_ids[before + 1], static_cast<uint32_t>(-1));
  // Replaces this thread's own entry in place, which is why the count at the end is only one
  // higher, for the ended thread.
  PutPWS(other);
  // Null and -1 both clear the trace cell but leave the table entry, from which find_pws() then
  // fills the cell again.
  for (PWS* none : {static_cast<PWS*>(nullptr), reinterpret_cast<PWS*>(-1)}) {
    PutPWS(none);
    EXPECT_EQ(basecore::own_trace_cell().pws, nullptr);
    EXPECT_EQ(find_pws(), other);
    EXPECT_EQ(basecore::own_trace_cell().pws, other);
  }
  EXPECT_EQ(threads_in_table(), before + 1);
}

TEST_F(WorkSpaces, AFullTableIsReportedOnceAndCallsFail) {
  PWS* const shared = abandoned();
  while (threads_in_table() < 499) as_other_task([&] { PutPWS(shared); });
  // Filling the table up to 499 entries is silent; the last position, 499, is kept for the -1 that
  // ends the table.
  EXPECT_THAT(shown(), IsEmpty());
  as_other_task([&] {
    EXPECT_EQ(find_pws(), nullptr);
    EXPECT_EQ(record::rcalc(db, 5), nullptr);
    EXPECT_EQ(record::rcdlok(db, 4096), 0);
  });
  // Three calls failed on that thread, yet the message came once.
  EXPECT_THAT(shown(), ElementsAre("4 PWS thread array full"));
  EXPECT_EQ(gbl().pws_list, shared);
  EXPECT_EQ(gbl().threads.thread_ids[499], static_cast<uint32_t>(-1));
  // The passes also clear the entries of ended threads, so a new thread finds room again.
  passes(5);
  EXPECT_NE(abandoned(), nullptr);
}

TEST_F(WorkSpaces, TheFifthPassFreesWhatNobodyUses) {
  buf_block* left_behind = nullptr;
  PWS* first = nullptr;
  as_other_task([&] {
    first = find_pws();
    left_behind = record::rctmp();
    record::rcdlok(db, 5000);
  });
  PWS* const second = abandoned();
  task.related_pws = gbl().default_pws = first;

  passes(4);
  EXPECT_THAT(host::take_log(), IsEmpty());
  EXPECT_TRUE(record::TestLock(db, 5000, 0));
  passes(1);
  // The newer work space goes first, because new ones are put at the head of the list.
  EXPECT_THAT(host::take_log(), ElementsAre(host::logged_call{"release_pws", second, 0},
                                            host::logged_call{"release_pws", first, 1}));
  EXPECT_FALSE(is_listed(first) || is_listed(second));
  EXPECT_EQ(task.related_pws, nullptr);
  EXPECT_EQ(gbl().default_pws, nullptr);
  EXPECT_FALSE(basecore::buf_valid(left_behind));
  EXPECT_FALSE(record::TestLock(db, 5000, 0));
}

TEST_F(WorkSpaces, WhatIsInUseIsKeptWithoutShieldingTheOthers) {
  PWS *unused = abandoned(), *used = abandoned(), *windowed = abandoned(), *pinned = abandoned();
  PWS *child = abandoned(&task), *unfinished = abandoned();
  use_pws(used);
  windowed->host_window = window_handle{1};
  gbl().pinned_pws = pinned;
  unfinished->state = pws_state::building;

  gbl().run_state = run_state_db_lost;
  passes(8);
  // With the database lost nothing is freed, but the passes still count down: a single pass in the
  // running state is then enough.
  EXPECT_TRUE(is_listed(unused));
  gbl().run_state = run_state_running;
  passes(1);
  EXPECT_FALSE(is_listed(unused));
  for (const PWS* kept : {used, windowed, pinned, child, unfinished}) EXPECT_TRUE(is_listed(kept));

  release_pws(used);
  windowed->host_window = window_handle::none;
  gbl().pinned_pws = nullptr;
  unfinished->state = pws_state::live;
  passes(5);
  // The child is not asked about, as nothing here has undone what kept it.
  for (const PWS* freed : {used, windowed, pinned, unfinished}) EXPECT_FALSE(is_listed(freed));
}

TEST_F(WorkSpaces, TheRootOfARunningThreadKeepsItsLocks) {
  std::latch locked(1), checked(1);
  const std::jthread thread([&] {
    record::rcdlok(db, 5000);
    locked.count_down();
    checked.wait();
  });
  locked.wait();
  passes(8);
  EXPECT_TRUE(record::TestLock(db, 5000, 0));
  // The thread waits for this, and the jthread joins on leaving the test. A fatal assertion before
  // this line would return early and leave the join waiting for ever.
  checked.count_down();
}

TEST_F(WorkSpaces, PassesFollowTheHostsStamp) {
  const PWS* const watched = abandoned();
  host::advance_stamp(2);
  CleanupPWS();
  EXPECT_EQ(watched->grace_count, 4);
  host::advance_stamp(58);
  abandoned();
  // The count is still 4 when the stamp has moved 2 + 58 = 60. One more makes 61, and the next new
  // thread brings it to 3, so a thread's arrival can run a pass without a call to CleanupPWS.
  EXPECT_EQ(watched->grace_count, 4);
  host::advance_stamp(1);
  abandoned();
  EXPECT_EQ(watched->grace_count, 3);
}

TEST_F(WorkSpaces, TooManyAreReportedOnce) {
  for (int i = 0; i < 101; ++i) abandoned();
  passes(5);
  EXPECT_THAT(shown(), ElementsAre("800004 More than 100 active PWS structs. Exit Vexil now."));
}

TEST_F(WorkSpaces, ThreadsFindTheirOwnWhileEntriesMove) {
  constexpr int count = 4;
  // Counts of 0 to 39 spread the releases over the passes, so entries keep moving in the table
  // while the four threads look up theirs.
  for (int i = 0; i < 40; ++i) abandoned()->grace_count = i;  // one goes with each pass
  std::latch ready(count);
  std::atomic<bool> done = false;
  // Declared after the latch and the flag, so the threads are joined before either is destroyed.
  std::vector<std::jthread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&] {
      PWS* const own = find_pws();
      use_pws(own);
      ready.count_down();
      while (!done && find_pws() == own) basecore::buf_free(basecore::buf_alloc(8));
      EXPECT_TRUE(done) << "a thread was given another's work space";
      release_pws(own);
    });
  }
  ready.wait();
  passes(45);
  done = true;
}

TEST_F(WorkSpaces, TheDeviceContextLockTellsWhoMustRelease) {
  using enum dc_lock_result;
  EXPECT_EQ(lock_DC(&task), taken);
  EXPECT_EQ(lock_DC(&task), already_own);
  as_other_task([&] {
    EXPECT_EQ(lock_DC(&task), busy);
    gbl().run_state = run_state_shutdown;
    EXPECT_EQ(lock_DC(&task), bypassed);
    // A caller told `bypassed` does not hold the lock, so its release must leave the owner's hold
    // alone, as the next check shows.
    unlock_DC(&task);
  });
  EXPECT_EQ(lock_DC(&task), already_own);
  unlock_DC(&task);
  as_other_task([&] { EXPECT_EQ(lock_DC(&task), taken); });
}

}  // namespace
