// Two stations file quotes at once on one company, each proposing the numbers its screen shows:
// every number is filed once, the counter ends one past the highest number and the database is
// sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/compare.h"
#include "quotes/tests/quote_fixture.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace quotes;

constexpr int quotes_each = 200;
// A station's task: "COMPANY BARRIER COUNT".
constexpr char station_variable[] = "OMBRIX_QUOTE_STATION";
// The holding station's company.
constexpr char holder_variable[] = "OMBRIX_QUOTE_HOLDER";

using filing = timed_filing;

struct QuoteStations : quote_test {
  std::vector<filing> file_many(int count) {
    std::vector<filing> filed;
    for (int i = 0; i < count; ++i) {
      customer("C100");
      type_line("SOY-220", "2", 1);
      filing one;
      one.began_us = monotonic_us();
      quotes::file();
      one.ended_us = monotonic_us();
      one.number = task.handover_text;
      const texts said = shown();
      if (quote_at(one.number) == 0 || std::ranges::any_of(said, [](const std::string& each) {
            return each.find("not filed") != std::string::npos;
          })) {
        one.number = "REFUSED";
        for (std::string each : said) one.number += "|" + each;
        std::ranges::replace(one.number, ' ', '_');
        std::ranges::replace(one.number, '\r', '_');
      }
      filed.push_back(one);
    }
    return filed;
  }
};

// One station of the test below, run as a program of its own.
TEST_F(QuoteStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of TwoStations";
  std::istringstream words(given);
  std::string shared, barrier;
  int count = 0;
  words >> shared >> barrier >> count;
  ASSERT_TRUE(screen::open_company(shared));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  ASSERT_TRUE(wait_for_release(barrier));
  for (const filing& each : file_many(count)) report_filing(each);
  std::fflush(stdout);
}

TEST_F(QuoteStations, TwoStations) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  station_barrier barrier(path_of("barrier"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int who = 0; who < 2; ++who) {
    setenv(station_variable,
           join(company, " ", barrier.path(), " ", std::to_string(quotes_each)).c_str(), 1);
    stations.push_back(std::make_unique<child_process>(
        std::vector<std::string>{"quotes_tests", "--gtest_filter=QuoteStations.OneStation"}));
  }
  unsetenv(station_variable);
  barrier.release();
  std::vector<filing> runs[2];
  for (int who = 0; who < 2; ++who) {
    std::string output;
    EXPECT_EQ(stations[who]->finish(&output), 0) << output;
    runs[who] = filings_reported(output);
    EXPECT_EQ(runs[who].size(), static_cast<size_t>(quotes_each)) << output;
  }
  // The stations' filings overlapped in time: the test raced them.
  EXPECT_TRUE(filings_met(runs[0], runs[1]));
  std::set<std::string> numbers;
  std::string highest;
  for (const auto& run : runs) {
    for (const filing& each : run) {
      EXPECT_TRUE(numbers.insert(each.number).second) << each.number << " filed twice";
      if (highest.empty() || text::text_compare(each.number, highest) > 0) highest = each.number;
    }
  }
  EXPECT_EQ(numbers.size(), 2u * quotes_each);
  for (const std::string& number : numbers) EXPECT_NE(quote_at(number), 0) << number;
  std::string after = highest;
  ASSERT_TRUE(acctutil::next_number(after));
  EXPECT_EQ(counter(), after);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

// The other station of the test below: changes Q2002's OB, which takes the quote's lock in
// change mode, says "HELD", and files its change once it reads a line.
TEST_F(QuoteStations, HoldingStation) {
  const char* const given = std::getenv(holder_variable);
  if (!given) GTEST_SKIP() << "a station of AQuoteAnotherStationHoldsStaysAsStored";
  ASSERT_TRUE(screen::open_company(given));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  show_quote("Q2002");
  change_at(ob, "Held by B");
  ASSERT_EQ(wb().document.change_mode, 1) << testing::PrintToString(shown());
  std::printf("HELD\n");
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  quotes::file();
  std::printf("FILED %s\n", task.handover_text);
  std::fflush(stdout);
  shown();
}

// While another station holds Q2002 in change mode, this one changes it: it is told who holds
// the quote, the screen shows the quote as stored, and its filing writes nothing. The holder's
// refile then stands.
TEST_F(QuoteStations, AQuoteAnotherStationHoldsStaysAsStored) {
  if (std::getenv(holder_variable)) GTEST_SKIP();
  start();
  const dma stored = quote_at("Q2002");
  ASSERT_NE(stored, 0);
  setenv(holder_variable, company.c_str(), 1);
  child_process holder({"quotes_tests", "--gtest_filter=QuoteStations.HoldingStation"});
  unsetenv(holder_variable);
  for (std::string line = holder.receive(); line != "HELD\n" && line != "HELD";
       line = holder.receive()) {
    ASSERT_FALSE(line.empty()) << "the holding station ended";
  }
  const std::string before = record_bytes(stored);
  show_quote("Q2002");
  change_at(ob, "Typed by A");
  EXPECT_THAT(shown(), Contains(EndsWith(" has this record locked. Try editing later.")));
  EXPECT_EQ(wb().document.change_mode, 0);
  EXPECT_EQ(text(ob), "");  // the screen as stored
  EXPECT_EQ(text(mode_label), "Select:");
  quotes::file();
  shown();
  EXPECT_EQ(record_bytes(stored), before) << "nothing was written";
  // Nor may it be deleted while the other station holds it: no question is asked.
  show_quote("Q2002");
  task.last_key = 'x';
  quotes::delet();
  EXPECT_THAT(shown(), Not(Contains(HasSubstr("Delete or Quit"))));
  EXPECT_EQ(quote_at("Q2002"), stored);
  holder.send("go");
  std::string output;
  EXPECT_EQ(holder.finish(&output), 0) << output;
  EXPECT_THAT(output, HasSubstr("FILED Q2002\n"));
  EXPECT_EQ(stored_text(stored, sales_order::ordered_by), "Held by B");
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace
