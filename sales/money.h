// The money arithmetic of sales document lines: amounts from unit prices and quantities, unit
// prices from typed amounts, discounts, cost-based and kit prices, and the tax of a total.
//
// Every value is a 64-bit fixed-point integer: unit prices and costs in ten-thousandths (hundredths
// when the unit-price prompt shows two decimals), amounts in hundredths, quantities in
// ten-thousandths, rates and discounts in millionths. Each result is one product divided once,
// rounded halves away from zero; a result that does not fit 64 bits is refused (no value).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sales {

inline constexpr int64_t quantity_one = 10'000;   // a quantity of 1
inline constexpr int64_t price_one = 10'000;      // a unit price of 1.0000
inline constexpr int64_t millionths = 1'000'000;  // a rate or discount of 1
inline constexpr int quantity_places = 4;

// A quantity text ("5", "2.5", "-3", ".25", empty) in ten-thousandths; digits beyond four decimals
// are rounded. Empty gives `if_empty`; anything else that is no plain decimal (two signs, letters,
// two points, blanks inside) gives none.
std::optional<int64_t> quantity_of(std::string_view text, int64_t if_empty = quantity_one);

// Whether a text is a plain decimal: an optional sign, digits and at most one point, nothing else.
bool is_decimal_text(std::string_view text, bool plus_allowed = true);

// A whole-number text with an optional leading '-' ("125000", "-40"); empty gives 0; anything else
// none. The form of prices, costs, breaks and amounts in records and prompts.
std::optional<int64_t> whole_of(std::string_view text);

// A quantity in ten-thousandths as the plain decimal text of a prompt: "3", "2.5", "0".
std::string_view quantity_text(int64_t quantity, char (&buffer)[32]);

// The amount in hundredths of `quantity` at `unit_price`: price x quantity / 1,000,000 with four
// decimals of price, / 10,000 with two.
std::optional<int64_t> line_amount(int64_t unit_price, int64_t quantity, uint16_t up_decimals);

// The unit price of a typed amount over a quantity, in one division: 10.00 over 3 is 3.3333.
// None for a quantity of 0.
std::optional<int64_t> unit_price_of_amount(int64_t amount, int64_t quantity, uint16_t up_decimals);

// price x (1,000,000 - discount) / 1,000,000.
std::optional<int64_t> discounted(int64_t price, int64_t discount);

// The same, rounded once to whole hundredths (a price in ten-thousandths that ends in "00").
std::optional<int64_t> discounted_to_hundredths(int64_t price, int64_t discount);

// The price whose margin over `cost` is `factor` ten-thousandths of the price:
// cost x 10,000 / (10,000 - factor). None for a factor of 10,000 or more, which would divide by 0
// or give a negative price, and for a negative factor's overflow.
std::optional<int64_t> cost_based_price(int64_t cost, int64_t factor);

// A taxable total's tax at `rate` millionths.
std::optional<int64_t> tax_of(int64_t taxable, int64_t rate);

// The cost of a line: unit cost x quantity / 1,000,000, in hundredths.
inline std::optional<int64_t> line_cost(int64_t unit_cost, int64_t quantity) {
  return line_amount(unit_cost, quantity, 4);
}

// One component of a kit priced by its components: its price and its quantity (ten-thousandths).
struct kit_component {
  int64_t price;
  int64_t quantity;
};

// The kit's unit price: the sum of price x quantity over the components divided by the kit's
// quantity, once (and by 100 more when the unit-price prompt shows two decimals). A kit quantity
// of 0 counts as 1.
std::optional<int64_t> kit_unit_price(std::span<const kit_component> components,
                                      int64_t kit_quantity, uint16_t up_decimals);

}  // namespace sales
