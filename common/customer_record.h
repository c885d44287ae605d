// The fields of a customer record that the look-ups and the document modules read.
#pragma once

#include <cstdint>

namespace customer {

inline constexpr int price_code = 2;
inline constexpr int credit_limit = 3;  // text: a whole number in hundredths; 0 is no limit
inline constexpr int tax_exempt = 4;    // text: any text makes the customer exempt
inline constexpr int tax_rate = 6;      // text: the tax code of the customer's area
inline constexpr int terms = 8;
inline constexpr int discount_pct = 9;  // text: millionths
inline constexpr int ship_via = 12;
inline constexpr int account_mask = 43;
inline constexpr int balance = -16;  // 8 bytes, hundredths
inline constexpr int balance_width = 8;
inline constexpr int terms_code = -20;  // 4 bytes: terms flags, when the terms text is empty
inline constexpr int terms_code_width = 4;
inline constexpr int flags = -22;  // 2 bytes
inline constexpr int flags_width = 2;

// Number fields. The accounts are six links each (main, four levels, job).
inline constexpr int name_link = 1;
inline constexpr int ship_to_links = 2;  // name records, one per occurrence
inline constexpr int salesman_link = 3;  // a name record
inline constexpr int account_a = 4;      // the default line account
inline constexpr int account_b = 5;      // the tax authority of a new point-of-sale invoice
inline constexpr int special_prices = 7;
inline constexpr int default_location = 8;   // an inventory auxiliary record
inline constexpr int account_c = 9;          // the receivable account
inline constexpr int account_c_centre = 10;  // occurrence 2: the receivable account's centre

namespace flag {
inline constexpr uint16_t hold = 0x4;          // a hold on all activity
inline constexpr uint16_t no_charge = 0x8;     // may not charge on account
inline constexpr uint16_t po_required = 0x10;  // every invoice needs a purchase order
}  // namespace flag

}  // namespace customer
