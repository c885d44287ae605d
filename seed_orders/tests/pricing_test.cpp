// The prices of a seed order's lines and its totals: the price group of an item, the discount,
// the value-added tax, the mix line, the credit-limit and below-cost notices.
#include <cstring>

#include "seed_orders/line_totals.h"
#include "seed_orders/pricing.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

// A list field, one element per occurrence.
void put_list(buf_block* r, int field_number, std::initializer_list<const char*> items) {
  int occurrence = 1;
  for (const char* item : items) field::fld_put(r, field_number, occurrence++, item);
}

struct SeedPricing : seed_test {
  void SetUp() override {
    start();
    take_recorded_calls();
    shown();
    wb().order_tax_rate = 0;
    std::strcpy(wb().customer_price_code, "A");
    const auto first_line = [&](std::string_view number, int field_number) {
      const unique_buf stored(record::rcred(db, order(number)));
      return field::fld_num(stored.get(), field_number, 1);
    };
    l601 = first_line("7000", seed_order::lot);
    l602 = first_line("7001", seed_order::lot);
    soybean = first_line("7000", seed_order::item);
    ASSERT_NE(l601, 0);
    ASSERT_NE(l602, 0);
    ASSERT_NE(soybean, 0);
    change(l601, [](buf_block* r) {
      put_list(r, seed_lot::price_codes, {"A", "A"});
      put_list(r, seed_lot::price_breaks, {"0", "10000"});  // from 0 and from 100 units
      put_list(r, seed_lot::prices, {"420000", "405000"});
    });
  }
  // A line of the soybean with a lot and a quantity.
  void soy_line(int line, dma lot, std::string_view quantity) {
    put_slot_link(wb(), in, soybean, line);
    put_slot_link(wb(), in, lot, line, 1);
    put_slot(wb(), qo, quantity, line);
    put_slot(wb(), um, "U", line);
  }
  dma l601 = 0, l602 = 0, soybean = 0;
};

TEST_F(SeedPricing, TheArithmeticOfALineIsExact) {
  // "DI" 500 (5.00 percent) on 123.45 takes 6.17 off.
  EXPECT_EQ(discounted_amount(1'234'500, 10'000, 500), 11'728);
  EXPECT_EQ(discounted_amount(1'234'500, 10'000, 0), 12'345);
  // 7.25 percent of 100.00 is 7.25, "VR" in ten-thousandths of a percent.
  EXPECT_EQ(value_added_tax(1'000'000, 10'000, 72'500), 725);
  // 120 units at 40.50 over 5,409.6 pounds: 0.8984 a pound.
  EXPECT_EQ(price_per_pound(486'000, 54'096'000), 8'984);
  EXPECT_EQ(price_per_pound(486'000, 0), std::nullopt);
  EXPECT_EQ(mix_unit_price(10'000, 0), std::nullopt);
  EXPECT_EQ(discounted_amount(INT64_MAX / 2, INT64_MAX / 2, 0), std::nullopt);
}

TEST_F(SeedPricing, PriceLineWritesAmountsTaxesAndTotals) {
  put_slot(wb(), up, "1234500", 1);
  put_slot(wb(), qo, "1", 1);
  put_slot(wb(), di, "500", 1);
  put_slot(wb(), tx, "Y", 1);
  put_slot(wb(), up, "1000000", 2);  // an empty quantity counts 1
  put_slot(wb(), vx, "N", 1);
  put_slot(wb(), vx, "Y", 2);
  put_slot(wb(), vr, "72500", 2);
  wb().order_tax_rate = 50'000;  // 5 percent on the taxable 117.28
  task.cur_line = 1;
  price_line(db, 0);
  EXPECT_EQ(text(am, 1), "11728");
  EXPECT_EQ(text(am, 2), "10000");
  EXPECT_EQ(text(vt, 1), "");
  EXPECT_EQ(text(vt, 2), "725");
  EXPECT_EQ(text(zw), "1311");   // 5.86 + 7.25
  EXPECT_EQ(text(gt), "22314");  // 117.28 + 100.00 + 5.86
  EXPECT_EQ(text(tp), "0");
  EXPECT_EQ(text(p1), "");
}

TEST_F(SeedPricing, TwoLinesOfOneGroupArePricedForTheirSum) {
  soy_line(1, l601, "60");
  soy_line(2, l602, "60");  // L602 prices as its parent L601
  task.cur_line = 2;
  recompute_line(task, db);
  EXPECT_EQ(text(up, 1), "405000");
  EXPECT_EQ(text(up, 2), "405000");
  price_line(db, 0);
  EXPECT_EQ(text(am, 1), "243000");
  EXPECT_EQ(text(gt), "486000");
  // 50 lb a unit: 120 units are 6,000 lb, at 0.81 a pound.
  EXPECT_EQ(text(lb, 1), "3,000");
  EXPECT_EQ(text(tp), "6,000");
  EXPECT_EQ(text(p1), "8100");
}

TEST_F(SeedPricing, ALineWithAPriceKeepsItAndOtherPriceDataLeaveTheGroup) {
  soy_line(1, l601, "60");
  put_slot(wb(), up, "430000", 1);
  soy_line(2, l601, "50");
  task.cur_line = 2;
  recompute_line(task, db);
  EXPECT_EQ(text(up, 1), "430000");  // kept
  EXPECT_EQ(text(up, 2), "405000");  // for 110 units

  // L602 with prices of its own: its line is no longer of the group, whose 50 units pay 42.00.
  change(l602, [](buf_block* r) {
    field::fld_put(r, seed_lot::price_codes, 1, "A");
    field::fld_put(r, seed_lot::price_breaks, 1, "0");
    field::fld_put(r, seed_lot::prices, 1, "399000");
  });
  put_slot_link(wb(), in, l602, 1, 1);
  put_slot(wb(), up, "", 2);
  recompute_line(task, db);
  EXPECT_EQ(text(up, 2), "420000");
  EXPECT_EQ(text(up, 1), "430000");
}

TEST_F(SeedPricing, APriceBreakThatIsNoNumberIsToldAndTheLineKeepsWhatWasTyped) {
  change(l601, [](buf_block* r) { put_list(r, seed_lot::price_breaks, {"0", "1OO"}); });
  soy_line(1, l601, "120");
  put_slot(wb(), up, "", 1);
  task.cur_line = 1;
  recompute_line(task, db);
  EXPECT_THAT(shown(), ElementsAre("44 Lot L601: row 2 of its price data is no number (1OO)"));
  EXPECT_EQ(text(up, 1), "");
  EXPECT_EQ(text(qo, 1), "120");
}

TEST_F(SeedPricing, TheCreditNoticeComesOncePerOrder) {
  wb().credit_limit = 12'000;
  wb().credit_balance = 5'000;
  put_slot(wb(), na, "C100");
  put_slot(wb(), up, "1000000", 1);  // 100.00
  task.cur_line = 1;
  price_line(db, 0);
  EXPECT_THAT(shown(), ElementsAre("10 Customer exceeds credit limit. Redo as CASH sale"));
  put_slot(wb(), up, "1100000", 1);
  price_line(db, 0);
  EXPECT_THAT(shown(), IsEmpty());
  // The customer's other open orders count: C100's 7000 is 1,220.64 (450.8 at 0.80 and 4 at
  // 215.00; the voided 6999 is not counted), which takes this order of 100.00 over 150.00.
  wb().credit_warned = 0;
  wb().credit_balance = 0;
  wb().credit_limit = 15'000;
  put_slot_link(wb(), na, find(file_kind::name, "C100"));
  put_slot(wb(), up, "1000000", 1);
  price_line(db, 0);
  EXPECT_THAT(shown(), ElementsAre("10 Customer exceeds credit limit. Redo as CASH sale"));
  wb().credit_warned = 0;
  wb().order_address = order("7000");  // the order on the screen is not counted twice
  price_line(db, 0);
  EXPECT_THAT(shown(), IsEmpty());
  wb().order_address = 0;
  put_slot_link(wb(), na, 0);

  // Cash terms are never checked.
  wb().credit_warned = 0;
  put_slot(wb(), te, "CASH");
  price_line(db, 0);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedPricing, TheBelowCostNoticeComesOncePerLine) {
  put_slot(wb(), uc, "100000", 1);
  put_slot(wb(), up, "90000", 1);
  task.cur_line = 1;
  price_line(db, 0);
  EXPECT_THAT(shown(), ElementsAre("2000000 Selling price of this line is below cost"));
  put_slot(wb(), up, "80000", 1);
  price_line(db, 0);
  EXPECT_THAT(shown(), IsEmpty());
  put_slot(wb(), uc, "100000", 2);
  put_slot(wb(), up, "50000", 2);
  task.cur_line = 2;
  price_line(db, 0);
  EXPECT_THAT(shown(), ElementsAre("2000000 Selling price of this line is below cost"));
  // The loader's totals give no notice.
  task.cur_line = 1;
  price_line(db, 1);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedPricing, AMixLineIsPricedFromItsSeedComponents) {
  const dma hybrid = find(file_kind::inventory, "CN-8120");
  const dma inoculant = find(file_kind::inventory, "INOC-S");
  change(hybrid, [](buf_block* r) { field::fld_put(r, seed_item::item_class, 1, "OSM"); });
  put_slot_link(wb(), in, hybrid, 1);
  put_slot(wb(), um, "U", 1);
  soy_line(2, l601, "10");
  put_slot(wb(), up, "420000", 2);
  soy_line(3, l601, "20");
  put_slot(wb(), up, "405000", 3);
  put_slot_link(wb(), in, inoculant, 4);
  put_slot(wb(), qo, "4", 4);
  put_slot(wb(), up, "125000", 4);
  task.cur_line = 3;
  price_line(db, 0);
  EXPECT_EQ(text(qo, 1), "30");
  EXPECT_EQ(text(up, 1), "410000");  // 1,230.00 over 30 units
  EXPECT_EQ(text(am, 1), "123000");
  EXPECT_EQ(text(am, 2), "");  // priced into the mix
  EXPECT_EQ(text(am, 3), "");
  EXPECT_EQ(text(am, 4), "5000");  // the non-seed line counts on its own
  EXPECT_EQ(text(gt), "128000");
  EXPECT_EQ(text(lb, 2), "500");  // weighed, 50 lb a unit
  EXPECT_EQ(text(lb, 1), "");     // the mix's own unit has no known weight
  EXPECT_EQ(text(tp), "0");

  // Components whose quantities total 0 leave the mix line's price as it was.
  put_slot(wb(), qo, "0", 2);
  put_slot(wb(), qo, "0", 3);
  price_line(db, 0);
  EXPECT_EQ(text(up, 1), "410000");
}

TEST(SeedClassCodes, ACodeIsMatchedWhole) {
  const struct {
    const char* set;
    const char* code;
    bool has;
  } cases[] = {
      {"NSD", "OSM", false},  // no letters of another code
      {"NSD", "NSD", true},
      {"ALC,NSD", "nsd", true},
      {"VOLSOY140M VOLCORN80M", "VOLCORN80M", true},
      {"VOLSOY140M", "VOL", false},
      {"", "NTX", false},
  };
  for (const auto& c : cases) EXPECT_EQ(class_has(c.set, c.code), c.has) << c.set << " " << c.code;
  EXPECT_EQ(class_add("CRT", "Certified"), "CRT,Certified");
  EXPECT_EQ(class_add("CRT,Certified", "Certified"), "CRT,Certified");
}

}  // namespace
