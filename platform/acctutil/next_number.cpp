#include <string>

#include "platform/acctutil/acctutil.h"

namespace acctutil {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool next_number(std::string& text) {
  size_t end = text.size();
  while (end > 0 && !is_digit(text[end - 1])) --end;
  if (end == 0) return false;
  size_t place = end;
  while (place > 0 && is_digit(text[place - 1])) {
    char& digit = text[--place];
    if (digit != '9') {
      ++digit;
      return true;
    }
    digit = '0';
  }
  // Every digit of the run carried: the run grows by a leading 1.
  text.insert(place, 1, '1');
  return true;
}

}  // namespace acctutil
