// Two stations file orders at once on one company, each proposing the numbers its screen shows,
// each order three lines on the same two items: every number is filed once, each item lists each
// order exactly once, the counter ends one past the highest number and the database is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
// The holding station's company.
constexpr char holder_variable[] = "OMBRIX_ORDER_HOLDER";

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

// The other station of the test below: changes SO1001's ship date, which takes the order's lock
// in change mode, says "HELD", and files its change once it reads a line.
TEST_F(FilingStations, HoldingStation) {
  const char* const given = std::getenv(holder_variable);
  if (!given) GTEST_SKIP() << "a station of AnOrderAnotherStationHoldsIsNotRefiled";
  ASSERT_TRUE(screen::open_company(given));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  show_order("SO1001", false);
  task.cur_prompt = prompt(sd);
  task.cur_line = 1;
  task.last_key = 'x';
  put_slot(wb(), sd, "04/02/2026");
  orders::did_it_change();
  ASSERT_EQ(wb().document.change_mode, 1) << testing::PrintToString(shown());
  std::printf("HELD\n");
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  orders::file();
  std::printf("FILED %s\n", task.handover_text);
  std::fflush(stdout);
  shown();
}

// While another station holds SO1001 in change mode, this one changes it: it is told who holds
// the order, gets no change mode, and its filing writes nothing. The holder's refile then stands
// whole: its ship date, its items listing the order once, the counter unmoved, the database sound.
TEST_F(FilingStations, AnOrderAnotherStationHoldsIsNotRefiled) {
  if (std::getenv(holder_variable)) GTEST_SKIP();
  settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n");
  start();
  const dma stored = order("SO1001");
  ASSERT_NE(stored, 0);
  setenv(holder_variable, company.c_str(), 1);
  child_process holder({"orders_tests", "--gtest_filter=FilingStations.HoldingStation"});
  unsetenv(holder_variable);
  for (std::string line = holder.receive(); line != "HELD\n" && line != "HELD";
       line = holder.receive()) {
    ASSERT_FALSE(line.empty()) << "the holding station ended";
  }
  const unique_buf before(record::rcred(db, stored));
  show_order("SO1001", false);
  task.cur_prompt = prompt(sd);
  task.cur_line = 1;
  task.last_key = 'x';
  put_slot(wb(), sd, "05/05/2026");
  orders::did_it_change();
  EXPECT_THAT(shown(), Contains(EndsWith(" has this record locked. Try editing later.")));
  EXPECT_EQ(wb().document.change_mode, 0);
  orders::file();
  shown();
  const unique_buf unchanged(record::rcred(db, stored));
  EXPECT_EQ(record::rccmp(before.get(), unchanged.get()), 0) << "nothing was written";
  // Nor may it be deleted while the other station holds it: no question is asked.
  show_order("SO1001", false);
  task.last_key = 'x';
  orders::delet();
  EXPECT_THAT(shown(), Not(Contains(HasSubstr("Delete or Quit"))));
  EXPECT_EQ(order("SO1001"), stored);
  holder.send("go");
  std::string output;
  EXPECT_EQ(holder.finish(&output), 0) << output;
  EXPECT_THAT(output, HasSubstr("FILED SO1001\n"));
  const unique_buf refiled(record::rcred(db, stored));
  EXPECT_EQ(field::fld_num(refiled.get(), so::ship_date, so::header_width),
            text::text_to_date("04/02/2026"));
  EXPECT_EQ(listed(item_address("CORN-101"), stored), 1);
  EXPECT_EQ(docnumber::next_doc_number(db, "zr", "zr", 0, gbl().station_text.get()), "SO1011");
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace
