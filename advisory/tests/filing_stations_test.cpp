// Filings that meet: two tasks of one process and two stations each file 100 recommendations onto
// one crop, proposing the same numbers. Each number is filed once, the crop lists every filing
// once and newest first, and the counter ends one past the highest number.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <latch>
#include <set>
#include <sstream>
#include <thread>

#include "advisory/filing.h"
#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace advisory;
namespace rr = recommendation_records;

constexpr int filings_each = 100;
constexpr char crop_id[] = "MILLER-N80-CORN";
// A station's task: "COMPANY BARRIER WHO COUNT END", BARRIER "-" for none, END "kill" to die as
// soon as the filings are made.
constexpr char station_variable[] = "OMBRIX_ADVICE_STATION";

using filing = timed_filing;

// Files `count` recommendations on the calling thread's own task, each with the number that the
// screen proposes; a number refused as used is tried again with the counter's next.
std::vector<filing> file_many(const std::string& screen, int db, int who, int count) {
  PWS& own = *find_pws();
  screen_text::parsed_screen parsed = screen_text::parse(screen, "ADVICE.screen");
  own.screen_record = parsed.record.release();
  own.data_record = record::rctmp();
  std::snprintf(own.screen_name, sizeof own.screen_name, "ADVICE");
  own.dataset = static_cast<uint16_t>(db);
  screen::nullscreenarrays(own.screen_record);
  advisory::ini();
  work_block& mine = *block_of(own);
  const uint16_t first_day = text::text_to_date("01/01/2026");
  std::vector<filing> filed;
  for (int i = 0; i < count; ++i) {
    own.cur_prompt = prompt_of(mine, cr);
    own.cur_line = 1;
    own.last_key = 13;
    own.exit_code = 0;
    text::copy_text(own.input_text, sizeof own.input_text, crop_id);
    field::fld_put(0, prompt_of(mine, cr), 1, crop_id);
    gbl().lookup_result.store(1);
    advisory::crop();
    // Dates that interleave the two runs' filings, some of them equal.
    put_text(mine, ad, text::date_to_digits8(first_day + (i * 7 + who * 3) % 200));
    filing one;
    one.began_us = monotonic_us();
    for (int tries = 0; tries < 1000; ++tries) {
      one.number = text::text_trim(text_at(mine, in));
      advisory::file();
      if (text_at(mine, mode_label) == "Add:") break;
      put_text(mine, in, docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, ""));
    }
    one.ended_us = monotonic_us();
    filed.push_back(one);
  }
  advisory::quit();
  basecore::buf_free(std::exchange(mine.container_text, nullptr));
  basecore::buf_free(std::exchange(own.screen_record, nullptr));
  basecore::buf_free(std::exchange(own.data_record, nullptr));
  return filed;
}

std::string screen_text_of_advice() {
  return read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ADVICE.screen"));
}

struct FilingStations : advice_test {
  void SetUp() override { settings("", "RIGHT 4,0 = 17\n"); }

  std::vector<dma> crop_list() const {
    const unique_buf crop(record::rcred(db, find("CROP", crop_id)));
    std::vector<dma> list;
    for (int at = 1; at <= field::fld_count_num(crop.get(), rr::crop::recommendations); ++at) {
      list.push_back(field::fld_num(crop.get(), rr::crop::recommendations, at));
    }
    return list;
  }
  // What every filing run must leave: the numbers each filed once, all on the crop once and in
  // date order, the counter one past the highest, the database sound.
  void expect_sound(const std::vector<filing>& all) {
    std::set<std::string> numbers;
    std::string highest;
    for (const filing& each : all) {
      EXPECT_TRUE(numbers.insert(each.number).second) << each.number << " filed twice";
      if (highest.empty() || text::text_compare(each.number, highest) > 0) highest = each.number;
    }
    EXPECT_EQ(numbers.size(), all.size());
    const int file = record::dadfil(db, "advisory");
    std::set<dma> addresses;
    for (const std::string& number : numbers) {
      const dma at = find("ADVISORY", number);
      EXPECT_NE(at, 0) << number;
      addresses.insert(at);
    }
    addresses.insert(find("ADVISORY", "1001"));  // the demo's own
    const std::vector<dma> list = crop_list();
    EXPECT_EQ(list.size(), addresses.size());
    EXPECT_EQ(std::set<dma>(list.begin(), list.end()), addresses);
    uint16_t previous = 0xFFFF;
    for (const dma entry : list) {
      const unique_buf recommendation(record::rcredf(db, entry, file));
      ASSERT_TRUE(recommendation);
      const uint16_t date = list_date_of(recommendation.get());
      EXPECT_LE(date, previous);
      previous = date;
    }
    std::string after = highest;
    ASSERT_TRUE(acctutil::next_number(after));
    EXPECT_EQ(docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, ""), after);
    EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  }
};

