/*
 * Sums the digits from the right with alternating weights.
 */
#include "platform/acctutil/acctutil.h"

namespace acctutil {

int check_digit(std::string_view digits) {
  if (digits.empty()) return -1;
  int sum = 0;
  bool heavy = true;  // the rightmost data digit weighs 3
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    if (*at < '0' || *at > '9') return -1;
    sum += (*at - '0') * (heavy ? 3 : 1);
    heavy = !heavy;
  }
  constexpr int base = 10;
  // "12" sums to 2 x 3 + 1 = 7 and gives 3; the outer remainder turns 10 into 0.
  return (base - sum % base) % base;
}

}  // namespace acctutil
