// Two stations file seed orders at once, proposing the same numbers, each order drawing on one
// contract order and getting its pallet tags: every order is filed once under a number of its
// own, the contract order and the item and lot list each order once, the draw is exact and no
// pallet tag is given out twice.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "platform/dbselect/dbselect.h"
#include "screen/task/company.h"
#include "seed_orders/pallet_list.h"
#include "seed_orders/tests/filing_fixture.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

constexpr int orders_each = 200;
// A station's task: "COMPANY BARRIER WHO COUNT CONTRACT".
constexpr char station_variable[] = "OMBRIX_SEED_STATION";

using filing = timed_filing;

struct SeedStations : SeedFiling {
  void SetUp() override {
    settings("SITE CODE = TOLVENMAR\nSHIPMENT PREFIX = 0614141\n");
    change(item("SB-2950"),
           [](buf_block* r) { field::fld_put(r, seed_item::pallet_units, 1, "18"); });
  }
  static constexpr auto pt_slot = static_cast<slot>(slot_of_code("PT"));
};

// One station of the test below, run as a program of its own.
TEST_F(SeedStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of TwoStations";
  std::istringstream words(given);
  std::string shared, barrier;
  int who = 0, count = 0;
  dma contract = 0;
  words >> shared >> barrier >> who >> count >> contract;
  ASSERT_TRUE(screen::open_company(shared));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  ASSERT_TRUE(wait_for_release(barrier));
  for (int i = 0; i < count; ++i) {
    type_order("C100", "L601", "2");
    put_slot(wb(), oq, "2");
    put_slot_link(wb(), cs, contract);
    put_slot(wb(), pt_slot, "P");
    filing one;
    one.began_us = monotonic_us();
    file();
    wait_posted();
    one.ended_us = monotonic_us();
    one.number = text::text_trim(std::string(task.handover_text));
    for (const std::string& message : shown()) {
      // Numbers taken by the other station are replaced; the engine tells of a file it grows.
      if (!message.starts_with("2000000 Document number ") &&
          !message.starts_with("800006 Expand database")) {
        std::printf("MESSAGE %s\n", message.c_str());
      }
    }
    report_filing(one);
  }
  std::fflush(stdout);
}

TEST_F(SeedStations, TwoStations) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  const dma contract = contract_order("200", {"1000"});
  station_barrier barrier(path_of("barrier"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int who = 0; who < 2; ++who) {
    setenv(station_variable,
           join(company, " ", barrier.path(), " ", who, " ", orders_each, " ", contract).c_str(),
           1);
    stations.push_back(std::make_unique<child_process>(
        std::vector<std::string>{"seed_orders_tests", "--gtest_filter=SeedStations.OneStation"}));
  }
  unsetenv(station_variable);
  barrier.release();
  std::vector<filing> runs[2];
  for (int who = 0; who < 2; ++who) {
    std::string output;
    EXPECT_EQ(stations[who]->finish(&output), 0) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_FALSE(line.starts_with("MESSAGE ")) << line;
    }
    runs[who] = filings_reported(output);
    EXPECT_EQ(runs[who].size(), static_cast<size_t>(orders_each)) << output;
  }
  EXPECT_TRUE(filings_met(runs[0], runs[1]));

  // Each number once, each filed with its one line.
  std::set<std::string> numbers;
  std::set<dma> filed;
  for (const auto& run : runs) {
    for (const filing& each : run) {
      EXPECT_TRUE(numbers.insert(each.number).second) << each.number << " filed twice";
      const dma at = order(each.number);
      EXPECT_NE(at, 0) << each.number;
      filed.insert(at);
      EXPECT_EQ(stored_text(each.number, seed_order::quantity), "2");
    }
  }
  EXPECT_EQ(numbers.size(), 2u * orders_each);
  EXPECT_EQ(filed.size(), 2u * orders_each);
  // The draw is exact; the contract order, the item and the lot list each order once.
  EXPECT_EQ(open_of(contract), texts{"200"});
  const auto each_once = [&](dma record, int field) {
    std::map<dma, int> seen;
    for (const dma link : links_of(record, field)) ++seen[link];
    for (const dma order_address : filed) {
      EXPECT_EQ(seen[order_address], 1) << record << " lists " << order_address;
    }
  };
  each_once(contract, seed_order::contract_order::drawing_orders);
  EXPECT_EQ(links_of(contract, seed_order::contract_order::drawing_orders).size(), filed.size());
  each_once(item("SB-2950"), seed_item::order_links);
  each_once(lot("L601"), seed_lot::order_links);
  // No pallet tag is in two lists.
  std::set<std::string> tags;
  for (const std::string& number : numbers) {
    const std::string list = stored_text(number, seed_order::pallet_tags);
    EXPECT_FALSE(list.empty()) << number;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, pallet_item_separator);) {
      const std::string tag = item.substr(0, item.find(','));
      EXPECT_TRUE(tags.insert(tag).second) << tag << " given twice";
    }
  }
  EXPECT_EQ(tags.size(), 2u * orders_each);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace
