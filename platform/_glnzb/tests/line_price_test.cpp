/*
 * Checks `line_price_calc` against small price lists: the choice among breaks, the fallback and
 * special price, and the report of an unreadable row.
 */
#include "platform/_glnzb/line_price.h"

#include <gtest/gtest.h>

namespace {

using glnzb::line_price_calc;
using glnzb::price_data;

// Codes A, A, B: A at 42.0000 from 0 and 40.5000 from 100 units, B at 39.0000.
const price_data demo{
    "A\xff"
    "A\xff"
    "B",
    "0\xff"
    "10000\xff"
    "0",
    "420000\xff"
    "405000\xff"
    "390000"};

TEST(LinePriceCalc, TakesTheHighestBreakAtOrBelowTheQuantity) {
  // The break of 10000 lies at 1,000,000, so 990,000 just misses it and 1,000,000 just reaches it.
  struct row {
    const char* code;
    int64_t quantity;
    int64_t price;
  };
  const row rows[] = {
      {"A", 990'000, 420000},                         // 99 units
      {"A", 1'000'000, 405000},                       // exactly 100 units
      {"A", 1'200'000, 405000},                       // 120
      {"B", 1'200'000, 390000}, {"C", 1'200'000, 0},  // no row of the code
  };
  for (const row& r : rows) {
    EXPECT_EQ(line_price_calc(demo, r.code, r.quantity).price, r.price) << r.code << r.quantity;
  }
}

TEST(LinePriceCalc, NoBreakReachedTakesTheCodesFirstRowAndASpecialPriceWins) {
  // The literals are cut after each separator because "\xffA" would be read as one longer hex
  // escape. The breaks here lie at 50 and 100 units, both above the one unit asked for.
  const price_data high{
      "A\xff"
      "A",
      "5000\xff"
      "10000",
      "410000\xff"
      "400000"};
  EXPECT_EQ(line_price_calc(high, "A", 10'000).price, 410000);
  EXPECT_EQ(line_price_calc(high, "A", 10'000, 2'500'000).price, 2'500'000);
  EXPECT_EQ(line_price_calc(high, "A", 10'000, 0).price, 0);
}

TEST(LinePriceCalc, ABreakThatIsNoNumberNamesItsRow) {
  // The second break holds a letter O in place of a zero. Row 1 already applies, yet the bad row
  // still ends the pricing.
  const price_data bad{
      "A\xff"
      "A",
      "0\xff"
      "1O0",
      "420000\xff"
      "405000"};
  const auto answer = line_price_calc(bad, "A", 1'200'000);
  EXPECT_EQ(answer.bad_row, 2);
  EXPECT_EQ(answer.bad_text, "1O0");
  // A row of another code is never read.
  EXPECT_EQ(line_price_calc(bad, "B", 1'200'000).bad_row, 0);
}

}  // namespace
