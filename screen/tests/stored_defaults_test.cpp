/*
 * Checks how default texts in a screen record reach its prompts and how new ones are written to
 * the record. A test describes the prompts with prompts, put and attributes, calls build, and then
 * runs load_defaults or store_defaults. Prompt number 0 walks the whole screen and fills what is
 * still empty, while a single number replaces what that prompt held.
 */
#include "screen/prompt/stored_defaults.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
namespace f = screen_field;

struct StoredDefaults : screen_test {
  StoredDefaults() { gbl().today_date = 38046; }  // 29 February 2024
  // The date sits in the shared GBL, so it is cleared again and does not reach the next test.
  ~StoredDefaults() override { gbl().today_date = 0; }

  void attributes(int n, uint64_t word) { put(f::attribute_word, n, std::to_string(word)); }
};

TEST_F(StoredDefaults, TheWholeScreenPassFillsOnlyEmptyPrompts) {
  prompts(6)
      .put(f::default_value, 1, "ONE")
      .put(f::default_value, 2, "TWO")
      .put(f::default_value, 3, "line 1\xFEline 2")
      .put(f::default_value, 5, "FIVE")
      .put(f::default_value, 6, "SIX");
  // Prompts 5 and 6 do have default texts; their attribute bits alone keep the pass from filling
  // them.
  attributes(5, attribute::no_default);
  attributes(6, attribute::list_box_bit);
  build();
  field::fld_put(0, 2, 0, "typed");
  load_defaults(0);
  EXPECT_EQ(value(1), "ONE");
  EXPECT_EQ(value(2), "typed");
  // The byte FE in the stored text separates the lines of one prompt.
  EXPECT_EQ(value(3, 1), "line 1");
  EXPECT_EQ(value(3, 2), "line 2");
  EXPECT_EQ(value(4), "");
  EXPECT_EQ(value(5), "");
  EXPECT_EQ(value(6), "");
}

TEST_F(StoredDefaults, ATextThatIsNoDefaultEndsTheWalk) {
  prompts(6)
      .put(f::default_value, 1, "ONE")
      .put(f::default_value, 4, "[#x")
      .put(f::default_value, 5, "FIVE")
      .put(f::default_value, 6, "ab]c");
  build();
  load_defaults(0);
  EXPECT_EQ(value(1), "ONE");
  EXPECT_EQ(value(4), "");
  // The walk stopped at prompt 4, so prompt 5 stays empty although its own text is good; asking
  // for 5 alone fills it.
  EXPECT_EQ(value(5), "");
  load_defaults(5);
  EXPECT_EQ(value(5), "FIVE");
  load_defaults(4);
  load_defaults(6);
  EXPECT_EQ(value(4), "");
  EXPECT_EQ(value(6), "");
}

TEST_F(StoredDefaults, OnePromptsDefaultReplacesWhatItHeld) {
  prompts(2).put(f::default_value, 2, "NEW");
  attributes(1, attribute::no_default);
  put(f::default_value, 1, "NOT THIS");
  build();
  field::fld_put(0, 2, 0, "old");
  load_defaults(2);
  EXPECT_EQ(value(2), "NEW");
  load_defaults(1);
  load_defaults(900);  // no such prompt
  EXPECT_EQ(value(1), "");
}

TEST_F(StoredDefaults, DateExpressionsOfDatePromptsBecomeDates) {
  prompts(5)
      .put(f::default_value, 1, "[T+0]")
      .put(f::default_value, 2, "ANY")
      .put(f::default_value, 3, "[T+1]\xFE[t - 30]\xFE" "12252023")
      .put(f::default_value, 4, "[T+1]")
      .put(f::default_value, 5, "[T]");  // "]" third: not a default, so the walk ends
  for (int n : {1, 2, 3, 5}) attributes(n, attribute::date_prompt_bit);
  build();
  // A typed [T] is resolved to a date, although the same text as a stored default ends the walk at
  // prompt 5.
  field::fld_put(0, 2, 0, "[T]");
  load_defaults(0);
  EXPECT_EQ(value(1), "02292024");
  EXPECT_EQ(value(2), "02292024");  // held a value already: only its date is resolved
  // 2024 is a leap year: one day after 29 February is 1 March, and 30 days before it is 30
  // January. Each line is resolved by itself, and a plain date passes unchanged.
  EXPECT_EQ(value(3, 1), "03012024");
  EXPECT_EQ(value(3, 2), "01302024");
  EXPECT_EQ(value(3, 3), "12252023");
  EXPECT_EQ(value(4), "[T+1]");  // not a date prompt
  EXPECT_EQ(value(5), "");
}

TEST_F(StoredDefaults, ADateExpressionThatNamesNoDateLeavesTheLineEmpty) {
  prompts(1).put(f::default_value, 1, "[SOON]");
  attributes(1, attribute::date_prompt_bit);
  build();
  load_defaults(0);
  EXPECT_EQ(value(1), "");
}

TEST_F(StoredDefaults, AStoredDefaultIsKept) {
  prompts(3).put(f::default_value, 1, "FIRST");
  attributes(3, attribute::no_default);
  build();
  store_defaults(1, "SECOND");
  store_defaults(2, "");
  store_defaults(3, "THIRD");
  // A default already in the record is not overwritten, and a no_default prompt takes none. The
  // empty text leaves prompt 2 open, so TWO can still be stored.
  EXPECT_EQ(field::fld_text(record(), f::default_value, 1), "FIRST");
  EXPECT_EQ(field::fld_text(record(), f::default_value, 2), "");
  EXPECT_EQ(field::fld_text(record(), f::default_value, 3), "");
  store_defaults(2, "TWO");
  EXPECT_EQ(field::fld_text(record(), f::default_value, 2), "TWO");
}

}  // namespace
