// The comparison of one key part with one value, shared by the grammar's match and the record
// tests.
#pragma once

#include <string_view>

#include "platform/search/search.h"

namespace search {

// How a text lies against a part: -1 below, 0 in it, 1 above (the upper-cased, trimmed value
// compared byte by byte, '?' of the key standing for any one character).
int text_answer(const key_part_value& part, std::string_view value);

// Gives the part that `key_part` gave last the record the module left in `link`, if any.
void keep_part_link(search_block& state);

}  // namespace search
