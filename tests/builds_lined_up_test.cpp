// Lining up the outputs of the two invoicing builds for the builds' comparison.
#include "tests/builds/lined_up.h"
#include "tests/support/fixtures.h"

namespace {

using builds::difference;

// The same screen under two numberings, its messages in another order, a clock and the values of
// a prompt that differs: only that prompt's value is a difference.
TEST(BuildsLinedUp, ValuesGoByCodeAndMessagesByText) {
  const auto customer_codes = builds::prompt_codes("prompt \"@T\"\nprompt \"NM\"\nprompt \"XR\"\n");
  const auto standard_codes = builds::prompt_codes("prompt \"@T\"\nprompt \"XR\"\nprompt \"NM\"\n");
  const std::string customer =
      "start ZB worker - parent -\n"
      "message 4 Insufficient\n"
      "message 44 Customer has prepayments\n"
      "question 400 Abandon your changes -> Y\n"
      "end ZB\n"
      "  1 @T 1 = 19:25\n"
      "  2 NM 1 = C100\n"
      "  3 XR 1 = 0\n"
      "  cursor 2 1\n"
      "  hidden 1 3\n";
  const std::string standard =
      "start ZB worker - parent -\n"
      "message 44 Customer has prepayments\n"
      "message 44 Insufficient\n"
      "question 400 Abandon your changes -> Y\n"
      "end ZB\n"
      "  1 @T 1 = 19:26\n"
      "  2 XR 1 = 65000\n"
      "  3 NM 1 = C100\n"
      "  cursor 3 1\n"
      "  hidden 1 3 2\n";
  EXPECT_EQ(builds::differences(builds::screen_entries(customer, customer_codes),
                                builds::screen_entries(standard, standard_codes)),
            (std::vector<difference>{{"message Insufficient", "4", "44"}, {"XR 1", "0", "65000"}}));
}

// The tools' lines: fields by name, other lines by place; record addresses and the time of
// filing are not compared, a link of 0 is; a field that one build alone shows is a difference.
TEST(BuildsLinedUp, ToolLinesLeaveAddressesAndTheClockOut) {
  const std::string customer =
      "ZB 1004 at 332418\ntext 1.1 = 1004\nnumber 1.1 = 319742\nnumber 12.1 = 0\n"
      "header -18 = 6500 (16 bits)\ntransaction 319742\n";
  const std::string standard =
      "ZB 1004 at 332810\ntext 1.1 = 1004\nnumber 1.1 = 320134\n"
      "header -18 = 6501 (16 bits)\ntransaction 320134\ntext 65.1 = Dock 2\n";
  EXPECT_EQ(builds::differences(builds::tool_entries("show", customer),
                                builds::tool_entries("show", standard)),
            (std::vector<difference>{{"show number 12.1", "0", "(none)"},
                                     {"show text 65.1", "(none)", "Dock 2"}}));
  EXPECT_EQ(builds::table_of({{"a", "b", "c"}}),
            "what  customer build  standard build\n"
            "a     b               c\n");
}

}  // namespace
