// The words for the bits of a prompt's attribute word and of a function-list entry's when-code.
//
// A bit expression is words and numbers joined by '+', such as "display+required" or "e1+0x4000";
// a single number may be negative.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace screen_text {

struct bit_word {
  std::string_view word;
  uint64_t mask;
};

std::span<const bit_word> attribute_words();
std::span<const bit_word> when_words();

// The attribute word as the stored decimal text of its 64 bits; nothing, with the reason, for an
// unknown word.
std::optional<std::string> parse_attributes(std::string_view expression, std::string& fault);
std::string attributes_text(int64_t value);

// The when-code as the stored decimal text of a signed 32-bit value. It takes the key words
// "key311" to "key438" as well: a key entry for that key code.
std::optional<std::string> parse_when(std::string_view expression, std::string& fault);
std::string when_text(int32_t value);

}  // namespace screen_text
