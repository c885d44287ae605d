// Recommendation 1001 and other stations: two released together both delete it, and one deletes
// it, with one audit record and the crop's list without it, while the other is told and changes
// nothing; a change typed while another station holds it is told of and not waited for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "advisory/audit.h"
#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace advisory;
namespace rr = recommendation_records;

// A station's task: "COMPANY BARRIER".
constexpr char station_variable[] = "OMBRIX_ADVICE_DELETER";
// The holding station's task: "COMPANY".
constexpr char holder_variable[] = "OMBRIX_ADVICE_HOLDER";

struct DeletionStations : advice_test {
  void SetUp() override { settings("", "RIGHT 4,0 = 17\n"); }
};

// One station of the test below, run as a program of its own: loads 1001 and deletes it, and
// prints every message it was shown.
TEST_F(DeletionStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of BothDeleteOne";
  std::istringstream words(given);
  std::string shared, barrier;
  words >> shared >> barrier;
  ASSERT_TRUE(screen::open_company(shared));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  enter(in, "1001", advisory::advisory);
  error::take_transcript();  // the plant's note
  ASSERT_EQ(block().current_address, find("ADVISORY", "1001"));
  std::printf("LOADED\n");
  std::fflush(stdout);
  ASSERT_TRUE(wait_for_release(barrier));
  error::script_answer("Delete this record", "Y");
  advisory::delet();
  for (const error::message& each : error::take_transcript()) {
    std::printf("MESSAGE %X %s\n", each.flags, each.text.c_str());
  }

  std::fflush(stdout);
}

TEST_F(DeletionStations, BothDeleteOne) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  const dma address = find("ADVISORY", "1001");
  ASSERT_NE(address, 0);
  const size_t audits_before = audit_records();
  station_barrier barrier(path_of("barrier"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int who = 0; who < 2; ++who) {
    setenv(station_variable, join(company, " ", barrier.path()).c_str(), 1);
    stations.push_back(std::make_unique<child_process>(std::vector<std::string>{
        "advisory_tests", "--gtest_filter=DeletionStations.OneStation"}));
  }
  unsetenv(station_variable);
  // Both show 1001 before they are let go.
  for (const auto& station : stations) {
    for (std::string line = station->receive(); !line.starts_with("LOADED");
         line = station->receive()) {
      ASSERT_FALSE(line.empty()) << "a station ended before it loaded 1001";
    }
  }
  barrier.release();
  int deleted = 0, told = 0;
  std::string outputs;
  for (int who = 0; who < 2; ++who) {
    std::string output;
    EXPECT_EQ(stations[who]->finish(&output), 0) << output;
    const bool asked = output.find("MESSAGE 400 Delete this record\n") != std::string::npos;
    const bool locked = output.find(" has this record locked. Try editing later.") != std::string::npos;
    const bool gone = output.find("?Recommendation 1001 was not deleted: it is no longer on file. "
                                  "Nothing was changed.") != std::string::npos;
    outputs += output;
    deleted += asked && !locked && !gone;
    told += !asked && (locked || gone);
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(told, 1) << outputs;
  EXPECT_EQ(find("ADVISORY", "1001"), 0);
  const std::vector<unique_buf> audits = audit_entries();
  ASSERT_EQ(audits.size(), audits_before + 1);
  EXPECT_EQ(field::fld_num(audits.back().get(), audit::action_header, 2), audit::deletion_action);
  const unique_buf crop(record::rcred(db, find("CROP", "MILLER-N80-CORN")));
  EXPECT_EQ(field::fld_count_num(crop.get(), rr::crop::recommendations), 0);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

// The other station of the test below: holds 1001's lock until it reads a line.
TEST_F(DeletionStations, HoldingStation) {
  const char* const given = std::getenv(holder_variable);
  if (!given) GTEST_SKIP() << "a station of AChangeWhileAnotherStationHoldsIt";
  ASSERT_TRUE(screen::open_company(given));
  const int shared_db = dbselect::current_database();
  const unique_buf held(record::rcredl(shared_db, find("ADVISORY", "1001")));
  ASSERT_NE(held, nullptr);
  std::printf("HELD\n");
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
}

TEST_F(DeletionStations, AChangeWhileAnotherStationHoldsIt) {
  if (std::getenv(holder_variable)) GTEST_SKIP();
  start();
  enter(in, "1001", advisory::advisory);
  error::take_transcript();  // the plant's note
  const std::string stored = text(di);
  setenv(holder_variable, company.c_str(), 1);
  child_process holder({"advisory_tests", "--gtest_filter=DeletionStations.HoldingStation"});
  unsetenv(holder_variable);
  for (std::string line = holder.receive(); line != "HELD\n" && line != "HELD";
       line = holder.receive()) {
    ASSERT_FALSE(line.empty()) << "the holding station ended";
  }
  enter(di, "25", advisory::did_it_change);
  const auto messages = error::take_transcript();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].flags, 0x2000000u);
  EXPECT_TRUE(messages[0].text.ends_with(" has this record locked. Try editing later."))
      << messages[0].text;
  EXPECT_EQ(text(di), stored);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(block().state_flags & state::record_changed, 0);
  holder.send("go");
  EXPECT_EQ(holder.finish(), 0);
}

}  // namespace
