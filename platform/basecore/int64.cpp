/*
 * Reads, writes and divides 64-bit amounts, working on unsigned magnitudes so that the most
 * negative value needs no special case.
 */
#include "platform/basecore/int64.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace basecore {
namespace {

uint64_t magnitude(int64_t value) {
  // The cast comes before the minus: negating the lowest int64_t as a signed value would overflow.
  return value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

int64_t text_to_int64(std::string_view text) {
  // For a text of blanks the search gives npos, which min cuts down to the length.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return static_cast<int64_t>(negative ? -value : value);
}

char* int64_to_text(int64_t value, char* buffer, size_t max) {
  const auto [end, error] = std::to_chars(buffer, buffer + max, value);
  // When the number does not fit, `end` is buffer + max, so the asterisks fill the whole width.
  // The buffer needs max + 1 bytes.
  if (error != std::errc{}) std::fill(buffer, end, '*');
  *end = '\0';
  return buffer;
}

int64_t int64_div(int64_t& value, int64_t divisor) {
  if (divisor == 0) return value = 0;
  const uint64_t by = magnitude(divisor);
  const uint64_t remainder = magnitude(value) % by;
  // Compares the remainder with what is left to the divisor, since doubling it could overflow. 7 /
  // 2 leaves 1, and 1 >= 2 - 1 rounds 3 up to 4.
  const uint64_t quotient = magnitude(value) / by + (remainder >= by - remainder ? 1 : 0);
  if ((value < 0) != (divisor < 0)) return value = static_cast<int64_t>(-quotient);
  // The lowest value divided by -1 gives 2^63, one more than fits, and is cut to the maximum.
  return value = std::min<uint64_t>(quotient, std::numeric_limits<int64_t>::max());
}

}  // namespace basecore
