// Two stations list the same twenty orders and file them at once: each order is invoiced exactly
// once, the other station passes it over with the message, the stock goes down once, the numbers
// are unique and the books and the database are sound.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "get/inventory_fields.h"
#include "order_processing/filing.h"
#include "order_processing/tests/processing_fixture.h"
#include "platform/string/quantities.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/os/clock.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace order_processing;
namespace inv = sales_invoice;
namespace so = sales_order;

constexpr int order_count = 20;
constexpr char station_variable[] = "OMBRIX_PROCESSING_STATION";  // "COMPANY BARRIER"

struct ProcessingStations : processing_test {
  dma invoice(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(
        db, gbl().file_tables[db].of(file_kind::sales_invoice).index(inv::number_index), key);
  }
  int64_t number_of(dma address, int f, int occurrence = 1) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_num(record.get(), f, occurrence);
  }
  std::string text_of(dma address, int f, int occurrence = 1) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_text(record.get(), f, occurrence);
  }
};

// One station of the test below, run as a program of its own: lists C300's orders, waits for the
// release, files them, and reports "RUN BEGAN ENDED FILED SKIPPED" and each number it filed.
TEST_F(ProcessingStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of TwoStationsFileOneList";
  std::istringstream words(given);
  std::string shared, barrier;
  words >> shared >> barrier;
  ASSERT_TRUE(screen::open_company(shared));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  wb().customer_filter = static_cast<int64_t>(name_of("C300"));
  select();
  const size_t rows = listed().size();
  shown();
  std::printf("LISTED\n");
  std::fflush(stdout);
  ASSERT_TRUE(wait_for_release(barrier));
  error::script_answer("File now", "YES");
  const int64_t began = monotonic_us();
  order_processing::file();
  const int64_t ended = monotonic_us();
  int skipped = 0;
  for (const std::string& each : shown()) {
    if (each.starts_with("800 Order ") && each.ends_with("; it was not invoiced")) ++skipped;
  }
  std::printf("RUN %lld %lld %zu %d %s %s\n", static_cast<long long>(began),
              static_cast<long long>(ended), rows, skipped, task.handover_text, task.handover_text2);
  std::fflush(stdout);
}

