// The edition's lot figures: pure live seed of a unit, and PLS pounds and units, both ways.
#include "platform/_glnget/glnget.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

struct SeedLots : seed_test {};

TEST_F(SeedLots, ALotsUnitHoldsItsWeightTimesGerminationAndPurity) {
  const dma l601 = [&] {
    const unique_buf demo(record::rcred(db, order("7000")));
    return field::fld_num(demo.get(), seed_order::lot, 1);
  }();
  ASSERT_NE(l601, 0);
  EXPECT_EQ(glnget::lot_unit_weight(db, l601), 450'800);  // 50 lb x 0.92 x 0.98
  change(l601, [](buf_block* r) { field::fld_put(r, seed_lot::purity, 1, "98%"); });
  EXPECT_EQ(glnget::lot_unit_weight(db, l601), std::nullopt);  // no number: nothing
  EXPECT_EQ(glnget::lot_unit_weight(db, 0), std::nullopt);
}

TEST_F(SeedLots, PoundsAndUnitsUndoEachOther) {
  const int64_t w = 450'800;
  for (const int64_t units : {int64_t{0}, int64_t{10'000}, int64_t{105'000}, int64_t{-25'000}}) {
    const std::optional<int64_t> pounds = glnget::units_to_pounds(units, w);
    ASSERT_TRUE(pounds);
    EXPECT_EQ(glnget::pounds_to_units(*pounds, w), units);
  }
  EXPECT_EQ(glnget::units_to_pounds(10'000, 0), std::nullopt);
  int64_t q = 4'508'000, q2 = 0, p = 8'000, p2 = 6'000;
  EXPECT_TRUE(glnget::convert_weight_pair(w, q, q2, p, p2));
  EXPECT_EQ(q, 100'000);
  EXPECT_EQ(q2, 0);
  EXPECT_EQ(p, 360'640);
  EXPECT_EQ(p2, 270'480);
  int64_t big = INT64_MAX;
  EXPECT_FALSE(glnget::convert_weight_pair(w, q, q2, big, p2));
  EXPECT_EQ(big, INT64_MAX);  // left as it was
}

}  // namespace
