// The invoice and point-of-sale screens in two tasks at once: each task keeps its own block, its
// own screen kind and its own reference of the shared defaults.
#include <latch>
#include <thread>

#include "invoicing/tests/invoice_fixture.h"
#include "sales/defaults_cache.h"

namespace {

using namespace invoicing;

struct TwoTasks : invoice_test {};

// Each thread builds its own screen and data records, while the dataset, and with it the cached
// defaults, is shared. Results go into arrays indexed by thread and are checked only after both
// joins.
TEST_F(TwoTasks, ZbAndPosRunSideBySide) {
  const std::string texts[2] = {screen_file("ZB"), screen_file("POS")};
  std::latch start(2);
  std::string numbers[2];
  // 9 is neither screen kind, so a value that was never set can't pass.
  uint16_t pos_modes[2] = {9, 9};
  int references_seen[2] = {0, 0};
  const auto run = [&](int who) {
    // find_pws is called on the new thread, so it gives that thread's task and not the fixture's.
    PWS& own = *find_pws();
    screen_text::parsed_screen parsed = screen_text::parse(texts[who], "two.screen");
    own.screen_record = parsed.record.release();
    own.data_record = record::rctmp();
    std::snprintf(own.screen_name, sizeof own.screen_name, "%s", who == 0 ? "ZB" : "POS");
    own.dataset = task.dataset;
    screen::nullscreenarrays(own.screen_record);
    // Both threads wait here, so that their rounds run against each other.
    start.arrive_and_wait();
    for (int round = 0; round < 20; ++round) {
      invoicing::ini();
      invoicing::clear();
      invoicing::update_zb_no();
    }
    // The block is read before quit(), which ends this task's use of it.
    work_block* const mine = block_of(own);
    pos_modes[who] = mine->pos_mode;
    numbers[who] = slot_text(*mine, zb);
    references_seen[who] = sales::defaults_references(own.dataset);
    invoicing::quit();
    basecore::buf_free(std::exchange(own.screen_record, nullptr));
    basecore::buf_free(std::exchange(own.data_record, nullptr));
  };
  std::thread zb_task(run, 0), pos_task(run, 1);
  zb_task.join();
  pos_task.join();
  EXPECT_EQ(pos_modes[0], 0);
  EXPECT_EQ(pos_modes[1], 1);
  EXPECT_EQ(numbers[0], "1004");
  EXPECT_EQ(numbers[1], "1004");
  // The other task may or may not hold its reference at that moment, so only the task's own one is
  // certain.
  EXPECT_GE(references_seen[0], 1);
  EXPECT_GE(references_seen[1], 1);
  EXPECT_EQ(sales::defaults_references(db), 0);  // both gave theirs back
}

}  // namespace
