/*
 * Pins down how selection texts, account lookup and line flags are read, by tables of cases with
 * their expected answers. The first two tests call the text matchers with nothing but strings. The
 * lookup tests build an account table directly in a statement block, with no database, and compare
 * find_account with a plain scan or with known indexes. The flag test needs the full fixture,
 * because the detail level is read from the task's data record, and it checks both the returned
 * bits and what the call leaves in the caller's text.
 */
#include <random>

#include "platform/acctutil/acctutil.h"
#include "platform/string/compare.h"

#include "statements/tests/statement_fixture.h"

namespace {

using statements::in_list;
using statements::select_test;

// Keys compare as text, not as numbers. So .2 lies above the bound .19, and 49991 lies above 4999
// because it is the longer of two texts that begin alike. In "4* TO 5?" the bounds shrink to 4 and
// 5, which is why the bare key 4 is inside. An empty selection selects nothing.
TEST(SelectTest, RangesPatternsAndExclusions) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {".10 TO .19<.15>", ".10", true},
      {".10 TO .19<.15>", ".15", false},
      {".10 TO .19<.15>", ".19", true},
      {".10 TO .19<.15>", ".2", false},
      {".10 TO .19<.15,.16>", ".15", false},  // the ',' ends the exclusion:
      {".10 TO .19<.15,.16>", ".16", true},   // .16 is still in the range,
      {".16>", ".16", false},                 // and ".16>" selects nothing of its own
      {".1*", ".10", true},
      {".1*", ".2", false},
      {".1?", ".15", true},
      {".1?", ".150", false},
      {"*", ".5", true},
      {".5,.20", ".20", true},
      {".5,.20", ".2", false},
      {"4000 TO 4999", "49991", false},
      {"4000 TO 4999", "4999", true},
      {"4000 TO 4999", "3999", false},
      {"4* TO 5?", "4", true},  // bounds end at their first wildcard
      {".1*<.15>", ".15", false},
      {".1*<.15>", ".17", true},
      {".1*<.12 TO .14>", ".13", false},
      {".1*<.12 TO .14>", ".15", true},
      {"", ".10", false}};
  for (const auto& [selection, key, selected] : cases)
    EXPECT_EQ(select_test(selection, key), selected) << selection << " " << key;
}

// A range here is wider at its top than in select_test: 49991 counts as within 4000 TO 4999, since
// it begins with the upper bound, while 5000 does not. Single items and patterns must still cover
// the whole key, so 4010 does not find 40100.
TEST(InList, PatternsMustMatchTheWholeKey) {
  const std::tuple<const char*, const char*, bool> cases[] = {{"4*", "4010", true},
                                                              {"4??", "401", true},
                                                              {"4??", "4010", false},
                                                              {"4010", "4010", true},
                                                              {"4010", "40100", false},
                                                              {"4010, 4900", "4900", true},
                                                              {"*", "1", true},
                                                              {"", "4010", false},
                                                              {"4000 TO 4999", "49991", true},
                                                              {"4000 TO 4999", "3999", false},
                                                              {"4000 TO 4999", "5000", false},
                                                              {"4010,4?00", "4900", true},
                                                              {"4010,4?00", "4910", false}};
  for (const auto& [list, key, found] : cases)
    EXPECT_EQ(in_list(list, key), found) << list << " " << key;
}

// An account table of `count` keys, made straight in the block.
struct table_block {
  // Keys run from 1000 upward by `step`; a step of 0 gives equal keys, which the company test
  // wants. At least one entry is allocated, so the table pointer is real even for a count of 0.
  explicit table_block(int count, int step = 10) {
    block.account_table = new statements::account_entry[std::max(count, 1)]{};
    for (int i = 0; i < count; ++i) {
      text::copy_text(block.account_table[i].key, statements::account_key_size,
                      join(1000 + i * step));
      block.account_table[i].company = 1;
    }
    // This is an index, not a count: five entries give 4. An empty table has no last index and
    // takes the marker no_entry instead.
    block.last_account = count ? static_cast<uint16_t>(count - 1) : statements::no_entry;
    block.current_company = 1;
  }
  // The block holds the array by a bare pointer, so this object has to outlive every lookup made
  // in its block.
  ~table_block() { delete[] block.account_table; }
  statements::statement_block block{};
};

// The yardstick for find_account: the first entry whose key is equal to or after the wanted one,
// comparing at most 20 characters. It ignores companies, which is enough because table_block puts
// all entries in the current one.
uint32_t linear_find(const statements::statement_block& block, std::string_view key) {
  for (uint32_t i = 0; i < statements::account_count(block); ++i) {
    if (text::text_compare_n(block.account_table[i].key, key, 20) >= 0) return i;
  }
  return statements::no_find;
}

