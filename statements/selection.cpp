// Selections of keys: the centre selection of a run and the lists of a form line.
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr std::string_view range_word = " TO ";
constexpr size_t selection_size = 99;
constexpr size_t list_size = 199;
constexpr size_t bound_size = 19;

std::string_view cut(std::string_view text, size_t size) { return text.substr(0, size); }

// A range bound ends at its first wildcard.
std::string_view bound(std::string_view text) {
  return cut(text.substr(0, text.find_first_of("?*")), bound_size);
}

bool pattern_matches(std::string_view pattern, std::string_view key) {
  return text::text_order(pattern, key) == 0;
}

// The include ranges of a selection: a <= key <= b as whole texts compare.
bool in_range(std::string_view item, std::string_view key) {
  std::string_view low, high;
  if (!split_range(item, low, high)) return false;
  return text::text_compare(bound(low), key) <= 0 && text::text_compare(key, bound(high)) <= 0;
}

bool selects(std::string_view item, std::string_view key) {
  std::string_view low, high;
  return split_range(item, low, high) ? in_range(item, key) : pattern_matches(item, key);
}

}  // namespace

bool has_wildcard(std::string_view text) { return text.find_first_of("?*") != text.npos; }

bool split_range(std::string_view item, std::string_view& low, std::string_view& high) {
  const size_t at = item.find(range_word);
  if (at == item.npos) return false;
  low = item.substr(0, at);
  high = item.substr(at + range_word.size());
  return true;
}

// Items separated by ','; an item's part after '<' up to '>' is its exclusion, so a ',' inside
// the brackets ends the exclusion and begins a further include item. An exclusion, a range as
// well, excludes what it would select.
bool select_test(std::string_view selection, std::string_view key) {
  for (std::string_view item : text::split(cut(selection, selection_size), ',')) {
    std::string_view exclusion;
    if (const size_t open = item.find('<'); open != item.npos) {
      exclusion = item.substr(open + 1);
      exclusion = exclusion.substr(0, exclusion.find('>'));
      item = item.substr(0, open);
    }
    if (!selects(item, key)) continue;
    if (!exclusion.empty() && selects(exclusion, key)) continue;
    return true;
  }
  return false;
}

// Blanks after a ',' are skipped. A wildcard item matches character by character and must end
// where the key ends; an item "a TO b" takes the keys from a on (as the account table is searched)
// up to b over the length of b, as a line's include ranges do; any other item the equal key.
bool in_list(std::string_view list, std::string_view key) {
  for (std::string_view item : text::split(cut(list, list_size), ',')) {
    while (item.starts_with(' ')) item.remove_prefix(1);
    if (item.empty()) continue;
    std::string_view low, high;
    if (split_range(item, low, high)) {
      if (text::text_compare(key, low) >= 0 && text::text_compare_n(key, high, high.size()) <= 0) {
        return true;
      }
    } else if (has_wildcard(item) ? pattern_matches(item, key)
                                  : text::text_compare(item, key) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace statements
