/*
 * Divides in unsigned 128-bit magnitudes with the sign kept apart, and narrows to 64 bits only
 * after the rounded quotient has passed a range check.
 */
#include "platform/basecore/muldiv.h"

#include <limits>

namespace basecore {

bool int128_div(__int128 value, int64_t c, int64_t& result) {
  if (c == 0) {
    result = 0;
    return true;
  }
  const bool negative = (value < 0) != (c < 0);
  // Adding 1 before negating keeps the lowest 128-bit value from overflowing.
  const unsigned __int128 magnitude =
      value < 0 ? static_cast<unsigned __int128>(-(value + 1)) + 1 : static_cast<unsigned __int128>(value);
  const unsigned __int128 divisor =
      c < 0 ? static_cast<unsigned __int128>(-(static_cast<__int128>(c))) : static_cast<unsigned __int128>(c);
  unsigned __int128 quotient = magnitude / divisor;
  const unsigned __int128 rest = magnitude % divisor;
  // For 5 / 2 the rest 1 is not below 2 - 1, so the quotient 2 becomes 3.
  if (rest >= divisor - rest) ++quotient;  // a half or more goes away from zero
  // A negative result may reach 2^63, one more than a positive one.
  const unsigned __int128 limit =
      negative ? static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()) + 1
               : static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
  if (quotient > limit) return false;
  result = negative ? static_cast<int64_t>(-static_cast<__int128>(quotient))
                    : static_cast<int64_t>(quotient);
  return true;
}

bool int64_muldiv(int64_t a, int64_t b, int64_t c, int64_t& result) {
  return int128_div(static_cast<__int128>(a) * b, c, result);
}

}  // namespace basecore
