/*
 * Translates between bit masks and readable expressions of words joined by '+', in both
 * directions. The two tables serve reading and writing alike: parse_bits ors together the masks of
 * the terms, while bits_text takes the named masks out of a value and writes what is left as a
 * number. When-codes also pack a key code into the same 32 bits, which key_bits builds and
 * when_text takes apart.
 */
#include "tools/screen_text/bit_words.h"

#include <charconv>
#include <vector>

#include "platform/string/text.h"
#include "tools/screen_text/tokens.h"

namespace screen_text {
namespace {

constexpr uint64_t high(uint64_t mask) { return mask << 32; }

// In the order in which they are written.
constexpr bit_word attributes[] = {
    {"display", 0x2},
    {"h-bar", 0x20},
    {"required", 0x40},
    {"date", 0x80},
    {"no-stop", 0x4000},
    {"skip", 0x10000},
    {"hidden", 0x20000},
    {"multi-line", 0x40000},
    {"list-box", 0x80000},
    {"decimals2", 0x200000},
    {"decimals3", 0x400000},
    {"decimals4", 0x800000},
    {"no-default", 0x2000000},
    {"off", 0x10000000},
    {"scroll", 0x80000000},
    {"scroll-prompt", high(0x2)},
    {"protected", high(0x10)},
    {"nav-skip", high(0x80000)},
    {"window-rows", high(0x200000)},
};

// 0x2000 is left out because it marks a key entry, and the words end at bit 24, just below the key
// number.
constexpr bit_word whens[] = {
    {"e1", 0x1},
    {"e2", 0x2},
    {"e3", 0x4},
    {"e4", 0x8},
    {"e5", 0x10},
    {"e6", 0x20},
    {"e7", 0x40},
    {"e8", 0x80},
    {"e9", 0x100},
    {"e10", 0x200},
    {"e11", 0x400},
    {"e12", 0x800},
    {"e13", 0x1000},
    {"or-changed", 0x4000},
    {"or-unchanged", 0x8000},
    {"or-filled", 0x10000},
    {"or-empty", 0x20000},
    {"if-changed", 0x40000},
    {"if-unchanged", 0x80000},
    {"if-filled", 0x100000},
    {"if-empty", 0x200000},
    {"start", 0x400000},
    {"end", 0x800000},
    {"arrive", 0x1000000},
};

// A key entry: the key entry bit, and in the top seven bits the key code less 311.
constexpr std::string_view key_word = "key";
constexpr uint32_t key_entry_bit = 0x2000;
constexpr int key_shift = 25;
constexpr int first_key_code = 311;
constexpr int key_numbers = 128;
constexpr int32_t empty_when = -1;  // as 0 is
constexpr uint32_t key_number_bits = uint32_t{key_numbers - 1} << key_shift;

std::optional<uint64_t> key_bits(std::string_view word) {
  if (!word.starts_with(key_word)) return std::nullopt;
  word.remove_prefix(key_word.size());
  if (!is_plain_number(word, first_key_code, first_key_code + key_numbers - 1)) return std::nullopt;
  int code = 0;
  std::from_chars(word.data(), word.data() + word.size(), code);
  // For key313 this is 2 << 25 with 0x2000, or 0x4002000. The shift is unsigned because codes from
  // 375 up set bit 31, which must not spread into the upper half of the 64-bit result.
  return key_entry_bit | static_cast<uint32_t>(code - first_key_code) << key_shift;
}

// The bits of an expression.
std::optional<uint64_t> parse_bits(std::string_view expression, std::span<const bit_word> words,
                                   bool keys, std::string& fault) {
  // A lone number is tried first because it may be negative; -1 becomes 64 set bits here.
  if (const auto single = parse_number(expression)) return static_cast<uint64_t>(*single);
  uint64_t bits = 0;
  for (const std::string_view term : text::split(expression, '+')) {
    std::optional<uint64_t> mask;
    for (const auto& [word, word_mask] : words) {
      if (word == term) mask = word_mask;
    }
    if (!mask && keys) mask = key_bits(term);
    if (!mask) {
      if (const auto number = parse_number(term, false)) mask = static_cast<uint64_t>(*number);
    }
    if (!mask) {
      fault = text::join("unknown word \"", term, "\" in \"", expression, "\"");
      return std::nullopt;
    }
    bits |= *mask;
  }
  return bits;
}

std::string bits_text(uint64_t value, std::span<const bit_word> words, std::string first) {
  std::vector<std::string> terms;
  if (!first.empty()) terms.push_back(std::move(first));
  for (const auto& [word, mask] : words) {
    if ((value & mask) != mask) continue;
    terms.emplace_back(word);
    // Taking out each written mask leaves only the unnamed bits, so the attribute word 0x43
    // becomes display+required+1.
    value &= ~mask;
  }
  // Zero with no term before it still needs a text, so it is written as 0.
  if (value != 0 || terms.empty()) {
    terms.push_back(value < 10 ? std::to_string(value) : hex_text(value));
  }
  std::string joined;
  for (const std::string& term : terms) joined += (joined.empty() ? "" : "+") + term;
  return joined;
}

}  // namespace

std::span<const bit_word> attribute_words() { return attributes; }
std::span<const bit_word> when_words() { return whens; }

std::optional<std::string> parse_attributes(std::string_view expression, std::string& fault) {
  const auto bits = parse_bits(expression, attributes, false, fault);
  if (!bits) return std::nullopt;
  return std::to_string(static_cast<int64_t>(*bits));
}

std::string attributes_text(int64_t value) {
  // With bit 63 set the value is written as a negative decimal, which parse_bits takes back as a
  // single number.
  return value < 0 ? std::to_string(value) : bits_text(value, attributes, "");
}

std::optional<std::string> parse_when(std::string_view expression, std::string& fault) {
  const auto bits = parse_bits(expression, whens, true, fault);
  if (!bits) return std::nullopt;
  const auto value = static_cast<int64_t>(*bits);
  // Accepts both the signed and the unsigned reading of 32 bits, from -2147483648 to 4294967295.
  if (value < INT32_MIN || (value > INT32_MAX && *bits > UINT32_MAX)) {
    fault = text::join("the when-code \"", expression, "\" does not fit in 32 bits");
    return std::nullopt;
  }
  // Values above INT32_MAX wrap to negative ones: key438 is 0xFE002000, stored as -33546240.
  return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(*bits)));
}

std::string when_text(int32_t value) {
  // -1 has the key entry bit set too, and would otherwise come out as key438 with words after it.
  if (value == empty_when) return std::to_string(value);
  auto bits = static_cast<uint32_t>(value);
  if (!(bits & key_entry_bit)) {
    return value < 0 ? std::to_string(value) : bits_text(bits, whens, "");
  }
  const std::string key = text::join(key_word, first_key_code + (bits >> key_shift));
  // What remains are ordinary bits, so 0x4002001 is written as key313+e1.
  bits &= ~(key_entry_bit | key_number_bits);
  return bits == 0 ? key : bits_text(bits, whens, key);
}

}  // namespace screen_text
