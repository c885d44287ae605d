// The fixed-point arithmetic of a seed order's lines and totals: a line's amount with its discount,
// its value-added tax, the order's tax and totals and the average price per pound.
//
// Unit prices in ten-thousandths, quantities in ten-thousandths (an empty quantity counts 1),
// amounts in hundredths, pounds in ten-thousandths, the discount "DI" in hundredths of a percent,
// rates in millionths ("VR" 72,500 is 7.25 percent).
#pragma once

#include <cstdint>
#include <optional>

namespace seed_orders {

inline constexpr int64_t percent_hundredths = 10'000;  // "DI" of 100 percent

// The amount of a line: price x quantity, less the discount, each product rounded once. None when
// a product does not fit.
std::optional<int64_t> discounted_amount(int64_t unit_price, int64_t quantity, int64_t discount);

// The value-added tax of a line (hundredths): price x quantity x rate, before the discount.
std::optional<int64_t> value_added_tax(int64_t unit_price, int64_t quantity, int64_t rate);

// A mix line's unit price: the seed components' amount over their quantity; none for a quantity
// of 0, when the mix line keeps its price.
std::optional<int64_t> mix_unit_price(int64_t seed_amount, int64_t mix_quantity);

// The average price per pound (ten-thousandths) of an amount over pounds; none for 0 pounds.
std::optional<int64_t> price_per_pound(int64_t amount, int64_t pounds);

}  // namespace seed_orders