// Whether a filing of one run began while one of the other's was under way: one of the two
// then waited for the other's turn.
TEST_F(FilingStations, TwoTasksOfOneProcess) {
  const std::string screen = screen_text_of_advice();
  std::latch start(2);
  std::vector<filing> runs[2];
  const auto run = [&](int who) {
    start.arrive_and_wait();
    runs[who] = file_many(screen, db, who, filings_each);
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  for (const error::message& each : error::take_transcript()) {
    EXPECT_EQ(each.text, "?Recommendation number has been used");
  }
  EXPECT_TRUE(filings_met(runs[0], runs[1]));
  std::vector<filing> all = runs[0];
  all.insert(all.end(), runs[1].begin(), runs[1].end());
  EXPECT_EQ(all.size(), 2u * filings_each);
  expect_sound(all);
}

// One station of the test below, run as a program of its own.
TEST_F(FilingStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of TwoStations";
  std::istringstream words(given);
  std::string shared, barrier, end;
  int who = 0, count = 0;
  words >> shared >> barrier >> who >> count >> end;
  ASSERT_TRUE(screen::open_company(shared));
  const int shared_db = dbselect::current_database();
  if (barrier != "-") {
    ASSERT_TRUE(wait_for_release(barrier));
  }
  for (const filing& each : file_many(screen_text_of_advice(), shared_db, who, count)) {
    report_filing(each);
  }
  std::fflush(stdout);
  if (end == "kill") ::raise(SIGKILL);
  error::take_transcript();
}

TEST_F(FilingStations, TwoStations) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  station_barrier barrier(path_of("barrier"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int who = 0; who < 2; ++who) {
    setenv(station_variable,
           join(company, " ", barrier.path(), " ", std::to_string(who), " ",
                std::to_string(filings_each), " end")
               .c_str(),
           1);
    stations.push_back(std::make_unique<child_process>(
        std::vector<std::string>{"advisory_tests", "--gtest_filter=FilingStations.OneStation"}));
  }
  unsetenv(station_variable);
  barrier.release();
  std::vector<filing> runs[2];
  for (int who = 0; who < 2; ++who) {
    std::string output;
    EXPECT_EQ(stations[who]->finish(&output), 0) << output;
    runs[who] = filings_reported(output);
    EXPECT_EQ(runs[who].size(), static_cast<size_t>(filings_each)) << output;
  }
  EXPECT_TRUE(filings_met(runs[0], runs[1]));
  std::vector<filing> all = runs[0];
  all.insert(all.end(), runs[1].begin(), runs[1].end());
  expect_sound(all);
}

}  // namespace

namespace {

// A station killed at each write of its filing's group: the next station undoes the group, and
// the recommendation, the crop's list and the counter read as if nothing was filed. Killed after
// the group's end, the filing is whole.
TEST_F(FilingStations, AStationKilledInItsFilingLeavesNothingHalfDone) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  const dma first = find("ADVISORY", "1001");
  const auto filed_state = [&] {
    return std::tuple(find("ADVISORY", "1002"), crop_list(),
                      docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, ""));
  };
  const auto before = filed_state();
  ASSERT_EQ(std::get<1>(before), std::vector<dma>{first});
  const auto run_station = [&](const std::string& stop, const char* end) {
    setenv(station_variable, join(company, " - 0 1 ", end).c_str(), 1);
    if (!stop.empty()) setenv("OMBRIX_STOP_AT", stop.c_str(), 1);
    child_process station({"advisory_tests", "--gtest_filter=FilingStations.OneStation"});
    std::string output;
    const int status = station.finish(&output);
    unsetenv("OMBRIX_STOP_AT");
    unsetenv(station_variable);
    return status;
  };
  int killed = 0;
  for (const char* step : {"intent written", "data placed", "keys added", "key added"}) {
    for (int pass = 1; pass < 40; ++pass) {
      SCOPED_TRACE(join(step, ":", std::to_string(pass)));
      if (run_station(join(step, ":", std::to_string(pass)), "end") != -1) {
        // The station lived: its filing never reached the step that often. Undo it.
        ASSERT_NE(find("ADVISORY", "1002"), 0);
        buf_block* const record = record::rcredl(db, find("ADVISORY", "1002"));
        ASSERT_TRUE(record::rcdel(db, record));
        change(find("CROP", crop_id), [&](buf_block* crop) {
          field::fld_del_num(crop, rr::crop::recommendations, 0);
          field::fld_put_num(crop, rr::crop::recommendations, 1, first);
        });
        ASSERT_TRUE(
            docnumber::store_doc_number(db, rr::counter_file, rr::counter_code, 0, "", "1002"));
        break;
      }
      ++killed;
      record::recover_interrupted_writes(db);
      EXPECT_EQ(filed_state(), before);
    }
  }
  EXPECT_GT(killed, 3);
  error::take_transcript();  // the recovery's notices
  // Killed after its group ended: the filing is whole.
  EXPECT_EQ(run_station("", "kill"), -1);
  record::recover_interrupted_writes(db);
  const dma filed = find("ADVISORY", "1002");
  EXPECT_NE(filed, 0);
  EXPECT_EQ(crop_list(), (std::vector<dma>{first, filed}));  // 01/01 after 05/25
  EXPECT_EQ(docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, ""), "1003");
  error::take_transcript();
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace
