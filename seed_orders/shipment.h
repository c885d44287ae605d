// The order's shipment number and the next pallet tag.
#pragma once

#include <string>
#include <string_view>

#include "common/pws.h"

namespace seed_orders {

// The installation's company prefix of shipment numbers, seven digits.
inline constexpr std::string_view shipment_prefix_setting = "SHIPMENT PREFIX";
inline constexpr size_t shipment_prefix_digits = 7;
inline constexpr size_t shipment_order_digits = 9;
inline constexpr uint32_t shipment_refusal_flags = 0x800;

// The shipment number of an order: the prefix, the order number's last nine digits zero-filled,
// and the check digit. `number` empty and `reason` said when the prefix is not seven digits or the
// order number is empty or holds a character that is no digit.
struct shipment_result {
  std::string number;
  std::string reason;
};
shipment_result shipment_number(std::string_view prefix, std::string_view order_number);

// Exported handler.
void GetPalletTagNumber();

}  // namespace seed_orders
