// The seed edition's pricing and unit library as the seed order module uses it: the origin text of
// an order line (text field 5), which joins the line's pack text ("PA") and location ("LOC").
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/export.h"

namespace glnzb {

// The origin text of a pack text and a location: "PA:LOC". A pack text alone stays as it is
// unless it holds a ':' itself, which then gets one after it, so that `code_description` always
// gives back what was joined.
OMBRIX_EXPORT std::string describe_element(std::string_view pack, std::string_view location);

// The pack text and location of an origin text: split at its last ':'; without one, all of it is
// the pack text.
OMBRIX_EXPORT std::pair<std::string, std::string> code_description(std::string_view origin);

}  // namespace glnzb
