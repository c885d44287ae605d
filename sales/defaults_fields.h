// What the sales document modules read of the System Defaults record of their database: settings
// in text field 2, default accounts in number field 1 as pairs of an account and its first centre.
#pragma once

namespace sales::defaults_field {

inline constexpr int settings = 2;
inline constexpr int sales_terms = 2;
inline constexpr int tax_rate = 11;  // millionths
inline constexpr int price_code = 12;
inline constexpr int ship_via = 13;
inline constexpr int cost_mode = 42;
inline constexpr int accounts = 1;

// The first occurrence of each pair.
inline constexpr int receivable = 7;
inline constexpr int inventory = 9;
inline constexpr int cost = 11;
inline constexpr int line = 13;
inline constexpr int tax = 51;
inline constexpr int discount = 55;
inline constexpr int posting = 59;
inline constexpr int fallback = 61;  // 61 and 62 are single links
inline constexpr int cash = 65;
inline constexpr int card_cash = 81;

}  // namespace sales::defaults_field
