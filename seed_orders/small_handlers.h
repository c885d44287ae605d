// The small handlers of the seed order screen: freight terms, the void stamp, a purchase-order
// reference, the end user carried down the lines, the scale's weight, the attached PDF documents,
// the quotation request and the quick add.
#pragma once

#include <cstdint>

#include "common/task_flags.h"

namespace seed_orders {

// The stamp wanted and being drawn (`flag_word_10`), as the invoices keep them.
inline constexpr task_flag stamp_wanted{&PWS::flag_word_10, 0x4000};
inline constexpr task_flag stamp_drawing{&PWS::flag_word_10, 0x2000};
// A weight came from the scale (`flag_word_0`).
inline constexpr task_flag weight_taken{&PWS::flag_word_0, 0x80000};
inline constexpr uint16_t scale_key = 19;
// The PDF prompt: '*' after Enter chooses a file, exit code 33 opens the line's document.
inline constexpr uint16_t choose_key = 42;
inline constexpr uint16_t exit_enter = 13;
inline constexpr uint16_t exit_open = 33;
inline constexpr uint32_t pdf_missing_flags = 4;

// Exported handlers.
void FreightPaidBy();
void say_void();
void po();
void EnterEndUser();
void GetWeight();
void PDF();
int SetQuote();
void QuikAdd();

}  // namespace seed_orders
