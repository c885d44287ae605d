// Formatting values with a picture.
//
// A numeric picture takes an integer text (an optional "-" and digits):
//   "#"   a digit place; places left of the number stay blank
//   ","   printed only between digits, else blank
//   "^"   the decimal point; the integer carries as many implied decimals as "#" follow it
//   "$$"  a floating currency sign, printed just left of the first digit; both are digit places
//   "-"   as the picture's last character, the sign place: "-" or blank
// A text picture lies between two "'" or two "`": it is filled from the right with the value's
// characters, the quote marks counting as places, and places left over stay blank.
// Every other character is printed as it is. A number with more digits than the picture has
// places fills all its digit places with "*".
//
//   "5155551234" in "'       /   -   '" gives "     515/555-1234".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/export.h"

namespace pictures {

OMBRIX_EXPORT void picture_format(std::string_view picture, std::string_view value,
                                  std::string& out);

// Several values in one picture, taken in turn by the picture's places:
//   "{{...}}"  mark-up, copied whole: its commas and other characters are no places
//   "~", "//"  the next value, printed whole
//   a numeric run ("#" or "$$", then "#", ",", "^", "$", and a "-" right after them) or a text
//             picture between quotes: the next value, formatted as `picture_format` does
// Every other character is printed as it is, and a value that is missing counts as empty. The
// result is cut to `size` - 1 characters (empty for a size of 0).
//
//   "{{x5,l105}}~{{x120,l105}}~" with "Miller", "Valley" gives
//   "{{x5,l105}}Miller{{x120,l105}}Valley".
OMBRIX_EXPORT std::string picture_format_values(std::string_view picture,
                                                std::span<const std::string> values, size_t size);

}  // namespace pictures
