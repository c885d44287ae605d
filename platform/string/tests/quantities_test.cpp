/*
 * Exercises the conversions of decimal texts with tables of inputs and expected integers, then the
 * word search on a record built in the test. The tables concentrate on the edges: empty texts,
 * texts without digits, rounding on both sides of zero and values at the limits of their types.
 */
#include "platform/string/quantities.h"

#include "tests/support/fixtures.h"

namespace {

TEST(Quantities, ShortValuesStopAtTheEndsOfTheirRange) {
  const std::pair<const char*, int16_t> cases[] = {
      {"2", 2},           {" 12 T", 12},      {"-7", -7},
      {"32767", 32767},   {"32768", 32767},   {"99999999999999999999", 32767},
      {"-32768", -32768}, {"-40000", -32768}, {"", 0},
      {"LEVEL", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(text::text_to_short(text), value) << text;
}

TEST(Quantities, ScaleAndUnscale) {
  // In "12.3.4" the second point ends the reading, leaving 12.3. "9.99995" shows a rounding that
  // carries through to a new leading digit.
  const std::tuple<const char*, int, int64_t> scaled[] = {
      {"30", 4, 300'000},     {"30.5", 4, 305'000},  {"-12.345", 4, -123'450},
      {".5", 4, 5'000},       {"1.23456", 4, 12'346}, {"-1.23455", 4, -12'346},
      {"  7 ", 2, 700},       {"abc", 4, 0},         {"", 4, 0},
      {"12.3.4", 4, 123'000}, {"+4", 0, 4},          {"9.99995", 4, 100'000},
  };
  for (const auto& [text, places, value] : scaled)
    EXPECT_EQ(text::text_scale(text, places), value) << text;
  const std::tuple<int64_t, int, const char*> unscaled[] = {
      {125'000, 4, "12.5000"}, {-5, 2, "-0.05"}, {0, 4, "0.0000"}, {42, 0, "42"},
      {INT64_MIN, 4, "-922337203685477.5808"}};
  for (const auto& [value, places, text] : unscaled)
    EXPECT_EQ(text::text_unscale(value, places), text) << value;
  EXPECT_EQ(text::text_to_long(" -1200000xyz"), -1'200'000);
  EXPECT_EQ(text::text_to_long("12.9"), 12);
  EXPECT_EQ(text::int64_to_text2(-300'000), "-300000");
}

class RecordWords : public database_test {};

// "40" counts as a whole word in "TR-40" because the hyphen is neither a letter nor a digit, while
// "tul" fails in mode 3 because an "i" follows it.
TEST_F(RecordWords, MatchAnywhereOrAsAWholeWord) {
  unique_buf record(record::rctmp());
  field::fld_put(record.get(), 1, 1, "TR-40");
  field::fld_put(record.get(), 2, 2, "Red tulip bulbs");
  const std::tuple<const char*, int, bool> cases[] = {
      {"tulip", 1, true}, {"TULIP", 3, true}, {"tul", 1, true}, {"tul", 3, false},
      {"bulbs", 7, true}, {"40", 3, true},    {"rose", 5, false}, {"TR", 0, true}};
  for (const auto& [word, mode, matches] : cases)
    EXPECT_EQ(text::text_match_at(record.get(), word, mode), matches) << word << " " << mode;
  EXPECT_FALSE(text::text_match_at(nullptr, "x", 1));
}

}  // namespace
