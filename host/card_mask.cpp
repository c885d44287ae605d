/*
 * Goes through a copy of the text one run of digits at a time and writes the X's in place, so the
 * length and the text between the runs stay as they were.
 */
#include "host/card_mask.h"

#include <cstdlib>

#include "platform/cardgate/cardgate.h"

namespace host {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool card_net_on() {
  const char* value = std::getenv("OMBRIX_CARD_NET");
  return !value || std::string_view(value) != "off";
}

std::string mask_card_numbers(std::string_view text) {
  std::string out(text);
  size_t at = 0;
  while (at < out.size()) {
    if (!is_digit(out[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < out.size() && is_digit(out[end])) ++end;
    if (cardgate::is_card_number(std::string_view(out).substr(at, end - at))) {
      // The test `i + 4 < end` spares the last four: in a 16-digit run at 0, positions 0 to 11 are
      // overwritten.
      for (size_t i = at; i + 4 < end; ++i) out[i] = 'X';
    }
    at = end;
  }
  return out;
}

}  // namespace host
