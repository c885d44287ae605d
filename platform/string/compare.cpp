#include "platform/string/compare.h"

#include <algorithm>
#include <cctype>

namespace text {

uint32_t text_hash(std::string_view text) {
  constexpr uint32_t offset_basis = 2166136261u, prime = 16777619u;
  uint32_t hash = offset_basis;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * prime;
  return hash;
}

int text_compare_n(std::string_view a, std::string_view b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int x = i < a.size() ? static_cast<uint8_t>(a[i]) : 0;
    const int y = i < b.size() ? static_cast<uint8_t>(b[i]) : 0;
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

size_t text_find_nocase(std::string_view text, std::string_view needle) {
  const auto same = [](char x, char y) {
    return std::toupper(static_cast<uint8_t>(x)) == std::toupper(static_cast<uint8_t>(y));
  };
  const auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(), same);
  return found == text.end() && !needle.empty() ? std::string_view::npos
                                                : static_cast<size_t>(found - text.begin());
}

}  // namespace text
