/*
 * Works out line amounts, tax and average prices in integer fixed point, handing back no value
 * when a price product or a scaled division fails or the divisor is zero, so callers must test the
 * result before using it.
 */
#include "seed_orders/line_totals.h"

#include "platform/basecore/muldiv.h"
#include "sales/money.h"

namespace seed_orders {
namespace {

constexpr int64_t amount_per_price = 100;  // hundredths of an amount per ten-thousandth of price

std::optional<int64_t> muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (!basecore::int64_muldiv(a, b, c, result)) return std::nullopt;
  return result;
}

}  // namespace

std::optional<int64_t> discounted_amount(int64_t unit_price, int64_t quantity, int64_t discount) {
  const auto amount = sales::line_amount(unit_price, quantity, 4);
  if (!amount || discount == 0) return amount;
  // The discount is taken from the already rounded amount: 10,000 hundredths at 250 give 10,000 x
  // 250 / 10,000 = 250 off, leaving 9,750.
  const auto off = muldiv(*amount, discount, percent_hundredths);
  if (!off) return std::nullopt;
  return *amount - *off;
}

std::optional<int64_t> value_added_tax(int64_t unit_price, int64_t quantity, int64_t rate) {
  const auto amount = sales::line_amount(unit_price, quantity, 4);
  if (!amount) return std::nullopt;
  return sales::tax_of(*amount, rate);
}

// An amount of 5,000 over a quantity of 20,000 gives 5,000 x 1,000,000 / 20,000 = 250,000, a price
// of 25.0000.
std::optional<int64_t> mix_unit_price(int64_t seed_amount, int64_t mix_quantity) {
  if (mix_quantity == 0) return std::nullopt;
  // amount (hundredths) x 100 x 10,000 / quantity (ten-thousandths)
  return muldiv(seed_amount, amount_per_price * sales::quantity_one, mix_quantity);
}

std::optional<int64_t> price_per_pound(int64_t amount, int64_t pounds) {
  if (pounds == 0) return std::nullopt;
  return muldiv(amount, amount_per_price * sales::quantity_one, pounds);
}

}  // namespace seed_orders
