/*
 * Checks that sets of flags written as characters read back unchanged, in the 16-bit and the wider
 * form, and that whole texts compare byte by byte. The digits stand for bits 0 to 9 and the
 * letters A to T for bits 10 to 29.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/acctutil/acctutil.h"
#include "platform/string/compare.h"

namespace {

TEST(FlagLetters, ReadBackWhatTheyWrite) {
  for (const uint16_t flags : {0x0000, 0x0001, 0x8000, 0x0A05, 0xFFFF})
    EXPECT_EQ(acctutil::flags_from_text(acctutil::flags_to_text(flags)), flags) << flags;
}

// 0x100004 has bits 2 and 20 set, hence "2K". For a value that fits 16 bits both writers must give
// the same text.
TEST(FlagLetters, WrittenOverThirtyBitsReadBackToo) {
  const std::tuple<uint32_t, const char*> cases[] = {
      {0x0, ""}, {0xC000, "EF"}, {0x10000, "G"}, {0x100004, "2K"}, {0x20000000, "T"}};
  for (const auto& [flags, text] : cases) {
    EXPECT_EQ(acctutil::flags_to_text32(flags), text);
    EXPECT_EQ(acctutil::flags_from_text(text), flags);
  }
  EXPECT_EQ(acctutil::flags_to_text32(0xFFFF), acctutil::flags_to_text(0xFFFF));
}

// "05T" is 0x1 + 0x20 + 0x20000000. Lower case counts like upper, a repeated character sets its
// bit once, and characters from U on add nothing.
TEST(FlagLetters, ReachThirtyBitsAndIgnoreWhatCallersReadThemselves) {
  const std::tuple<const char*, uint32_t> cases[] = {
      {"", 0},          {"0", 0x1},          {"9", 0x200},   {"A", 0x400},
      {"f", 0x8000},    {"G", 0x10000},      {"T", 0x20000000}, {"U", 0},
      {"Z@&%", 0},      {"05T", 0x20000021}, {"55", 0x20},   {" 1-2", 0x6}};
  for (const auto& [text, flags] : cases) EXPECT_EQ(acctutil::flags_from_text(text), flags) << text;
}

// Byte 0xE9 must sort after "z", which holds only if bytes compare as unsigned.
TEST(WholeTexts, CompareAsStrcmpDoes) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"", "", 0}, {"A", "", 1}, {"", "A", -1}, {"ABC", "ABD", -1}, {"ABD", "ABC", 1},
      {"AB", "ABC", -1}, {"SEED", "SEED", 0}, {"\xE9", "z", 1}};
  for (const auto& [a, b, order] : cases) EXPECT_EQ(text::text_compare(a, b), order) << a << " " << b;
}

}  // namespace
