// Reading and copying the items of function lists.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/export.h"

namespace screen {

// Takes the next item off a list: up to a 0xFF, which is passed over, or the end.
OMBRIX_EXPORT std::string_view take_item(std::string_view& list);

// The item as a number from `lowest` to `highest`; none for a text that is not a decimal number or
// does not fit.
OMBRIX_EXPORT std::optional<int64_t> item_number(std::string_view item, int64_t lowest,
                                                 int64_t highest);

// Copies at most `to.size() - 1` characters and a NUL, turning record separators into 0xFF.
void copy_list(std::span<char> to, std::string_view from);

// The length of a NUL-ended list in a fixed array.
template <size_t N>
std::string_view list_of(const char (&list)[N]) {
  return {list, std::string_view(list, N).find('\0')};
}

}  // namespace screen
