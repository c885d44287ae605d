// The fields that the seed order's item class checks and discount lines read besides the order:
// the customer's authorisations and allocations beside its item list, the item's discount types,
// and the lines of a seed-edition invoice that a sales transaction links.
#pragma once

namespace seed_customer {
// Beside each item of the customer's item list (number field 7), at the item's occurrence.
inline constexpr int authorised = 31;           // text: 'Y' the customer may buy the item
inline constexpr int allocation_quantity = 48;  // text: a decimal quantity; empty none
inline constexpr int allocation_unit = 49;      // text: the unit code of the allocation
}  // namespace seed_customer

namespace seed_item {
// The item's discount types, one per occurrence.
inline constexpr int discount_names = 21;          // text (`discount_types`)
inline constexpr int discount_fraction = 22;       // text: millionths of the price
inline constexpr int discount_per_unit = 23;       // text: ten-thousandths, when the fraction is 0
inline constexpr int discount_account_main = 16;   // number: link 1 of the discount's account
inline constexpr int discount_account_level = 17;  // number: link 2
}  // namespace seed_item

// The lines of a seed-edition sales invoice, as the season's totals read them.
namespace seed_invoice_line {
inline constexpr int item = 2;           // number
inline constexpr int lot = 8;            // number
inline constexpr int quantity = 6;       // text: decimal
inline constexpr int unit = 32;          // text
inline constexpr int variety_text = 34;  // text
}  // namespace seed_invoice_line
