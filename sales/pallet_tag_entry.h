// What a pallet-tag column's entry names: the tag typed, completed from the tag of the line above
// (a short text takes the place of its last characters), or, for an empty entry left with "+" or
// "-", the tag after the one above.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sales {

struct pallet_tag_entry {
  std::string tag;
  bool completed;  // the column must show `tag` in place of what was typed
  bool advance;    // an empty entry given the next tag: the cursor moves on
};

// None when there is nothing to check: an empty entry on line 1, or one left with another key, or
// a tag above that has no next number.
std::optional<pallet_tag_entry> read_pallet_tag_entry(std::string_view typed,
                                                      std::string_view above, int line,
                                                      uint16_t last_key);

}  // namespace sales
