/*
 * Lays a value into a picture without changing the picture's length. A pair of equal quote marks
 * makes it a text picture; otherwise "#" or "$" makes it a number picture. Both kinds are filled
 * from the right, so that a short value ends up against the right edge.
 */
#include <algorithm>

#include "platform/using/using.h"

namespace pictures {
namespace {

bool is_quote(char c) { return c == '\'' || c == '`'; }

// Fills the places of a text picture, `out[first..last]` with its quote marks, from the right.
void fill_text(std::string& out, size_t first, size_t last, std::string_view value) {
  size_t taken = value.size();
  // The test comes before the decrement, so the loop reaches `first` even when that is 0.
  for (size_t place = last + 1; place-- > first;) {
    // The quote marks are places themselves, as are blanks; other characters stay. "5551234" in
    // the telephone picture thus leaves the "/" standing with blanks before it.
    const bool is_place = place == first || place == last || out[place] == ' ';
    if (!is_place) continue;
    // A value longer than its places loses characters at its front.
    out[place] = taken ? value[--taken] : ' ';
  }
}

void fill_number(std::string& out, std::string_view value) {
  const bool negative = value.starts_with('-');
  if (negative) value.remove_prefix(1);
  std::string digits(value.begin(), std::find_if_not(value.begin(), value.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; }));
  const size_t point = out.find('^');
  size_t decimals = 0;
  if (point != out.npos) decimals = std::count(out.begin() + point, out.end(), '#');
  // At least one whole digit must remain: "-5" with two decimals becomes "005", then "05" for the
  // fraction and "0" for the whole.
  if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string fraction = digits.substr(digits.size() - decimals);
  std::string whole = digits.substr(0, digits.size() - decimals);
  // Leading zeros go, but the last digit stays, so zero shows as "0".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));

  const size_t first_dollar = out.find("$$");
  const bool has_dollar = first_dollar != out.npos;
  const size_t sign_place = out.ends_with('-') ? out.size() - 1 : out.npos;
  size_t whole_left = whole.size(), fraction_left = fraction.size();
  bool sign_put = false;
  // From right to left the fraction runs out at the point and the whole digits follow, each loop
  // step settling one character.
  for (size_t place = out.size(); place-- > 0;) {
    char& c = out[place];
    const bool after_point = point != out.npos && place > point;
    if (place == sign_place) {
      // A positive number leaves a blank here, so columns of numbers stay aligned.
      c = negative ? '-' : ' ';
    } else if (c == '#' && after_point) {
      c = fraction_left ? fraction[--fraction_left] : '0';
    } else if (c == '^') {
      c = '.';
    } else if (c == '#' || c == ',' ||
               (has_dollar && place >= first_dollar && place < first_dollar + 2)) {
      const bool comma = c == ',';
      // A comma stays only while digits remain to its left. The first free place after them, be it
      // a comma's, takes the dollar sign, and the places beyond become blank.
      if (whole_left) {
        c = comma ? ',' : whole[--whole_left];
      } else if (has_dollar && !sign_put) {
        c = '$';
        sign_put = true;
      } else {
        c = ' ';
      }
    }
  }
  if (whole_left == 0) return;
  // Too many digits: no place shows a wrong number.
  for (size_t place = 0; place < out.size(); ++place) {
    if (place == sign_place) continue;
    // "123456" in "###^##" has four whole digits for three places and becomes "***.**"; the width
    // and the sign place are kept.
    if (out[place] >= '0' && out[place] <= '9') out[place] = '*';
  }
}

}  // namespace

void picture_format(std::string_view picture, std::string_view value, std::string& out) {
  out.assign(picture);
  const size_t open = std::find_if(out.begin(), out.end(), is_quote) - out.begin();
  if (open < out.size()) {
    // A mark without a partner, such as an apostrophe, does not make a text picture; the number
    // test below still applies.
    const size_t close = out.find(out[open], open + 1);
    if (close != out.npos) {
      fill_text(out, open, close, value);
      return;
    }
  }
  if (out.find_first_of("#$") != out.npos) fill_number(out, value);
}

}  // namespace pictures
