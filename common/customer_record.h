// The fields of a customer record that the look-ups and the document modules read.
#pragma once

#include <cstdint>

namespace customer {

inline constexpr int price_code = 2;
inline constexpr int credit_limit = 3;  // text: a whole number in hundredths; 0 is no limit
inline constexpr int discount_pct = 9;  // text: millionths
inline constexpr int balance = -16;     // 8 bytes, hundredths
inline constexpr int balance_width = 8;
inline constexpr int flags = -22;  // 2 bytes
inline constexpr int flags_width = 2;

namespace flag {
inline constexpr uint16_t hold = 0x4;          // a hold on all activity
inline constexpr uint16_t no_charge = 0x8;     // may not charge on account
inline constexpr uint16_t po_required = 0x10;  // every invoice needs a purchase order
}  // namespace flag

}  // namespace customer
