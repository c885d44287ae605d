/*
 * Runs the statement engine the ways its callers reach it: through the call table that module
 * "statex1" gives out, with the task's device context lock held, and from two threads at once. A
 * run gets only a database and a form and fills a statement block's line table, which the tests
 * read as text or as account numbers. Fetching past the last line releases the statement, so the
 * table has to be read before that.
 */
#include <barrier>
#include <thread>

#include "common/find_pws.h"
#include "common/statement_calls.h"
#include "platform/basecore/dispatcher.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"
#include "platform/os/thread.h"
#include "platform/statex2/statex2.h"
#include "screen/task/work_space.h"
#include "statements/tests/chart.h"

namespace {

// The cast of the lookup's result is unchecked, so a caller has to test for null and compare the
// version before it uses an entry.
const statement_calls* engine() {
  return static_cast<const statement_calls*>(
      basecore::module_table("statex1", statement_calls_symbol));
}

class Exports : public statement_test {
 protected:
  Exports() { add_chart(small_chart()); }
};

TEST_F(Exports, TheLibraryGivesItsCallsAndItsVersion) {
  const statement_calls* const calls = engine();
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls->version, statement_calls_version);
  EXPECT_EQ(basecore::call_export("statex1", "version_info"), basecore::call_ran);
  char flags_text[] = "B LEVEL 2 T";
  set_detail_level("2");
  EXPECT_EQ(calls->line_flag(flags_text), (1u << 11) | (1u << 29));
  calls->fin_1(static_cast<int16_t>(db), make_form({{19, {"4010", "5010"}}}).get());
  EXPECT_EQ(error::registered_version("STATEX1"), "10.1(C)");
  EXPECT_EQ(lines(), (texts{"1/0/65/1/4010", "2/0/1/1/5010", "end"}));
  EXPECT_EQ(calls->get_units(1, nullptr), 0);
  // Two lines come out, then the 0 that releases the statement, once.
  const uint32_t ended = statex2::statements_ended();
  buf_block* record = nullptr;
  const auto next = [&] {
    return calls->get_famt(static_cast<int16_t>(db), nullptr, &record, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  };
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(next(), 0);
  // A fetch after the release still answers 0 and must not end the statement a second time, which
  // the count below shows.
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(statex2::statements_ended(), ended + 1);
  EXPECT_EQ(block.line_table, nullptr);
  EXPECT_EQ(block.last_line, statements::no_entry);
}

TEST_F(Exports, ARunGivesUpTheDeviceContextLockAndTakesItBack) {
  ASSERT_EQ(screen::lock_DC(&task), screen::dc_lock_result::taken);
  set_detail_level("");
  // During the run another thread of the task paints: it takes the lock and keeps it a while,
  // and the run's end waits until it is given back.
  std::thread painter;
  std::atomic<bool> held_by_painter{false}, given_back{false};
  // Called from inside the run: the first status starts the painter, and later ones return at once
  // because the thread is joinable.
  batchwork::observe_status([&](std::string_view) {
    if (painter.joinable()) return;
    painter = std::thread([&] {
      if (screen::lock_DC(&task) != screen::dc_lock_result::taken) return;
      held_by_painter = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      // Set before the unlock, so that a run which has the lock back finds it already true.
      given_back = true;
      screen::unlock_DC(&task);
    });
    while (!held_by_painter && painter.joinable()) std::this_thread::yield();
  });
  statements::fin_1(static_cast<int16_t>(db), make_form({{19, {"4010", "5010"}}}).get());
  // The observer refers to locals of this test, so it is taken out before they go.
  batchwork::observe_status(nullptr);
  EXPECT_TRUE(given_back);
  EXPECT_EQ(task.dc_lock_owner, os::thread_id());
  painter.join();
  EXPECT_TRUE(held_by_painter);
  screen::unlock_DC(&task);
  EXPECT_EQ(lines(), (texts{"1/0/65/1/4010", "2/0/1/1/5010", "end"}));
}

TEST_F(Exports, TwoTasksRunTwoFormsAtOnce) {
  std::barrier both(2);
  texts seen[2];
  const auto run_form = [&](int which, const std::map<int, texts>& fields) {
    // fin_1 is not handed a block: each thread puts a fresh one in the statements slot of the PWS
    // it finds, and its runs fill that one.
    PWS& other = *find_pws();
    other.dataset = static_cast<uint16_t>(db);
    void*& slot = other.lib_slots[lib_slot::statements];
    slot = other.private_heap->allocate(sizeof(statements::statement_block));
    auto& own = *new (slot) statements::statement_block{};
    const unique_buf form = make_form(fields);
    both.arrive_and_wait();
    for (int round = 0; round < 20; ++round)
      statements::fin_1(static_cast<int16_t>(db), form.get());
    // line_count includes the terminator, which reads as "-", so "4*" ends in two of them: its
    // subtotal and the terminator.
    for (uint32_t i = 0; i < statements::line_count(own); ++i) {
      seen[which].push_back(number_of(own.line_table[i].account));
    }
    statements::release_run(own);
  };
  std::thread first(run_form, 0, std::map<int, texts>{{19, {"4*"}}});
  std::thread second(run_form, 1, std::map<int, texts>{{19, {"1010", "2010", "3000"}}});
  first.join();
  second.join();
  EXPECT_EQ(seen[0], (texts{"4000", "4010", "4900", "49991", "-", "-"}));
  EXPECT_EQ(seen[1], (texts{"1010", "2010", "3000", "-"}));
}

}  // namespace