TEST(FindAccount, AgreesWithALinearSearchOverEveryTableSize) {
  std::mt19937 random(82);
  // Every size from 0 to 20 is tried, then steps of 37 (57, 94 and so on up to 982), so the small
  // tables, where a search by halves goes wrong most easily, are all covered. The fixed seed
  // repeats the same keys on each run.
  for (int count = 0; count <= 1000; count += count < 20 ? 1 : 37) {
    const table_block table(count);
    std::vector<std::string> keys = {"", "0", "1000", "99999", "1005", "1"};
    // For 5 entries the drawn numbers run from 990 to 1069 against table keys 1000 to 1040, giving
    // exact hits, gaps between entries and numbers outside the table.
    for (int i = 0; i < 20; ++i) keys.push_back(join(990 + random() % (count * 10 + 30)));
    for (const std::string& key : keys) {
      EXPECT_EQ(statements::find_account(table.block, key), linear_find(table.block, key))
          << count << " entries, key " << key;
    }
  }
}

TEST(FindAccount, AKeyBeforeTheFirstEntryStartsAtIt) {
  const table_block table(5);  // 1000 to 1040
  EXPECT_EQ(statements::find_account(table.block, "0999"), 0u);
  EXPECT_EQ(statements::find_account(table.block, ""), 0u);
  EXPECT_EQ(statements::find_account(table.block, "1041"), statements::no_find);
  EXPECT_EQ(statements::find_account(table.block, "1040"), 4u);
}

TEST(FindAccount, WithACompanyListFindsTheFirstEntryOfTheCurrentCompany) {
  table_block table(6, 0);  // six keys "1000"
  // Companies become 1, 1, 2, 2, 3, 3 by index. Only the last entry then gets another key, so
  // company 3 holds both 1000 and 2000.
  for (int i = 0; i < 6; ++i)
    table.block.account_table[i].company = static_cast<uint16_t>(i / 2 + 1);
  text::copy_text(table.block.account_table[5].key, 21, "2000");
  table.block.company_count = 3;
  table.block.current_company = 2;
  EXPECT_EQ(statements::find_account(table.block, "1000"), 2u);
  table.block.current_company = 3;
  EXPECT_EQ(statements::find_account(table.block, "1000"), 4u);
  // No entry has the key 1001, so the answer is the next one of company 3, index 5 with key 2000.
  // Company 1 has nothing at or after 1001, hence no_find below.
  EXPECT_EQ(statements::find_account(table.block, "1001"), 5u);
  // With the third argument true the current company, still 3, is not regarded, and the very first
  // 1000 is found.
  EXPECT_EQ(statements::find_account(table.block, "1000", true), 0u);
  table.block.current_company = 1;
  EXPECT_EQ(statements::find_account(table.block, "1001"), statements::no_find);
}

class LineFlag : public statement_test {};

TEST_F(LineFlag, AddsTheClausesOfTheDetailLevel) {
  // Each flag character is one bit of the result: digits sit at their own value, B at 11 and T at
  // 29.
  const uint32_t b = 1u << 11, t = 1u << 29, five = 1u << 5, two = 1u << 2;
  const std::tuple<const char*, const char*, uint32_t, const char*> cases[] = {
      // text, detail level, flags, what a later call sees
      {"B LEVEL 2 T", "2", b | t, "B"},
      {"B LEVEL 2 T", "1", b, "B"},
      {"B LEVEL 1 5 LEVEL 2 T", "2", b | t, "B"},
      {"B LEVEL 1 5 LEVEL 2 T", "1", b | five, "B"},
      {"B LEVEL 1 5 LEVEL 1 2", "1", b | five | two, "B"},
      {"LEVEL 2 T", "2", t, ""},
      {"LEVEL 2 T", "3", 0, ""},
      {"B", "2", b, "B"},
      {"", "2", 0, ""},
      {"B LEVEL 2", "2", b, "B"},
      {"B LEVEL  2   T5", "2", b | t | five, "B"}};
  for (const auto& [flags_text, level, flags, later] : cases) {
    set_detail_level(level);
    std::string text = flags_text;
    // line_flag shortens the text in place. The word after the terminator must survive, which
    // shows that nothing is written beyond the text's own end.
    text += '\0';
    text += "guard";
    EXPECT_EQ(statements::line_flag(text.data()), flags) << flags_text << " at " << level;
    EXPECT_EQ(std::string(text.c_str()), later) << flags_text;
    EXPECT_EQ(text.substr(text.size() - 5), "guard");
    // The LEVEL clauses are gone after the first call. "B LEVEL 2 T" at level 2 gives B and T
    // once, then only B, so a caller must keep the first result.
    EXPECT_EQ(statements::line_flag(text.data()), acctutil::flags_from_text(later)) << flags_text;
  }
}

}  // namespace
