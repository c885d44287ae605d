// The fields of items and customers that line pricing reads, beyond those of the look-ups.
#pragma once

#include <cstdint>

namespace sales {

// An item's price table: price row r is occurrence r of each per-row field.
namespace price_field {
inline constexpr int prices = 9;         // text, ten-thousandths
inline constexpr int breaks = 10;        // text, hundredths of a unit: "500" is 5
inline constexpr int codes = 11;         // text
inline constexpr int row_tax = 12;       // text; 'N' first: not taxable
inline constexpr int factor = 17;        // text, ten-thousandths of the price: the margin over cost
inline constexpr int sale_price = 19;    // text, ten-thousandths
inline constexpr int sale_from = 20;     // text, a date
inline constexpr int sale_to = 21;       // text, a date
inline constexpr int group_code = 25;    // text
inline constexpr int category = 26;      // text
inline constexpr int accounts = 1;       // number: occurrences 1 to 6, three account pairs
inline constexpr int row_account = 4;    // number, one per price row
inline constexpr int row_center = 5;     // number, one per price row
inline constexpr int cost = -10;         // 8 bytes, ten-thousandths
inline constexpr int cost_b = -34;       // 8 bytes; all ones marks a cost-based price
inline constexpr int cost_c = -58;       // 8 bytes, ten-thousandths: a third cost
inline constexpr int flags = -2;         // 2 bytes
inline constexpr int price_flags = -50;  // 4 bytes
inline constexpr int wide = 8, narrow = 2, word = 4;
}  // namespace price_field

inline constexpr int64_t cost_based_mark = -1;

// `price_field::flags`
namespace item_bit {
inline constexpr uint32_t not_taxable = 0x8;
inline constexpr uint32_t no_stock_rule = 0x10;
inline constexpr uint32_t kit = 0x800;
inline constexpr uint32_t price_typed = 0x1000;
}  // namespace item_bit

// `price_field::price_flags`
namespace price_bit {
inline constexpr uint32_t no_discounts = 0x2;  // neither the special-row nor the customer discount
inline constexpr uint32_t category_pricing = 0x20;
inline constexpr uint32_t no_stock_rule = 0x40;
inline constexpr uint32_t gift_certificate = 0x80;
// Prices from costs, for a row without price: 0x100, a cost x the factor rounded to 0.0100;
// without it 0x10, the third cost x the factor.
inline constexpr uint32_t from_cost_rounded = 0x100;
inline constexpr uint32_t from_third_cost = 0x10;
}  // namespace price_bit

// A customer's special-price rows: row i is occurrence i of each.
namespace special_field {
inline constexpr int price_code = 25;  // text: the line's price code
inline constexpr int price = 26;       // text, ten-thousandths
inline constexpr int kind = 28;        // text: 'C' by category, 'P' by group code, else by item
inline constexpr int code = 29;        // text: the category or group code
inline constexpr int discount = 30;    // text, millionths: 100000 is 10 %
inline constexpr int first_date = 45;  // text; empty is open
inline constexpr int last_date = 46;   // text; empty is open
inline constexpr int item = 7;         // number: the item's link
}  // namespace special_field

inline constexpr char by_category = 'C';
inline constexpr char by_group = 'P';
inline constexpr size_t special_code_limit = 39;

}  // namespace sales
