// Amounts, unit prices, kit prices and totals of sales documents, in fixed point.
#include <gtest/gtest.h>

#include <limits>

#include "sales/document_totals.h"
#include "sales/linked_text.h"
#include "sales/money.h"
#include "sales/unit_price_text.h"

namespace {

using namespace sales;

// Prices carry the given number of decimals and amounts are in cents: 12.5000 x 2 is 2500. Halves
// round away from zero, so 1.2350 gives 124 and -1.2350 gives -124. A blank shipped quantity
// counts as one unit.
TEST(LineAmount, UnitPriceTimesQuantity) {
  struct amount_case {
    int64_t unit_price;
    const char* shipped;
    uint16_t decimals;
    int64_t amount;
  } const cases[] = {
      {125000, "2", 4, 2500},   {12350, "", 4, 124},  {-12350, "", 4, -124},
      {125000, "2.5", 4, 3125}, {1250, "2", 2, 2500}, {125000, "-2", 4, -2500},
  };
  for (const amount_case& each : cases) {
    EXPECT_EQ(line_amount(each.unit_price, quantity_of(each.shipped).value(), each.decimals),
              each.amount)
        << each.unit_price << " x " << each.shipped;
  }
  // Even scaled to cents the result would be twice the largest int64, so no amount comes back.
  EXPECT_EQ(line_amount(std::numeric_limits<int64_t>::max(), 200 * quantity_one, 4), std::nullopt);
}

TEST(LineAmount, TypedAmountGivesTheUnitPriceInOneDivision) {
  EXPECT_EQ(unit_price_of_amount(3000, quantity_of("4").value(), 4), 75000);
  // Dividing once keeps all four decimals; going through whole cents first would give 33300.
  EXPECT_EQ(unit_price_of_amount(1000, quantity_of("3").value(), 4), 33333);
  EXPECT_EQ(unit_price_of_amount(1000, quantity_of("3").value(), 2), 333);
  EXPECT_EQ(unit_price_of_amount(1000, 0, 4), std::nullopt);
}

TEST(LineAmount, QuantityTexts) {
  EXPECT_EQ(quantity_of("5"), 50000);
  EXPECT_EQ(quantity_of(".25"), 2500);
  EXPECT_EQ(quantity_of("-3"), -30000);
  // Blank means one unit, while a typed "0" is really zero.
  EXPECT_EQ(quantity_of(""), quantity_one);
  EXPECT_EQ(quantity_of("0"), 0);
  for (const char* bad : {"--3", "3x", "1.2.3", "-", ".", "1 2"}) {
    EXPECT_EQ(quantity_of(bad), std::nullopt) << bad;
  }
  char buffer[32];
  // Trailing zeros are dropped, and the point with them when nothing follows it.
  EXPECT_EQ(quantity_text(30000, buffer), "3");
  EXPECT_EQ(quantity_text(25000, buffer), "2.5");
  EXPECT_EQ(quantity_text(0, buffer), "0");
  EXPECT_EQ(quantity_text(-12345, buffer), "-1.2345");
}

TEST(KitPrice, SumOfComponentsOverTheKitQuantityOnce) {
  const kit_component parts[] = {{12345, 2 * quantity_one}, {10001, 1 * quantity_one}};
  // 12345 x 2 + 10001 = 34691, and half of that, 17345.5, rounds up.
  EXPECT_EQ(kit_unit_price(parts, 2 * quantity_one, 4), 17346);
  EXPECT_EQ(kit_unit_price(parts, 2 * quantity_one, 2), 173);
  // A kit quantity of 0 counts as one, so the plain sum comes back.
  EXPECT_EQ(kit_unit_price(parts, 0, 4), 34691);
}

TEST(CostBasedPrice, FactorsOfTheWholePriceOrMoreAreRefused) {
  EXPECT_EQ(cost_based_price(75000, 2500), 100000);
  // A factor of 10,000 makes the divisor 0 and a larger one makes it negative; both give no price.
  EXPECT_EQ(cost_based_price(75000, 10000), std::nullopt);
  EXPECT_EQ(cost_based_price(75000, 20000), std::nullopt);
}

// Totals at a tax rate of 65000, which is 6.5 %, with no fixed tax and no payments.
document_total totals(std::initializer_list<total_line> lines, bool paid_at_sale = false) {
  const std::vector<total_line> all(lines);
  return document_totals({all, 65000, std::nullopt, paid_at_sale, 0, 0, false});
}

TEST(DocumentTotals, TaxGrandTotalAndCash) {
  const document_total plain = totals({{2500, true, false, 0, quantity_one},
                                       {0, false, false, 0, quantity_one},  // a comment line
                                       {1000, false, false, 0, quantity_one}});
  // Only the first line is taxed: 2500 x 6.5 % = 162.5, rounded to 163. The grand total is 2500 +
  // 1000 + 163.
  EXPECT_EQ(plain.tax, 163);
  EXPECT_EQ(plain.grand, 3663);
  EXPECT_EQ(plain.due, 3663);
  EXPECT_EQ(plain.cash, 0);

  EXPECT_EQ(totals({{-2500, true, false, 0, quantity_one}}).tax, -163);

  const document_total cash = totals({{2500, true, false, 0, quantity_one}}, true);
  EXPECT_EQ(cash.cash, cash.grand);
  // A sale paid on the spot has no amount due at all, which is not the same as a due of 0.
  EXPECT_EQ(cash.due, std::nullopt);
  EXPECT_EQ(cash.paid, cash.grand);
}

TEST(DocumentTotals, CostRoundsPerLine) {
  const document_total cost =
      totals({{0, false, true, 180000, 2 * quantity_one}, {0, false, true, 61000, quantity_one}});
  // 18.0000 x 2 is 3600 and 6.1000 x 1 is 610.
  EXPECT_EQ(cost.cost, 4210);
}

TEST(DocumentTotals, PaidAmounts) {
  const std::vector<total_line> lines{{10000, false, false, 0, quantity_one}};
  EXPECT_EQ(document_totals({lines, 0, std::nullopt, false, 4000, 500, false}).paid, 4500);
  // The 500 counts as paid but does not lower the due: 10000 - 4000.
  EXPECT_EQ(document_totals({lines, 0, std::nullopt, false, 4000, 500, false}).due, 6000);
  // With the last flag set the 4000 is left out of the paid amount.
  EXPECT_EQ(document_totals({lines, 0, std::nullopt, false, 4000, 500, true}).paid, 500);
  // A given tax of 77 is added as it is, even at a rate of 0.
  EXPECT_EQ(document_totals({lines, 0, 77, false, 0, 0, false}).grand, 10077);
}

TEST(UnitPriceText, TwoAndFourDecimals) {
  // With two decimals the record holds 100 times the screen's number; with four both ways agree.
  // Text that is no number passes through unchanged.
  EXPECT_EQ(unit_price_text("12", 2, price_way::to_record), "1200");
  EXPECT_EQ(unit_price_text("1249", 2, price_way::to_screen), "12");
  EXPECT_EQ(unit_price_text("1250", 2, price_way::to_screen), "13");
  EXPECT_EQ(unit_price_text("-1250", 2, price_way::to_screen), "-13");
  EXPECT_EQ(unit_price_text("1250", 4, price_way::to_screen), "1250");
  EXPECT_EQ(unit_price_text("abc", 2, price_way::to_screen), "abc");
}

TEST(AccountMask, MergesTheNumber) {
  EXPECT_EQ(masked_number("4010", "40?5"), "4015");
  EXPECT_EQ(masked_number("4010.20", "5*"), "5010.20");
  EXPECT_EQ(masked_number("4010", "??"), "40");
  // Question marks past the end of the number add nothing, so the 9 lands right behind "40".
  EXPECT_EQ(masked_number("40", "????9"), "409");
}

}  // namespace
