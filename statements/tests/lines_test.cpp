#include "platform/basecore/wait.h"
#include "platform/batchwork/batchwork.h"
#include "statements/tests/chart.h"
#include "tests/support/test_clock.h"

namespace {

class Lines : public statement_test {
 protected:
  Lines() { add_chart(small_chart()); }
  texts lines_of(const std::map<int, texts>& fields) {
    run(make_form(fields).get());
    return lines();
  }
};

// Lines are "form line/level/flags byte/company/account[@centre][/g group line]".
TEST_F(Lines, FormLinesMakeTheirStatementLines) {
  const std::tuple<const char*, std::map<int, texts>, texts> cases[] = {
      {"empty flags on single account lines give flags 1 (0x40 marks a balance)",
       {{19, {"4010", "5010"}}},
       {"1/0/65/1/4010", "2/0/1/1/5010", "end"}},
      {"empty flags on a pattern line give flags 4, a subtotal, and one level deeper",
       {{19, {"5*", "6010"}}},
       {"1/2/4/1/5010", "1/1/4/0/-", "2/0/1/1/6010", "end"}},
      {"a range takes keys over the length of its upper bound, hidden accounts left out",
       {{19, {"4000 TO 4999"}}, {24, {"3"}}},
       {"1/2/8/1/4000", "1/2/72/1/4010", "1/2/8/1/4900", "1/2/8/1/49991", "1/1/8/0/-", "end"}},
      {"'Y' admits hidden accounts; exclusions leave keys out",
       {{19, {"4000 TO 4999<4900,49991>"}}, {24, {"3Y"}}},
       {"1/2/8/1/4000", "1/2/72/1/4010", "1/2/8/1/4800", "1/1/8/0/-", "end"}},
      {"an exclusion range leaves out the keys it spans",
       {{19, {"4* <4800 TO 4999>", "1010"}}},
       {"1/2/4/1/4000", "1/2/68/1/4010", "1/1/4/0/-", "2/0/65/1/1010", "end"}},
      {"text lines: a caption, a formula with a caption, a comment",
       {{19, {"", "", "", "1010"}}, {20, {"Revenue", "Total"}}, {25, {"", "$1", "!note"}}},
       {"1/0/1/0/-", "2/0/1/0/-", "4/0/65/1/1010", "end"}},
      {"a formula without a caption makes no line; a blank or a '<' selector one",
       {{19, {"", "<4010>", "1010", "2010"}}, {25, {"$1", "", "", ""}}},
       {"2/0/1/0/-", "3/0/65/1/1010", "4/0/1/1/2010", "end"}},
      {"a range bound before the first key starts at the first account",
       {{19, {"1000 TO 1999", "2*"}}, {24, {"3", ""}}},
       {"1/2/72/1/1010", "1/2/8/1/1200", "1/1/8/0/-", "2/2/4/1/2010", "2/1/4/0/-", "end"}},
      {"a mistyped account selects nothing, not the next account",
       {{19, {"4011", "4010", "5010"}}},
       {"2/0/65/1/4010", "3/0/1/1/5010", "end"}},
      {"type filters select by account flags, with '<' for flags left out",
       {{34, {"4", "5<4"}}},
       {"1/2/68/1/4010", "1/2/4/1/4900", "1/2/4/1/49991", "1/1/4/0/-", "2/2/4/1/5010",
        "2/2/4/1/6010", "2/1/4/0/-", "end"}},
      {"field 21 sets the levels of its line and the lines after it",
       {{19, {"1010", "2*"}}, {21, {"3"}}},
       {"1/2/65/1/1010", "2/4/4/1/2010", "2/3/4/0/-", "end"}},
      {"no line is more than one deeper than the next",
       {{19, {"1010", "2*", "3000"}}, {21, {"3", "", "1"}}},
       {"1/2/65/1/1010", "2/2/4/1/2010", "2/1/4/0/-", "3/0/1/1/3000", "end"}},
  };
  for (const auto& [what, form, expected] : cases) EXPECT_EQ(lines_of(form), expected) << what;
  EXPECT_THAT(shown(), IsEmpty());
}

}  // namespace
