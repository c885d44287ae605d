/*
 * Runs wrap_text_mode1 over a table of texts and checks two results of each call: the returned
 * line and the text that the call leaves behind.
 */
#include "platform/using/wrap.h"

#include "tests/support/fixtures.h"

namespace {

TEST(Wrapping, BreaksAtTheLastBlankThatFitsAndMarkupTakesNoRoom) {
  struct wrap_case {
    const char* text;
    int width, mode;
    const char* line;
    const char* rest;
  };
  for (const wrap_case& each : {
           // The 11th character, the "n" of "and", no longer fits 10 columns, so the break goes
           // back to the blank before "and".
           wrap_case{"Keep dry and cool", 10, 0, "Keep dry", "and cool"},
           wrap_case{"Keep   dry", 6, 0, "Keep", "dry"},
           wrap_case{"Unbreakable", 4, 0, "Unbr", "eakable"},
           wrap_case{"{{c=blue}}ab cd", 2, 0, "{{c=blue}}ab", "cd"},
           wrap_case{"{{hot}}{A1;dd=inventory,123456} - Seed", 5, 0,
                     "{{hot}}{A1;dd=inventory,123456} -", "Seed"},
           wrap_case{"short", 40, 0, "short", ""},
           wrap_case{"abcdefgh ijk", 56, 1, "abcdefgh", "ijk"},  // 8 characters of 7 pixels
       }) {
    std::string text = each.text;
    EXPECT_EQ(pictures::wrap_text_mode1(text, each.width, each.mode), each.line) << each.text;
    EXPECT_EQ(text, each.rest) << each.text;
  }
}

}  // namespace
