/*
 * Checks how search keys are read and matched, how they are kept per prompt, and how payment terms
 * are read into numbers and flags. The key tests go from the bare grammar, `parse_key` and
 * `key_matches`, to a `search_block` that holds a key for a prompt and hands it out part by part.
 * The terms tests are independent of them and also turn flags back into text.
 */
#include "platform/search/search.h"

#include "platform/acctutil/documents.h"
#include "tests/support/fixtures.h"

namespace {

using namespace search;

// Parts are kept in upper case and without blanks around them. The key's kind differs from its
// first part's only for a list: "1001,1005..1010,>2000" is a `list_key` of three parts whose first
// is a `text_key`.
TEST(SearchKeys, TheGrammarReadsEveryKind) {
  const struct {
    const char* text;
    uint16_t kind, count;
    uint16_t first_kind;
    const char *low, *high;
  } cases[] = {
      {"smith", text_key, 1, text_key, "SMITH", ""},
      {"sm?th", text_key, 1, text_key, "SM?TH", ""},
      {"sm*", prefix_key, 1, prefix_key, "SM", ""},
      {"*", prefix_key, 1, prefix_key, "", ""},
      {"a..m", range_key, 1, range_key, "A", "M"},
      {" 1001 .. 1005 ", range_key, 1, range_key, "1001", "1005"},
      {">m", compare_key, 1, compare_key, "M", ""},
      {"<1000", compare_key, 1, compare_key, "1000", ""},
      {"=C100", id_key, 1, id_key, "C100", ""},
      {"1001,1005..1010,>2000", list_key, 3, text_key, "1001", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<parsed_key> key = parse_key(c.text);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->kind, c.kind);
    EXPECT_EQ(key->count, c.count);
    EXPECT_EQ(key->parts[0].kind, c.first_kind);
    EXPECT_STREQ(key->parts[0].low, c.low);
    EXPECT_STREQ(key->parts[0].high, c.high);
  }
  // An empty part makes the whole key bad, a range needs both ends, and "*" may stand only at the
  // end.
  for (const char* bad : {"", "  ", "a,,b", "=", ">", "..m", "a..", "sm*th", "a,"}) {
    EXPECT_FALSE(parse_key(bad)) << bad;
  }
  EXPECT_FALSE(parse_key(std::string(40, 'x')));  // a part too long
  EXPECT_TRUE(parse_key(std::string(39, 'x')));
  std::string many = "1";
  // Sixteen more parts after the first make 17, which is over the limit.
  for (int i = 0; i < 16; ++i) many += ",1";
  EXPECT_FALSE(parse_key(many));
}

// Values are compared as text, not as numbers: "0999" is below "1000" because "0" sorts before
// "1". Both ends of a range belong to it, so "A" matches "a..m".
TEST(SearchKeys, ValuesMatchWithoutRegardToCase) {
  const struct {
    const char *key, *value;
    bool matches;
  } cases[] = {
      {"smith", "Smith", true},
      {"sm?th", "SMYTH", true},
      {"sm?th", "SMYTHE", false},
      {"sm*", "smyth", true},
      {"sm*", "ASM", false},
      {"*", "", true},
      {"a..m", "Miller", true},
      {"a..m", "n", false},
      {"a..m", "A", true},
      {"b..m", "Adams", false},
      {">m", "n", true},
      {">m", "m", false},
      {"<1000", "0999", true},
      {"=c100", "C100", true},
      {"=c100", "C1000", false},
      {"1001,1005..1010", "1007", true},
      {"1001,1005..1010", "1002", false},
  };
  for (const auto& c : cases) {
    // The result of `parse_key` is used unchecked, so a key in this table must be one the grammar
    // accepts.
    EXPECT_EQ(key_matches(*parse_key(c.key), c.value), c.matches) << c.key << " " << c.value;
  }
}

struct SearchState : task_test {};

TEST_F(SearchState, KeysAreSetPerPromptAndGivenPartByPart) {
  search_block state{};
  index_key walk{};
  // A value other than zero, so that the clearing by `search_init` can be seen.
  walk[0] = 7;
  state.search_key = &walk;
  search_init(state);
  EXPECT_EQ(walk[0], 0);
  task.cur_prompt = 22;
  ASSERT_TRUE(key_set(state, "a..c,=x", 0x100, 0));
  // The refused key leaves the earlier one in place; the parts read below are still those of
  // "a..c,=x".
  EXPECT_FALSE(key_set(state, "", 0, 0));
  std::string work;
  EXPECT_EQ(key_part(state, 22, 0, work, 0, 0), 1);
  // For a range `work` receives the low end; `current_kind` tells the caller that it is one.
  EXPECT_EQ(work, "A");
  EXPECT_EQ(state.current_kind, range_key);
  EXPECT_EQ(key_part(state, 22, 1, work, 0, 0), 1);
  EXPECT_EQ(work, "X");
  EXPECT_EQ(state.current_kind, id_key);
  EXPECT_EQ(key_part(state, 22, 1, work, 0, 0), 0);
  EXPECT_EQ(key_part(state, 23, 0, work, 0, 0), 0);  // another prompt's
  ASSERT_NE(key_of_prompt(state, 22), nullptr);
  EXPECT_EQ(key_of_prompt(state, 23), nullptr);
  search_view(state);
  EXPECT_THAT(shown(), ElementsAre(HasSubstr("Prompt 22: A..C,=X")));
  search_clear(state);
  EXPECT_EQ(key_of_prompt(state, 22), nullptr);
}

// A discount is held in hundredths of a percent, so "2% 10, Net 30" gives 200, 10 and 30. Terms
// that cannot be read still leave their upper-case text in the block, and an empty text counts as
// sound.
TEST(Terms, KindsDaysAndDiscountsAreRead) {
  const struct {
    const char* text;
    uint32_t flags;
    int32_t discount, discount_days, net_days;
    bool sound;
    const char* kept;
  } cases[] = {
      {"Net 30", 0, 0, 0, 30, true, "NET 30"},
      {"cash", 0x1, 0, 0, 0, true, "CASH"},
      {"CHECK", 0x1, 0, 0, 0, true, "CHECK"},
      {"CC", 0x8, 0, 0, 0, true, "CC"},
      {"DC", 0x200008, 0, 0, 0, true, "DC"},
      {"GC", 0x2000008, 0, 0, 0, true, "GC"},
      {"CRMEMO", 0x200, 0, 0, 0, true, "CRMEMO"},
      {"DBMEMO", 0x1000, 0, 0, 0, true, "DBMEMO"},
      {"2% 10, Net 30", 0, 200, 10, 30, true, "2% 10, NET 30"},
      {"x% 10", 0, 0, 0, 0, false, "X% 10"},
      {"NET x", 0, 0, 0, 0, false, "NET X"},
      {"", 0, 0, 0, 0, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    acctutil::terms_block block{};
    EXPECT_EQ(acctutil::parse_terms(0, c.text, block), c.sound);
    EXPECT_EQ(block.flags, c.flags);
    EXPECT_EQ(block.discount, c.discount);
    EXPECT_EQ(block.discount_days, c.discount_days);
    EXPECT_EQ(block.net_days, c.net_days);
    EXPECT_STREQ(block.text, c.kept);
  }
  // "DC" shares the bit 0x8 with "CC"; with 0x200000 also set, only "DC" is written.
  EXPECT_EQ(acctutil::terms_text(0x200008), "DC");
  // "CASH" and "CHECK" both set 0x1, so the way back gives "CASH" for either.
  EXPECT_EQ(acctutil::terms_text(0x1 | 0x200), "CASH,CRMEMO");
  EXPECT_EQ(acctutil::terms_text(0), "");
}

}  // namespace
