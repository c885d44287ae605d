/*
 * Covers pattern order, access lists, day numbers, index keys, code sets and numeric comparison,
 * mostly as tables of inputs and expected results. The date tests depend on the process-wide
 * `today_date`, which one of them sets and puts back to 0. The key tests share `expect_ascending`,
 * which builds real index elements from a segment definition and checks neighbouring values in
 * both directions.
 */
#include "platform/index/index_definition.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "tests/support/fixtures.h"

namespace {

// The result places the name relative to the pattern: "A" ends before the "R" and gives -1,
// "BARLOW" comes after "AR" and gives 1.
TEST(Patterns, AnEndingStarMatchesAnyRest) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"AR*", "ARIAL", 0}, {"AR*", "AR", 0}, {"*", "DEJAVU", 0},  {"AR*", "A", -1},
      {"AR*", "BARLOW", 1}, {"ARIAL", "ARIAL", 0}, {"ARIAL", "ARIALX", 1}, {"AR*", "AQUA", -1}};
  for (const auto& [pattern, name, order] : cases)
    EXPECT_EQ(text::text_order(pattern, name), order) << pattern << " " << name;
}

TEST(Patterns, AQuestionMarkTakesOneCharacterAndAStarAnywhereAnyRest) {
  const std::tuple<const char*, const char*, int> cases[] = {{"4??", "4010", 1},
                                                             {"4??", "401", 0},
                                                             {"4??", "40", -1},
                                                             {"4?1*", "4010", 0},
                                                             {"4*0", "4999", 0},
                                                             {"?", "", -1},
                                                             {"5*", "4999", -1},
                                                             {"5*", "6000", 1},
                                                             {"", "", 0},
                                                             {"", "A", 1},
                                                             {".1?", ".15", 0},
                                                             {"A?C", "ABD", 1},
                                                             {"\xE9?",
                                                              "\xE9"
                                                              "A",
                                                              0},
                                                             {"A", "\xE9", 1}};
  for (const auto& [pattern, name, order] : cases)
    EXPECT_EQ(text::text_order(pattern, name), order) << pattern << " " << name;
}

// Names match only as a whole, so "AN" is not found through "ANN".
TEST(AccessLists, NameUsersSeparatedByCommasOrSlashes) {
  const std::string list = text::text_prepare_list("ann/ Joe , SUE");
  EXPECT_EQ(list, "ANN,JOE,SUE");
  EXPECT_TRUE(text::list_has(list, "ann"));
  EXPECT_TRUE(text::list_has(list, "SUE"));
  EXPECT_FALSE(text::list_has(list, "AN"));
  EXPECT_FALSE(text::list_has(list, ""));
}

// Several spellings give the same day. The zeros come from days that do not exist (29 February
// 2023, month 13), from dates outside the range, such as 31 December 1919, which would be day 0
// itself, and from text that is no date.
TEST(Dates, AreConsecutiveDayNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"01011920", 1},   {"02/29/2024", 38046}, {"030124", 38047}, {"3-1-24", 38047},
      {"123199", 29220}, {"02292023", 0},       {"13012024", 0},   {"", 0},
      {"12311919", 0},   {"01012200", 0},       {"soon", 0}};
  for (const auto& [date, day] : cases) EXPECT_EQ(text::text_to_date(date), day) << date;
}

TEST(Dates, ExpressionsOfDefaultsCountFromToday) {
  gbl().today_date = 38046;  // 29 February 2024
  // "[T-38045]" reaches day 1, the lowest valid one, and one day further back gives 0. An operator
  // without a count, or one other than plus and minus, also gives 0.
  const std::pair<const char*, int> cases[] = {
      {"[T]", 38046},   {"[t]", 38046},   {"[ T + 1 ]", 38047}, {"[T-38045]", 1},
      {"[T-38046]", 0}, {"[T+99999]", 0}, {"[T*2]", 0},         {"[X]", 0},
      {"[T+]", 0},      {"03012024", 38047}, {"", 0}};
  for (const auto& [expression, day] : cases) {
    EXPECT_EQ(text::text_to_date2(expression), day) << expression;
  }
  // Zero makes `today` read the clock again, and keeps the fixed date from reaching later tests.
  gbl().today_date = 0;
  EXPECT_NE(text::text_to_date2("[T]"), 0);  // the clock's date
}

TEST(Dates, EightDigitsAreMonthDayAndYear) {
  EXPECT_EQ(text::date_to_digits8(38046), "02292024");
  EXPECT_EQ(text::date_to_digits8(1), "01011920");
  EXPECT_EQ(text::date_to_digits8(0), "");
  // The round trip includes both ends of the range, 1 and 65535.
  for (uint16_t day : {1, 29220, 38046, 65535}) {
    EXPECT_EQ(text::text_to_date(text::date_to_digits8(day)), day);
  }
}