TEST_F(ProcessingStations, TwoStationsFileOneList) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  start();
  set_aside_demo_order();
  const dma soy = item_of("SOY-220");
  std::vector<dma> orders;
  for (int i = 1; i <= order_count; ++i) {
    orders.push_back(add_order({join("P", i), "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}}));
  }
  const auto on_hand = [&] {
    return text::text_to_long(text_of(soy, get::item_field::quantity, 1));
  };
  const int64_t before = on_hand();

  station_barrier barrier(path_of("barrier"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int who = 0; who < 2; ++who) {
    setenv(station_variable, join(company, " ", barrier.path()).c_str(), 1);
    stations.push_back(std::make_unique<child_process>(
        std::vector<std::string>{"order_processing_tests", "--gtest_filter=ProcessingStations.OneStation"}));
  }
  unsetenv(station_variable);
  // Both list before either files.
  for (const auto& station : stations) {
    for (std::string line = station->receive(); !line.starts_with("LISTED");
         line = station->receive()) {
      ASSERT_FALSE(line.empty()) << "a station ended before listing";
    }
  }
  barrier.release();
  std::vector<critical_step> steps;
  int skipped = 0;
  for (int who = 0; who < 2; ++who) {
    std::string output;
    EXPECT_EQ(stations[who]->finish(&output), 0) << output;
    const size_t at = ("\n" + output).find("\nRUN ");
    ASSERT_NE(at, std::string::npos) << output;
    std::istringstream run(output.substr(at + 4));
    long long began = 0, ended = 0;
    size_t rows = 0;
    int passed = 0;
    run >> began >> ended >> rows >> passed;
    EXPECT_EQ(rows, static_cast<size_t>(order_count)) << "both stations listed every order";
    steps.push_back({began, ended, ""});
    skipped += passed;
  }
  EXPECT_TRUE(steps_overlapped(steps)) << "the two runs filed at one time";
  EXPECT_EQ(skipped, order_count) << "each order was passed over by the station that came second";

  // Every order invoiced exactly once, under numbers that are each used once.
  std::multiset<int64_t> invoiced;
  std::set<std::string> numbers;
  for (int n = 1004; n < 1004 + 3 * order_count; ++n) {
    const dma filed = invoice(std::to_string(n));
    if (filed == 0) continue;
    EXPECT_TRUE(numbers.insert(text_of(filed, inv::number)).second);
    invoiced.insert(number_of(filed, inv::order_link));
  }
  for (const dma order : orders) {
    EXPECT_EQ(invoiced.count(static_cast<int64_t>(order)), 1u) << order;
    EXPECT_EQ(number_of(order, so::status, so::header_width), so::status_bit::closed);
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(order_count));
  EXPECT_EQ(on_hand(), before - order_count * 10'000) << "the stock went down once per order";
  EXPECT_EQ(run_program({"dbtool", "books", company + "/COMPANY.DB"}).status, 0);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace

namespace {

constexpr char holder_variable[] = "OMBRIX_PROCESSING_HOLDER";  // "COMPANY ORDER"

// The other station of the test below: holds the order's lock until it reads a line.
TEST_F(ProcessingStations, HoldingStation) {
  const char* const given = std::getenv(holder_variable);
  if (!given) GTEST_SKIP() << "a station of AnOrderAnotherStationHoldsIsPassedOver";
  std::istringstream words(given);
  std::string shared;
  long long address = 0;
  words >> shared >> address;
  ASSERT_TRUE(screen::open_company(shared));
  db = dbselect::current_database();
  const unique_buf held(record::rcredl(db, static_cast<dma>(address)));
  ASSERT_NE(held, nullptr);
  std::printf("HELD\n");
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
}

// An order that another station holds is not invoiced: the row is passed over with the message,
// nothing of it is written, and the next row is filed.
TEST_F(ProcessingStations, AnOrderAnotherStationHoldsIsPassedOver) {
  if (std::getenv(holder_variable)) GTEST_SKIP();
  start();
  set_aside_demo_order();
  const dma held = add_order({"H1", "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}});
  const dma free = add_order({"H2", "C300", "02/02/2026", {{"SOY-220", "2", "620000"}}});
  wb().customer_filter = static_cast<int64_t>(name_of("C300"));
  select();
  ASSERT_EQ(listed().size(), 2u);
  shown();
  const unique_buf before(record::rcred(db, held));
  setenv(holder_variable, join(company, " ", static_cast<long long>(held)).c_str(), 1);
  child_process holder({"order_processing_tests", "--gtest_filter=ProcessingStations.HoldingStation"});
  unsetenv(holder_variable);
  for (std::string line = holder.receive(); line != "HELD\n" && line != "HELD";
       line = holder.receive()) {
    ASSERT_FALSE(line.empty()) << "the holding station ended";
  }
  error::script_answer("File now", "YES");
  order_processing::file();
  EXPECT_THAT(shown(), Contains("800 Order H1 is in use at another station; it was not invoiced"));
  const unique_buf after(record::rcred(db, held));
  EXPECT_EQ(record::rccmp(before.get(), after.get()), 0) << "nothing of the held order was written";
  const dma filed = invoice("1004");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(number_of(filed, inv::order_link), static_cast<int64_t>(free));
  EXPECT_EQ(invoice("1005"), 0);
  holder.send("go");
  std::string output;
  EXPECT_EQ(holder.finish(&output), 0) << output;
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace

namespace {

constexpr int zb_invoices = 100;

// The invoice screen of another station files 100 invoices, each typed from a script, while this
// station files a list of twenty orders in the middle of them: every number is filed once.
TEST_F(ProcessingStations, ARunBesideAStationFilingInvoicesUsesEachNumberOnce) {
  // The other station's clerk files invoices and prints none.
  settings("RIGHT 4,28 = 2\n[LARSEN]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 3\nRIGHT 4,9 = CB\n");
  start();
  set_aside_demo_order();
  for (int i = 1; i <= order_count; ++i) {
    add_order({join("Z", i), "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}});
  }
  wb().customer_filter = static_cast<int64_t>(name_of("C300"));
  select();
  ASSERT_EQ(listed().size(), static_cast<size_t>(order_count));
  shown();

  std::string script;
  for (int i = 0; i < zb_invoices; ++i) {
    script += "click 150 76\n"
              "expect 0x2c02 \"{{c=blue,a=0,s=16}}Miller Family Farms\"\n"
              "type \"C100\"\n"
              "key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab\n"
              "type \"1\"\n"
              "key Enter Enter\n"
              "type \"SOY-220\"\n"
              "expect 80002c02 \"{{hot}}{SOY-220;\"\n"
              "key Enter\n"
              "key F10\n";
  }
  script += "key Esc\n";
  const std::string script_path = path_of("zb.script"), transcript = path_of("zb.out");
  write_whole_file(script_path, script);
  // Its transcript goes to a file, so that a full pipe never holds it inside a filing.
  child_process station(
      {"sh", "-c",
       join("OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=", path_of("print"), " ", PROGRAM_DIR,
            "/ombrix --company ", company, " --screen ZB --timeout 180 --script ", script_path,
            " > ", transcript, " 2>&1")},
      false);

  // The invoices the other station filed: those that name no order.
  const auto theirs = [&] {
    int count = 0;
    for (int n = 1004; n < 1004 + zb_invoices + 2 * order_count; ++n) {
      const dma filed = invoice(std::to_string(n));
      if (filed && number_of(filed, inv::order_link) == 0) ++count;
    }
    return count;
  };
  // Wait, with a generous bound, until the other station is filing.
  for (int waited = 0; theirs() < 3 && waited < 120'000; waited += 20) os::sleep_ms(20);
  const int before = theirs();
  ASSERT_GE(before, 3) << read_whole_file(transcript);
  error::script_answer("File now", "YES");
  order_processing::file();
  const int after = theirs();
  shown();
  EXPECT_LT(after, zb_invoices) << "the other station was still filing when this run ended";

  station.finish();
  EXPECT_EQ(theirs(), zb_invoices) << read_whole_file(transcript);
  // Every number once, in the index and in the records.
  std::multiset<std::string> numbers;
  const index_handle by_number =
      gbl().file_tables[db].of(file_kind::sales_invoice).index(inv::number_index);
  index_key key{};
  for (dma at = record::ixstep(db, by_number, key, 1); at != 0;
       at = record::ixstep(db, by_number, key, 1)) {
    numbers.insert(text_of(at, inv::number));
  }
  for (const std::string& number : numbers) EXPECT_EQ(numbers.count(number), 1u) << number;
  EXPECT_EQ(numbers.size(), static_cast<size_t>(4 + zb_invoices + order_count));
  EXPECT_EQ(run_program({"dbtool", "books", company + "/COMPANY.DB"}).status, 0);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace
