/*
 * Runs `next_number` over a table of texts and checks both its answer and the text it leaves,
 * which must be unchanged when there is no digit.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/acctutil/acctutil.h"

namespace {

// Only the last run changes: "12A9" becomes "12A10" with its 12 untouched. Leading zeros take up a
// carry, as in "P0099" to "P0100"; a run of nines grows by one digit.
TEST(NextNumber, RaisesTheLastRunOfDigitsKeepingItsWidth) {
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"100245", true, "100246"}, {"P0099", true, "P0100"},
      {"A99", true, "A100"},      {"9", true, "10"},
      {"0", true, "1"},           {"1001", true, "1002"},
      {"R12-B", true, "R13-B"},   {"7-099", true, "7-100"},
      {"12A9", true, "12A10"},    {"2025/99/", true, "2025/100/"},
      {"ABC", false, "ABC"},      {"", false, ""},
      {"-/", false, "-/"}};
  for (const auto& [given, raised, after] : cases) {
    std::string text = given;
    EXPECT_EQ(acctutil::next_number(text), raised) << given;
    EXPECT_EQ(text, after) << given;
  }
}

}  // namespace
