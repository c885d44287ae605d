// The seed edition's unit table and the conversions of quantities and prices by it.
#include "platform/_glnzb/units.h"
#include "tests/support/fixtures.h"

namespace {

using glnzb::unit_figures;

struct SeedUnits : task_test {};

constexpr unit_figures lot{500'000, 2'800};  // 50 lb a unit, 2,800 seeds a pound

TEST_F(SeedUnits, EachCodeWeighsWhatTheTableSays) {
  const struct {
    const char* code;
    std::optional<int64_t> pounds;
  } cases[] = {
      {"L", 10'000},       {"50L", 500'000},     {"C", 1'000'000}, {"U", 500'000},
      {"e", 500'000},      {"M", 3'571},         {"80M", 285'714}, {"A", std::nullopt},
      {"H", std::nullopt}, {"0L", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(glnzb::unit_pounds(c.code, lot), c.pounds);
  }
  EXPECT_THAT(shown(), ElementsAre("4 Unknown unit of measure \"0L\""));
  // Without the lot's figures the units and seeds do not convert, and nothing is told.
  EXPECT_EQ(glnzb::unit_pounds("U", {}), std::nullopt);
  EXPECT_EQ(glnzb::unit_pounds("80M", {}), std::nullopt);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedUnits, QuantitiesAndPricesConvertBothWays) {
  // 10 units of 50 lb are 500 lb, or 5 hundredweight.
  EXPECT_EQ(glnzb::convert_qty_units(100'000, "U", "L", lot), 5'000'000);
  EXPECT_EQ(glnzb::convert_qty_units(100'000, "U", "C", lot), 50'000);
  EXPECT_EQ(glnzb::convert_qty_units(5'000'000, "L", "U", lot), 100'000);
  // 36.00 a unit is 0.72 a pound, and back.
  EXPECT_EQ(glnzb::convert_qty_value(360'000, "U", "L", lot), 7'200);
  EXPECT_EQ(glnzb::convert_qty_value(7'200, "L", "U", lot), 360'000);
  // Acres never convert; an unknown code is told once for the one conversion.
  EXPECT_EQ(glnzb::convert_qty_units(10'000, "A", "L", lot), std::nullopt);
  EXPECT_EQ(glnzb::convert_qty_units(10'000, "BAG", "L", lot), std::nullopt);
  EXPECT_THAT(shown(), ElementsAre("4 Unknown unit of measure \"BAG\""));
  EXPECT_EQ(glnzb::convert_by_weight(10'000, 1, 0), std::nullopt);
  EXPECT_EQ(glnzb::convert_by_weight(INT64_MAX, 3, 2), std::nullopt);
}

}  // namespace
