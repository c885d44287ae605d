// Line filling at one station while another issues the same item: the stock rule reads whole
// records only, and line filling writes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "invoicing/lines.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_line.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace invoicing;
using ::testing::AnyOf;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// 500 issues of 2 units use up the 1000 units exactly, so the stock passes through 1000, 998, 996
// and so on down to 0.
constexpr int rounds = 500;
constexpr int64_t unit = sales::quantity_one;
constexpr int64_t start_quantity = 1000 * unit;

struct StockStations : invoice_test {};

// The other station is a separate process on the same database file. Each fill here asks for more
// than was ever in stock, so the quantity it ships is a snapshot of the stock at that moment, and
// the snapshots are judged after both sides have finished.
TEST_F(StockStations, FillingWhileAnotherStationIssuesSeesWholeQuantities) {
  settings("STOP NEGATIVE INVENTORY = Y\n");
  start();
  put_slot(*block(), dt, "03/15/2026");
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  dma item = 0;
  {
    unique_buf record(record::rcalc(db, items));
    field::fld_put(record.get(), 1, 1, "SHARED");
    field::fld_put(record.get(), 2, 1, "Shared between stations");
    field::fld_put(record.get(), 7, 1, "10000");
    field::fld_put(record.get(), 8, 1, std::to_string(start_quantity));
    field::fld_put(record.get(), 9, 1, "125000");
    field::fld_put(record.get(), 11, 1, "A");
    field::fld_put_num(record.get(), -10, 8, unit);
    item = record::rcwrt(db, record.get());
  }
  ASSERT_NE(item, 0);

  other_station bob(join(company, "/COMPANY.DB"));
  station_barrier barrier(path_of("barrier"));
  bob.start(
      barrier.command(join("invmod_times ", rounds, " 0 ", item, " 0 0 0 ", -2 * unit, " 0")));
  // The other process is held at the barrier until now, so its start-up time doesn't use up the
  // overlap.
  barrier.release();
  const int64_t began = monotonic_us();
  std::vector<std::string> shipped;
  task.cur_line = 1;
  task.cur_prompt = prompt(in);
  for (int i = 0; i < rounds; ++i) {
    // The fill cuts QS down to the stock, so link, item and quantities are put back each round.
    // 2000 is above the 1000 at the start, which makes the stock rule act every time.
    put_slot_link(*block(), in, item);
    put_slot(*block(), in, "SHARED");
    put_slot(*block(), qo, "2000");
    put_slot(*block(), qs, "2000");
    fill_line_from_item(task, db, nullptr);
    shipped.push_back(text(qs));
  }
  const critical_step ours{began, monotonic_us(), ""};
  const critical_step theirs = step_of(bob.receive());
  EXPECT_EQ(theirs.answer, join(rounds));
  // If the two runs had not overlapped in time, the checks below would pass without having tested
  // anything.
  EXPECT_TRUE(steps_overlapped({ours, theirs}));

  for (const std::string& each : shipped) {
    const std::optional<int64_t> quantity = sales::quantity_of(each);
    ASSERT_TRUE(quantity) << each;
    // Stock only moves in steps of 2 units, so a remainder would mean a quantity read halfway
    // through a write.
    EXPECT_EQ(*quantity % (2 * unit), 0) << each;
    EXPECT_GE(*quantity, 0) << each;
    EXPECT_LE(*quantity, start_quantity) << each;
    EXPECT_EQ(text(qo), "2000");
  }
  EXPECT_THAT(shown(), Each(AnyOf(StartsWith(build_message(4, "Insufficient quantity on hand\r")),
                                  HasSubstr("please wait"))));
  // The item is as the other station left it: everything issued, nothing written here.
  const unique_buf left(record::rcredl(db, item));
  // 1000 units less 500 times 2 leaves 0; any other value would mean a lost issue or a write by
  // the line filling.
  EXPECT_EQ(sales::quantity_on_hand(left.get()), start_quantity - rounds * 2 * unit);
  EXPECT_EQ(run_program({"dbtool", "verify", join(company, "/COMPANY.DB")}).status, 0);
}

}  // namespace
