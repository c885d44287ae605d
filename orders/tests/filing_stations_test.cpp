// Two stations file orders at once on one company, each proposing the numbers its screen shows,
// each order three lines on the same two items: every number is filed once, each item lists each
// order exactly once, the counter ends one past the highest number and the database is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "orders/filing.h"
#include "orders/tests/order_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/docnumber/docnumber.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "record/records.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace orders;
namespace so = sales_order;

constexpr int orders_each = 200;
// A station's task: "COMPANY BARRIER COUNT".
constexpr char station_variable[] = "OMBRIX_ORDER_STATION";

using filing = timed_filing;

struct FilingStations : order_test {
  // Types and files `count` orders; each is filed under the number the screen proposed or the
  // one it was re-assigned.
  std::vector<filing> file_many(int count) {
    std::vector<filing> filed;
    for (int i = 0; i < count; ++i) {
      put_slot(wb(), dt, "03/15/2026");
      enter(nm, "C100");
      orders::name();
      put_slot(wb(), sd, "03/20/2026");
      type_line("SOY-220", "2", 1);
      type_line("CORN-101", "1", 2);
      type_line("SOY-220", "3", 3);
      filing one;
      one.began_us = monotonic_us();
      orders::file();
      one.ended_us = monotonic_us();
      one.number = task.handover_text;
      if (one.number.empty()) {
        // A filing refused: its messages stand in the report, blanks turned to '_'.
        one.number = "REFUSED";
        for (std::string each : shown()) one.number += "|" + each;
        std::ranges::replace(one.number, ' ', '_');
        std::ranges::replace(one.number, '\r', '_');
      }
      filed.push_back(one);
      shown();
    }
    return filed;
  }
  int listed(dma holder, dma order_address) const {
    const unique_buf record(record::rcred(db, holder));
    int count = 0;
    for (int k = 1; k <= field::fld_count_num(record.get(), so::item_order_links); ++k) {
      if (field::fld_num(record.get(), so::item_order_links, k) == order_address) ++count;
    }
    return count;
  }
};

// One station of the test below, run as a program of its own.
TEST_F(FilingStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of TwoStations";
  std::istringstream words(given);
  std::string shared, barrier;
  int count = 0;
  words >> shared >> barrier >> count;
  // The settings are the test's (the fixture wrote them before the stations started): two
  // stations writing them at once would let one read them half written.
  ASSERT_TRUE(screen::open_company(shared));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  ASSERT_TRUE(wait_for_release(barrier));
  for (const filing& each : file_many(count)) {
    report_filing(each);
  }
  std::fflush(stdout);
}

TEST_F(FilingStations, TwoStations) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  station_barrier barrier(path_of("barrier"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int who = 0; who < 2; ++who) {
    setenv(station_variable,
           join(company, " ", barrier.path(), " ", std::to_string(orders_each)).c_str(), 1);
    stations.push_back(std::make_unique<child_process>(
        std::vector<std::string>{"orders_tests", "--gtest_filter=FilingStations.OneStation"}));
  }
  unsetenv(station_variable);
  barrier.release();
  std::vector<filing> runs[2];
  for (int who = 0; who < 2; ++who) {
    std::string output;
    EXPECT_EQ(stations[who]->finish(&output), 0) << output;
    runs[who] = filings_reported(output);
    EXPECT_EQ(runs[who].size(), static_cast<size_t>(orders_each)) << output;
  }
  EXPECT_TRUE(filings_met(runs[0], runs[1]));
  std::set<std::string> numbers;
  std::string highest;
  for (const auto& run : runs) {
    for (const filing& each : run) {
      EXPECT_TRUE(numbers.insert(each.number).second) << each.number << " filed twice";
      if (highest.empty() || text::text_compare(each.number, highest) > 0) highest = each.number;
    }
  }
  EXPECT_EQ(numbers.size(), 2u * orders_each);
  const dma soy = item_address("SOY-220"), corn = item_address("CORN-101");
  for (const std::string& number : numbers) {
    const dma at = order(number);
    ASSERT_NE(at, 0) << number;
    EXPECT_EQ(listed(soy, at), 1) << number;
    EXPECT_EQ(listed(corn, at), 1) << number;
  }
  std::string after = highest;
  ASSERT_TRUE(acctutil::next_number(after));
  EXPECT_EQ(docnumber::next_doc_number(db, "zr", "zr", 0, gbl().station_text.get()), after);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace
