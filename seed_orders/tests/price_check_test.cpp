// The price check of a line (`check_below_cost`) and its pricing basis (`pls`): the unit price of a
// typed amount, the tax cells, the below-cost notice, the PLS factor and the switch between units
// and pounds of pure live seed.
#include <cstring>

#include "common/seed_order_records.h"
#include "platform/_glnget/glnget.h"
#include "sales/document_flags.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

struct SeedPriceCheck : seed_test {
  void SetUp() override {
    start();
    shown();
    wb().order_tax_rate = 0;
  }
  void at(slot s, int line = 1) {
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
  }
};

TEST_F(SeedPriceCheck, TheUnitPriceOfATypedAmount) {
  const struct {
    const char* qo;
    const char* oq;
    const char* am;
    const char* up_before;
    const char* up;
    const char* am_after;
  } cases[] = {
      {"3", "", "15000", "", "500000", "15000"},  // 150.00 over 3 is 50.0000
      {"", "", "15000", "", "1500000", ""},       // an empty quantity divides by 1
      {"", "7", "15000", "", "1500000", ""},      // and so does one of 0
      {"3", "", "10000", "", "333333", ""},       // 100.00 over 3, rounded once
      {"3", "", "0", "405000", "", ""},           // 0 empties the amount and the price
      {"3", "", "0", "0", "00000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.qo) + " " + c.am);
    put_slot(wb(), qo, c.qo, 1);
    put_slot(wb(), oq, c.oq, 1);
    put_slot(wb(), am, c.am, 1);
    put_slot(wb(), up, c.up_before, 1);
    put_slot(wb(), tx, "", 1);
    at(am);
    check_below_cost(db);
    EXPECT_EQ(text(up), c.up);
    if (*c.up && std::string(c.up) != "00000") {
      EXPECT_EQ(text(tx), "Y");
    } else {
      EXPECT_EQ(text(am), "");
    }
  }
}

TEST_F(SeedPriceCheck, AwayFromTheAmountThePriceStaysToItsLastPlace) {
  put_slot(wb(), qo, "7", 1);
  put_slot(wb(), up, "1234", 1);  // 0.1234: 0.86 for the seven, which gives back no 0.1234
  std::strcpy(wb().tax_text, "EXEMPT");
  put_slot(wb(), tx, "", 1);
  at(qo);
  check_below_cost(db);
  EXPECT_EQ(text(up), "1234");
  EXPECT_EQ(text(tx), "N");
  // With no price the amount is emptied and the price left alone.
  put_slot(wb(), up, "", 1);
  put_slot(wb(), am, "5000", 1);
  check_below_cost(db);
  EXPECT_EQ(text(am), "");
  EXPECT_EQ(text(up), "");
}

TEST_F(SeedPriceCheck, TheTaxCells) {
  settings("NONINVTAXRATE = 4\n");
  start();
  EXPECT_EQ(wb().settings.non_inventory_rate, 40'000);
  put_slot(wb(), qo, "2", 1);
  put_slot(wb(), up, "1000000", 1);
  put_slot(wb(), vx, "Y", 1);
  at(qo);
  check_below_cost(db);
  // The rate defaults to the non-inventory rate.
  EXPECT_EQ(text(vr), "40000");
  put_slot(wb(), vr, "72500", 1);
  check_below_cost(db);
  EXPECT_EQ(text(vt), "1450");  // 7.25 percent of 200.00
  put_slot(wb(), vx, "N", 1);
  check_below_cost(db);
  EXPECT_EQ(text(vt), "");
}

TEST_F(SeedPriceCheck, TheBelowCostNoticeOncePerLine) {
  for (const int line : {1, 2}) {
    put_slot(wb(), qo, "1", line);
    put_slot(wb(), uc, "500000", line);
    put_slot(wb(), up, "400000", line);
  }
  at(qo, 1);
  check_below_cost(db);
  EXPECT_THAT(shown(), ElementsAre("2000000 Selling price of this line is below cost"));
  put_slot(wb(), up, "300000", 1);
  check_below_cost(db);
  EXPECT_THAT(shown(), IsEmpty());
  at(qo, 2);
  check_below_cost(db);
  EXPECT_THAT(shown(), ElementsAre("2000000 Selling price of this line is below cost"));
  at(qo, 1);
  check_below_cost(db);
  EXPECT_THAT(shown(), ElementsAre("2000000 Selling price of this line is below cost"));
  put_slot(wb(), up, "600000", 1);
  wb().below_cost_warned_line = 0;
  check_below_cost(db);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedPriceCheck, ThePlsFactorFromGerminationAndPurity) {
  const struct {
    const char* ge;
    const char* pu;
    const char* ps;
  } cases[] = {
      {"9500", "9800", "9310"}, {"", "9800", "9800"}, {"9500", "", "9500"}, {"", "", "10000"}};
  for (const slot s : {ge, pu}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.ge) + "/" + c.pu);
      put_slot(wb(), ge, c.ge, 1);
      put_slot(wb(), pu, c.pu, 1);
      at(s);
      pls();
      EXPECT_EQ(text(ps), c.ps);
    }
  }
  at(qo);
  put_slot(wb(), ps, "1", 1);
  pls();
  EXPECT_EQ(text(ps), "1");
}