// Takes values in the order the index should give them. They are stored in little-endian form at
// the start of an otherwise zeroed key.
template <typename T>
void expect_ascending(const char* segment, std::vector<T> values) {
  std::string fault;
  const index_descriptor index = *indexes::parse_definition(join("x;0;", segment), fault);
  const auto element = [&](T value, dma address) {
    index_key key{};
    store_le(key.data(), value);
    index.set_address_in(key.data(), address);
    return key;
  };
  const auto compare = [&](const index_key& a, const index_key& b) {
    return text::key_compare(a.data(), b.data(), index);
  };
  for (size_t i = 1; i < values.size(); ++i) {
    // The smaller value gets the higher address, so the check passes only if the value decides
    // before the address does.
    EXPECT_GT(compare(element(values[i - 1], 9000), element(values[i], 5000)), 0) << segment;
    EXPECT_LT(compare(element(values[i], 5000), element(values[i - 1], 9000)), 0) << segment;
  }
  // With equal values the lower address sorts first; an address of 0 in the key then matches
  // whatever address the element has.
  EXPECT_GT(compare(element(values[0], 0x1F00), element(values[0], 0x2002)), 0);
  EXPECT_EQ(compare(element(values[0], 0x1F00), element(values[0], 0)), 0);
}

TEST(KeyCompare, NumbersSortByValueAndTiesByAddress) {
  // 255 and 256 are stored as FF 00 and 00 01, so comparing these numbers byte by byte would
  // reverse them.
  expect_ascending<uint16_t>("1,2,2", {0, 255, 256, 40000});
  expect_ascending<uint16_t>("-2,10,2", {1, 255, 256, 40000});
  expect_ascending<int32_t>("1,3,4", {-70000, -1, 0, 255, 256});
  expect_ascending<int64_t>("1,4,8", {-(1LL << 40), -1, 255, 256, 1LL << 40});
  expect_ascending<float>("1,5,4", {-2.5f, -1, 0, 0.5f, 300});
  expect_ascending<double>("1,6,8", {-2.5, -1, 0, 0.5, 300});
  expect_ascending<int64_t>("1,11,8", {0, 0x10FE, 0x1100});
  // Text needs the opposite treatment: "AA" read as a number is 0x4141 and would land after "B" at
  // 0x42, but byte order puts it before.
  expect_ascending<uint16_t>("1,8,2", {0, 'A', 'A' | 'A' << 8, 'B', 0xC3});  // "", A, AA, B
}

}  // namespace

// New codes are appended in the order given, existing ones keep their place and case, and removal
// takes out both "s" in "sHs" when asked for "S".
TEST(CodeSets, AddKeepsOneOfEachCodeAndRemoveTakesEveryCase) {
  EXPECT_EQ(text::set_add("", "+"), "+");
  EXPECT_EQ(text::set_add("S", "H,-"), "SH-");
  EXPECT_EQ(text::set_add("h-", "H-"), "h-");  // already there, whatever its case
  EXPECT_EQ(text::set_remove("+-H", "+,-"), "H");
  EXPECT_EQ(text::set_remove("sHs", "S"), "H");
  EXPECT_EQ(text::set_remove("", "H"), "");
  EXPECT_FALSE(text::set_has(text::set_remove("R-", "-"), "-"));
}

// "1,250" against "999" and "9" against "10" would come out the other way by characters. "1.2.3"
// and "-" are not numbers, so those rows follow byte order.
TEST(NumberCompare, NumbersCompareByValueAndOtherTextsByCharacters) {
  const struct {
    const char *a, *b;
    int order;
  } cases[] = {
      {"9", "10", -1},        {"100.5", "10", 1},    {"7", "7.00", 0},      {" 12 ", "12", 0},
      {"-2", "1", -1},        {"12.5-", "-12.5", 0}, {"-10", "-9", -1},     {"1,250", "999", 1},
      {"0.5", ".50", 0},      {"-0", "0", 0},        {"", "5", -1},         {"ABC", "9", 1},
      {"1.2.3", "1", 1},      {"0012", "12", 0},     {"-", "1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(text::text_compare_alt(c.a, c.b), c.order);
    // Swapping the arguments must flip the sign, which also covers the rows where only one side is
    // a number.
    EXPECT_EQ(text::text_compare_alt(c.b, c.a), -c.order);
  }
}
