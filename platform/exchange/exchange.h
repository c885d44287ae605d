// Currency conversion of documents in another currency. One rate, the installation's setting
// "EXCHANGE RATE" in millionths of the home currency per unit of the document's (1,000,000 when
// unset), serves every date and currency.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace exchange {

inline constexpr int64_t unit_rate = 1'000'000;  // a rate of 1 in millionths

namespace direction {
inline constexpr int to_document = 0;  // divides by the rate
inline constexpr int to_home = 1;      // multiplies by the rate
}  // namespace direction

// The rate in millionths: the setting, or `unit_rate` when it is unset, not a number or not above
// 0.
OMBRIX_EXPORT int64_t exchange_rate();

// The amount converted at the rate, rounded halves away from zero. An amount whose converted value
// does not fit 64 bits is given back unconverted. `day`, `from` and `to` are not read.
OMBRIX_EXPORT int64_t currency_convert(int db, uint16_t day, int from, int64_t amount, int to,
                                       int way);

// Whether the document's currency may be used: always.
OMBRIX_EXPORT int currency_check(int db, uint16_t day);

// The document's amounts to the home currency and back: nothing to do with a single rate.
OMBRIX_EXPORT void currency_to_home(int db);
OMBRIX_EXPORT void currency_to_document(int db);

// The work space's switch of documents in more than one currency: bit 0x400000 of `flag_word_6`.
inline constexpr uint32_t multiple_currencies_bit = 0x400000;

// The counterpart of the amount in a prompt of the calling task's screen, at the line: its
// whole-number text converted to the home currency (`currency_store`) or to the document's
// (`currency_store_alt`) into the prompt numbered one after it. Nothing while the task's
// multiple-currency bit is off, and nothing for an empty amount (the counterpart is emptied).
OMBRIX_EXPORT void currency_store(int db, uint16_t day, uint16_t prompt, int line);
OMBRIX_EXPORT void currency_store_alt(int db, uint16_t day, uint16_t prompt, int line);

}  // namespace exchange
