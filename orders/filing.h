// Filing the order on screen: the checks, and then, as one group of writes that stands whole or
// not at all, the number, the record, the commitments in items, lots and the quote, the change log
// and the counter. Deleting runs its writes in a group of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/pws.h"

namespace orders {

// 0 when the order on screen may be filed; 1 when the reason was shown and the cursor placed.
uint16_t validate_order(PWS& task, int db);
// The screen into the loaded record, written once for its address, and the order listed in its
// items, serial, lot and location records and its quote. False when a write or lock failed.
bool post_order(PWS& task, int db);
// The loaded record's stored order taken out of the records it is listed in. False when a write
// or lock failed.
bool unpost_order(PWS& task, int db);

// After a filing that wrote something: the reports the user's setting "PIM" names print the
// order `number`, one after the other, each waited for until it has closed: "5" the order
// acknowledgement, "6" the order report with its prices (form "1"), "7" the order report as a
// picking list (form "2").
void print_after_filing(PWS& task, std::string_view number);

// The start and end of the text that a failed filing shows.
inline constexpr std::string_view not_filed = "Order not filed: ";
inline constexpr std::string_view nothing_changed = ". Nothing was changed.";

}  // namespace orders
