/*
 * Splits lists into items, reads items as numbers and copies whole lists; the first two work on
 * views and allocate nothing.
 */
#include "screen/prompt/list_items.h"

#include <algorithm>

#include "screen/prompt/function_lists.h"

namespace screen {

std::string_view take_item(std::string_view& list) {
  const std::string_view item = list.substr(0, list.find(item_separator));
  // The last item has no separator behind it, so the cut is capped at what is left. An empty list
  // keeps yielding empty items.
  list.remove_prefix(std::min(item.size() + 1, list.size()));
  return item;
}

// Items are short, so the digits are read here rather than through a general parser.
std::optional<int64_t> item_number(std::string_view item, int64_t lowest, int64_t highest) {
  constexpr size_t max_digits = 18;  // no overflow before the range is checked
  while (item.starts_with(' ')) item.remove_prefix(1);
  while (item.ends_with(' ')) item.remove_suffix(1);
  const bool negative = item.starts_with('-');
  if (negative || item.starts_with('+')) item.remove_prefix(1);
  // A sign alone leaves an empty text here and gives none.
  if (item.empty() || item.size() > max_digits) return std::nullopt;
  int64_t value = 0;
  for (const char c : item) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

void copy_list(std::span<char> to, std::string_view from) {
  // `to` needs room for at least the NUL: with size 0 the subtraction would wrap.
  const size_t length = std::min(from.size(), to.size() - 1);
  std::replace_copy(from.begin(), from.begin() + length, to.begin(), record_item_separator,
                    item_separator);
  to[length] = '\0';
}

}  // namespace screen