TEST_F(SeedPriceCheck, TheBasisSwitchesAndComesBack) {
  const struct {
    const char* unit;
    const char* factor;
    const char* quantity;
    const char* price;
    const char* pls_quantity;  // null: unconverted
    const char* pls_price;
  } cases[] = {
      {"U", "9310", "10", "405000", "9.31", "435016"},
      {"U", "450800", "10", "405000", "450.8", "8984"},
      {"A", "9310", "10", "405000", nullptr, nullptr},
      {"H", "9310", "10", "405000", nullptr, nullptr},
  };
  put_slot_link(wb(), in, find(file_kind::inventory, "SB-2950"), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.factor);
    put_slot(wb(), um, c.unit, 1);
    put_slot(wb(), ps, c.factor, 1);
    put_slot(wb(), qo, c.quantity, 1);
    put_slot(wb(), oq, c.quantity, 1);
    put_slot(wb(), up, c.price, 1);
    put_slot(wb(), pl, "", 1);
    at(pl);
    pls();
    EXPECT_EQ(text(pl), pls_checkmark);
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_EQ(text(qo), c.pls_quantity ? c.pls_quantity : c.quantity);
    EXPECT_EQ(text(oq), c.pls_quantity ? c.pls_quantity : c.quantity);
    EXPECT_EQ(text(up), c.pls_price ? c.pls_price : c.price);
    at(pl);
    pls();
    EXPECT_EQ(text(pl), "");
    EXPECT_EQ(text(qo), c.quantity);
    EXPECT_EQ(text(oq), c.quantity);
    // Within one unit of the last place of the price; exact for the demo's factor.
    const int64_t back = std::stoll(text(up)), before = std::stoll(c.price);
    EXPECT_LE(std::abs(back - before), 1);
    if (std::string(c.factor) == "9310") {
      EXPECT_EQ(back, before);
    }
    shown();
  }
  // The cursor passing over the mark of a line without an item leaves it.
  put_slot(wb(), qo, "10", 2);
  at(pl, 2);
  pls();
  EXPECT_EQ(text(pl, 2), "");
  EXPECT_EQ(text(qo, 2), "10");
}

TEST_F(SeedPriceCheck, TheCurrencyCounterpartOnlyWithMoreThanOneCurrency) {
  settings("EXCHANGE RATE = 2000000\n");
  const uint16_t amount = prompt(am);
  const struct {
    bool multiple;
    const char* value;
    const char* before;
    const char* counterpart;
  } cases[] = {{false, "15000", "7", "7"}, {true, "15000", "7", "30000"}, {true, "", "7", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.multiple) {
      set_flag(task, multiple_currencies);
    } else {
      clear_flag(task, multiple_currencies);
    }
    field::fld_put(0, amount, 1, c.value);
    field::fld_put(0, amount + 1, 1, c.before);
    at(am);
    StoreCurrency();
    EXPECT_EQ(field::fld_text(0, amount + 1, 1), c.counterpart);
  }
  clear_flag(task, multiple_currencies);
}

TEST(SeedPlsConversions, UnitsAndPoundsUndoEachOther) {
  const struct {
    int64_t factor, value;
    bool exact;
  } cases[] = {
      // The demo's factors: L601's 45.08 PLS pounds a unit and 0.931 from GE and PU.
      {450'800, 100'000, true},
      {9'310, 100'000, true},
      {9'310, 4'050'000, true},
      {450'800, 1'200'000, true},
      // Others come back within one unit of the last place.
      {9'999, 12'345, false},
      {333'333, 7, false},
      {450'800, 405'000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    const auto there = glnget::units_to_pounds(c.value, c.factor);
    ASSERT_TRUE(there.has_value());
    const auto back = glnget::pounds_to_units(*there, c.factor);
    ASSERT_TRUE(back.has_value());
    if (c.exact) {
      EXPECT_EQ(*back, c.value);
    } else {
      EXPECT_LE(std::abs(*back - c.value), 1);
    }
  }
  EXPECT_EQ(glnget::units_to_pounds(10'000, 0), std::nullopt);
}

}  // namespace
