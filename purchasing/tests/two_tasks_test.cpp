// "ZK" and "RECEIVER" in two tasks of one process at once: one leaves and starts again while the
// other reads its defaults and its vendor; each keeps its own block, settings and hand-over texts.
#include <latch>
#include <thread>

#include "common/gbl.h"
#include "platform/string/compare.h"
#include "purchasing/tests/purchase_fixture.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"

namespace {

using namespace purchasing;

// Runs the purchase program's start, vendor look-up, reset and leave on two threads at once,
// twenty rounds each, with both on one dataset. Each thread sets up the PWS that `find_pws` gives
// it, then checks its own block after every round, so a value from the other thread shows up as a
// mismatch. The vendors are chosen to end in different terms and payables. The main thread judges
// the results after both joins.
struct TwoTasks : purchase_test {};

// Filled by one thread alone and read by the main thread after the join, so it needs no lock.
struct seen {
  int mismatches = 0;
  std::string first_mismatch;
  std::string terms, payable, number, handed_back;
};

TEST_F(TwoTasks, OneLeavesWhileTheOtherReadsItsDefaults) {
  // Set before the threads exist, because `gbl()` is shared by both.
  gbl().today_date.store(text::text_to_date("02/10/2026"));
  const std::string screen =
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ZK.screen"));
  const char* const screens[2] = {"ZK", "RECEIVER"};
  const char* const vendors[2] = {"V100", "C100"};
  const char* const terms[2] = {"NET 30", "CASH"};
  const char* const payables[2] = {"2010", "1010"};
  std::latch start(2);
  seen results[2];
  const auto run = [&](int who) {
    PWS& own = *find_pws();
    screen_text::parsed_screen parsed = screen_text::parse(screen, "ZK.screen");
    own.screen_record = parsed.record.release();
    own.data_record = record::rctmp();
    std::snprintf(own.screen_name, sizeof own.screen_name, "%s", screens[who]);
    field::fld_put(own.screen_record, 1, 1, screens[who]);
    own.dataset = task.dataset;
    screen::nullscreenarrays(own.screen_record);
    // Counts every mismatch but keeps the text of the first, since later ones may just follow from
    // it.
    const auto miss = [&](std::string what) {
      if (results[who].mismatches++ == 0) results[who].first_mismatch = std::move(what);
    };
    // Neither thread begins its rounds until both have finished setting up, so that the rounds
    // overlap.
    start.arrive_and_wait();
    for (int round = 0; round < 20; ++round) {
      text::copy_text(own.handover_text, sizeof own.handover_text, screens[who]);
      purchasing::ini();
      work_block& mine = *block_of(own);
      if (text_at(mine, zk) != "5001") miss("ZK " + text_at(mine, zk));
      // `name` compares the current prompt with NM to decide that a vendor is being entered.
      own.cur_prompt = prompt_of(mine, nm);
      own.cur_line = 1;
      own.last_key = 13;
      own.exit_code = 0;
      text::copy_text(own.input_text, sizeof own.input_text, vendors[who]);
      purchasing::name();
      reset_purchase_screen(own, own.dataset);  // reads the defaults again
      purchasing::name();
      if (text_at(mine, tr) != terms[who]) miss("TR " + text_at(mine, tr));
      if (text_at(mine, tn) != payables[who]) miss("TN " + text_at(mine, tn));
      if (mine.scan_marker != '^') miss("marker");
      // One task leaves at every round; the other only at the end.
      if (who == 0 || round == 19) purchasing::quit();
    }
    // Both tasks have quit by now, and the texts must still be readable in the block, so they are
    // copied before the document is freed.
    work_block& mine = *block_of(own);
    results[who].terms = text_at(mine, tr);
    results[who].payable = text_at(mine, tn);
    results[who].number = text_at(mine, zk);
    sales::free_document(mine.document);
    basecore::buf_free(std::exchange(own.screen_record, nullptr));
    basecore::buf_free(std::exchange(own.data_record, nullptr));
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  for (int who = 0; who < 2; ++who) {
    SCOPED_TRACE(who);
    EXPECT_EQ(results[who].mismatches, 0) << results[who].first_mismatch;
    EXPECT_EQ(results[who].terms, terms[who]);
    EXPECT_EQ(results[who].payable, payables[who]);
    EXPECT_EQ(results[who].number, "5001");
  }
  EXPECT_EQ(sales::defaults_references(db), 0);  // both gave theirs back
  for (const error::message& each : error::take_transcript()) {
    if (each.kind != error::message_kind::box) ADD_FAILURE() << each.text;  // not the name boxes
  }
}

}  // namespace
