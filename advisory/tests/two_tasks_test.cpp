// The recommendation screen in two tasks of one process at once, each on its own crop: each keeps
// its own block, its header and the names it shows.
#include <latch>
#include <thread>

#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "platform/string/compare.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"

namespace {

using namespace advisory;

struct TwoTasks : advice_test {};

// What one task saw. Each thread writes only its own element, and the test reads both after the
// joins, so no lock is needed.
struct seen {
  std::string crop, location, band, supplier_name, number;
  int mismatches = 0;
};

TEST_F(TwoTasks, EachKeepsItsOwnHeader) {
  const std::string screen =
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ADVICE.screen"));
  const char* const crops[2] = {"MILLER-N80-CORN", "MILLER-HOME-SOY"};
  const char* const locations[2] = {"North 80, Sec 12 Elm Twp, west half", "Home Place"};
  const char* const owners[2] = {"Hansen Grain", "Miller Family Farms"};
  // Holds both threads until each has its screen ready, so that their rounds overlap.
  std::latch start(2);
  seen results[2];
  const auto run = [&](int who) {
    // Looked up inside the thread, so that each run gets its own work space; the fixture's `task`
    // is only read, for the dataset.
    PWS& own = *find_pws();
    screen_text::parsed_screen parsed = screen_text::parse(screen, "ADVICE.screen");
    // The parsed screen gives up its record here, and the work space holds it until the free at
    // the end of the run.
    own.screen_record = parsed.record.release();
    own.data_record = record::rctmp();
    std::snprintf(own.screen_name, sizeof own.screen_name, "ADVICE");
    own.dataset = task.dataset;
    screen::nullscreenarrays(own.screen_record);
    start.arrive_and_wait();
    // Repeated so that the two tasks have many chances to meet; `ini` reuses the same block each
    // round.
    for (int round = 0; round < 20; ++round) {
      advisory::ini();
      work_block& mine = *block_of(own);
      own.cur_prompt = prompt_of(mine, cr);
      own.cur_line = 1;
      own.last_key = 13;
      own.exit_code = 0;
      text::copy_text(own.input_text, sizeof own.input_text, crops[who]);
      advisory::crop();
      if (text_at(mine, lo) != locations[who]) ++results[who].mismatches;
      // The prompt one after the names line is the land owner, the name in which the two crops
      // differ.
      if (field::fld_text(0, prompt_of(mine, names) + 1, 1) != owners[who])
        ++results[who].mismatches;
      if (text_at(mine, cr) != crops[who]) ++results[who].mismatches;
      // The other's pick list, message or look-up never shows here.
      if (!text_at(mine, mode_label).starts_with("Add:")) ++results[who].mismatches;
    }
    // The texts are copied out before `quit` and the frees take away the records they come from.
    work_block& mine = *block_of(own);
    results[who].crop = text_at(mine, cr);
    results[who].location = text_at(mine, lo);
    results[who].band = text_at(mine, names);
    results[who].number = text_at(mine, in);
    advisory::quit();
    // `exchange` leaves null behind, so that no later clean-up frees the same buffer again.
    basecore::buf_free(std::exchange(mine.container_text, nullptr));
    basecore::buf_free(std::exchange(own.screen_record, nullptr));
    basecore::buf_free(std::exchange(own.data_record, nullptr));
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  for (int who = 0; who < 2; ++who) {
    SCOPED_TRACE(who);
    EXPECT_EQ(results[who].mismatches, 0);
    EXPECT_EQ(results[who].crop, crops[who]);
    EXPECT_EQ(results[who].location, locations[who]);
    EXPECT_EQ(results[who].number, "1002");
    // Both crops have the same grower, so the band begins alike in both tasks; it is the owners
    // and locations that tell them apart.
    EXPECT_TRUE(results[who].band.starts_with("{{x5,l105}}Miller Family Farms{{x120,l105}}"));
  }
  // Each `ini` and `quit` must balance, or a reference would stay counted after both threads have
  // ended.
  EXPECT_EQ(sales::defaults_references(db), 0);  // both gave theirs back
}

}  // namespace
