// 64-bit amount arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/export.h"

namespace basecore {

// The value of the decimal digits at the start of `text`, after blanks and a sign; 0 without any.
// The arithmetic wraps, so a 64-bit flag word may be written signed or unsigned.
OMBRIX_EXPORT int64_t text_to_int64(std::string_view text);

// Writes at most `max` characters and a NUL. A value that does not fit gives `max` asterisks,
// never a shorter number.
OMBRIX_EXPORT char* int64_to_text(int64_t value, char* buffer, size_t max);

// Divides `value` in place, rounding halves away from zero, and returns it. Division by 0 gives 0.
OMBRIX_EXPORT int64_t int64_div(int64_t& value, int64_t divisor);

}  // namespace basecore
