// Two stations, each a process of its own on one company, billing the same three lines of J1001
// at once, in rounds: one invoice bills the lines, the other station is told that each was billed
// meanwhile and writes nothing; every invoice number is used once and the books stay sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "common/sales_invoice_record.h"
#include "common/timeticket_records.h"
#include "jobs/job/tests/billing_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

using namespace jobs;
namespace tt = timeticket_record;

namespace {

// A station's company; set, the program is a station of the test below.
constexpr char station_variable[] = "OMBRIX_BILL_STATION";
constexpr int rounds = 3;

// A station's reply is one line with tabs between the messages. A tab or line break inside a
// message would split it, so "A\nB" is sent as "A B".
std::string escaped(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// station_round runs in the child process and line_of in the parent that reads its output. The two
// talk in lines of text over the child's standard input and output.
struct BillStations : billing_test {
  // "bill BARRIER TICKET": the three lines of the ticket ticked on the page; "READY" once typed,
  // then, after the release, "DONE INVOICE" and a tab before each message shown.
  void station_round(const std::string& command) {
    std::istringstream words(command);
    std::string what, barrier;
    long long ticket = 0;
    words >> what >> barrier >> ticket;
    const auto source = static_cast<dma>(ticket);
    // The rows are put on the page directly and already ticked. They must match the ticket that
    // the parent made: its "850" is "8.5" here, with the same cost and amount.
    page({{"Labr", source, 1, "8.5", "9000", "15000", 0, 0, box_ticked},
          {"Labr", source, 2, "8", "8000", "14000", 0, 0, box_ticked},
          {"Labr", source, 3, "2.5", "2500", "4000", 0, 0, box_ticked}});
    error::take_transcript();
    std::printf("READY\n");
    // Output to a pipe is buffered, so without the flush the parent would wait for a "READY" that
    // is still held in this process.
    std::fflush(stdout);
    ASSERT_TRUE(wait_for_release(barrier, 120'000));
    error::script_answer("[Q]uit", "");
    const dma invoice = make_bill_invoice(task, block());
    // An answer that this round did not use must not be left for a question of the next round.
    error::clear_script();
    std::printf("DONE %lld", static_cast<long long>(invoice));
    for (const error::message& each : error::take_transcript()) {
      if (each.kind == error::message_kind::show) std::printf("\t%s", escaped(each.text).c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
  }

  // Skips other output, such as the test framework's own lines, until a line starts with `word`,
  // and returns the rest of that line. A PASSED or FAILED line, or 1000 empty lines in a row,
  // counts as the station's end: the test is marked failed and "" is returned. `seen` gathers all
  // that was read, for the failure messages.
  static std::string line_of(child_process& station, std::string_view word, std::string& seen) {
    for (int empty = 0; empty < 1000;) {
      const std::string line = station.receive();
      seen += line + "\n";
      if (line.starts_with(word)) return line.substr(word.size());
      if (line.starts_with("[  PASSED  ]") || line.starts_with("[  FAILED  ]")) break;
      empty = line.empty() ? empty + 1 : 0;
    }
    ADD_FAILURE() << "the station ended before " << word << ":\n" << seen;
    return "";
  }
};

// The body of a station process, skipped in an ordinary run. The variable names the company to
// open, and the fixture's database, job and owner are then set from that company, which may be a
// copy of the fixture's own.
TEST_F(BillStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of the two-station billing test";
  ASSERT_TRUE(screen::open_company(given));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  j1001 = job("J1001");
  owner = static_cast<dma>(stored_number(j1001, 1));
  show_job();
  error::take_transcript();
  for (std::string command; std::getline(std::cin, command) && !command.empty();) {
    station_round(command);
    // A fatal check inside station_round returns from that method alone, so the loop has to look
    // for the failure itself.
    if (HasFatalFailure()) return;
  }
}

TEST_F(BillStations, TheSameLinesBilledAtOnceAreBilledOnce) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  std::vector<dma> tickets;
  for (int r = 0; r < rounds; ++r) {
    // A billed line cannot serve again, so each round has a ticket of its own, made before the
    // stations start.
    tickets.push_back(make_ticket({{"850", "9000", "15000"}, {"800", "8000", "14000"},
                                   {"250", "2500", "4000"}}));
  }
  std::string expected_number = invoice_counter();
  // A child gets its environment as it starts, so the variable is set just for the two launches
  // and removed afterwards.
  setenv(station_variable, company.c_str(), 1);
  std::array<std::unique_ptr<child_process>, 2> stations;
  for (auto& each : stations) {
    each = std::make_unique<child_process>(
        std::vector<std::string>{"job_tests", "--gtest_filter=BillStations.OneStation"});
  }
  unsetenv(station_variable);
  std::array<std::string, 2> output;
  for (int r = 0; r < rounds; ++r) {
    SCOPED_TRACE(r);
    station_barrier barrier(path_of(join("bill.", r)));
    for (auto& each : stations) {
      each->send(join("bill ", barrier.path(), " ", static_cast<long long>(tickets[r])));
    }
    // Both stations must have reported before the release; otherwise one could finish billing
    // before the other had its page ready, and they would not compete.
    for (int who = 0; who < 2; ++who) line_of(*stations[who], "READY", output[who]);
    barrier.release();
    std::array<dma, 2> made{};
    std::array<texts, 2> told;
    for (int who = 0; who < 2; ++who) {
      std::istringstream parts(line_of(*stations[who], "DONE ", output[who]));
      long long invoice = 0;
      parts >> invoice;
      made[who] = static_cast<dma>(invoice);
      std::string each;
      // After the number is read, this call takes the empty text before the first tab. From
      // "57\tA\tB" the number is 57, this reads "", and the loop reads "A" and then "B".
      std::getline(parts, each, '\t');
      while (std::getline(parts, each, '\t')) {
        if (each.find("meanwhile") != std::string::npos) told[who].push_back(each);
      }
    }
    // Exactly one station may return an invoice: two zeros mean nobody billed, and two numbers
    // mean the lines were billed twice.
    ASSERT_TRUE((made[0] == 0) != (made[1] == 0)) << output[0] << output[1];
    const int winner = made[0] != 0 ? 0 : 1;
    const dma invoice = made[winner];
    EXPECT_EQ(stored_text(invoice, sales_invoice::number), expected_number);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(stored_number(tickets[r], tt::billed_invoice_links, n),
                static_cast<int64_t>(invoice));
    }
    EXPECT_THAT(told[winner], IsEmpty());
    // The loser is told of its three lines in page order and then once for the whole billing, with
    // the number of the winner's invoice.
    const texts expected{
        "Line 1 of DOC was billed meanwhile on invoice " + expected_number,
        "Line 2 of DOC was billed meanwhile on invoice " + expected_number,
        "Line 3 of DOC was billed meanwhile on invoice " + expected_number,
        "Job billing not done: every ticked line was billed meanwhile. Nothing was changed."};
    EXPECT_EQ(told[1 - winner], expected);
    // Advances the number in place for the next round. A number used up by the losing station
    // would show as a mismatch there or in the counter check after the last round.
    ASSERT_TRUE(acctutil::next_number(expected_number));
  }
  for (int who = 0; who < 2; ++who) {
    std::string rest;
    EXPECT_EQ(stations[who]->finish(&rest), 0) << output[who] << rest;
  }
  EXPECT_EQ(invoice_counter(), expected_number);
  const program_result verified = run_program({"dbtool", "verify", company + "/COMPANY.DB"});
  EXPECT_EQ(verified.status, 0) << verified.output;
  const program_result books = run_program({"dbtool", "books", company + "/COMPANY.DB"});
  EXPECT_EQ(books.status, 0) << books.output;
}

// A station killed at each record image its billing keeps leaves nothing of the billing: the next
// station puts the group back as it opens the database and bills the same lines under the same
// number, and the database and the books are sound.
TEST_F(BillStations, AStationKilledWhileBillingLeavesNothingOfIt) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  const dma ticket = make_ticket({{"850", "9000", "15000"}, {"800", "8000", "14000"},
                                  {"250", "2500", "4000"}});
  const std::string number = invoice_counter();
  int runs = 0;
  // One station on `where` bills the ticket's three lines; its exit status and what it said.
  const auto bill_in = [&](const std::string& where, const std::string& stop) {
    setenv(station_variable, where.c_str(), 1);
    // Set for this one child and removed right after its start, so the station that follows on the
    // same copy runs to its end.
    if (!stop.empty()) setenv("OMBRIX_STOP_AT", stop.c_str(), 1);
    child_process station({"job_tests", "--gtest_filter=BillStations.OneStation"});
    unsetenv("OMBRIX_STOP_AT");
    unsetenv(station_variable);
    station_barrier barrier(path_of(join("go.", ++runs)));
    // Released before the command is sent, since a single station has nobody to wait for.
    barrier.release();
    station.send(join("bill ", barrier.path(), " ", static_cast<long long>(ticket)));
    std::string seen;
    // Unlike line_of, this records no failure when "DONE " does not come, because a killed station
    // is expected to end without it. The exit status tells the caller which case it was.
    for (int empty = 0; empty < 1000;) {
      const std::string line = station.receive();
      seen += line + "\n";
      if (line.starts_with("DONE ")) break;
      empty = line.empty() ? empty + 1 : 0;
    }
    std::string rest;
    const int status = station.finish(&rest);
    return std::pair{status, seen + rest};
  };
  int killed = 0;
  for (int pass = 1; pass < 50; ++pass) {
    SCOPED_TRACE(pass);
    // Every pass starts from a new copy of the untouched company, so the ticket is unbilled and
    // `number` is still the next one each time.
    const std::string copy = path_of(join("killed", pass));
    std::filesystem::copy(company, copy, std::filesystem::copy_options::recursive);
    const auto [cut_status, cut_output] = bill_in(copy, join("image kept:", pass));
    // Status 0 means that the stop was not reached and the billing ran through, so the earlier
    // passes have covered all the stops there are.
    if (cut_status == 0) {
      std::filesystem::remove_all(copy);
      break;  // the billing keeps fewer images than this
    }
    ++killed;
    const auto [status, output] = bill_in(copy, "");
    ASSERT_EQ(status, 0) << output;
    EXPECT_THAT(output, HasSubstr("DONE ")) << output;
    // The number is printed without leading zeros, so "DONE 0" can match only a billing that made
    // no invoice.
    EXPECT_THAT(output, Not(HasSubstr("DONE 0"))) << output;
    EXPECT_THAT(output, Not(HasSubstr("meanwhile"))) << "nothing of the cut billing stayed";
    EXPECT_THAT(output, Not(HasSubstr("has been used"))) << "its number was not taken";
    const std::string db = join(copy, "/COMPANY.DB");
    const program_result verified = run_program({"dbtool", "verify", db});
    EXPECT_EQ(verified.status, 0) << verified.output;
    const program_result books = run_program({"dbtool", "books", db, "ZB", number});
    EXPECT_EQ(books.status, 0) << books.output;
    EXPECT_THAT(books.output, HasSubstr("sum 0.00")) << books.output;
    std::filesystem::remove_all(copy);
  }
  std::printf("billings killed at a kept image: %d\n", killed);
  // Guards against a test that passes without testing: if the stop had no effect, the first pass
  // would end the loop with `killed` at 0.
  EXPECT_GT(killed, 3) << "the billing was killed at each of its kept images";
}

}  // namespace
