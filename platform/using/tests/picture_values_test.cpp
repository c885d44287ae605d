#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/using/using.h"

namespace {

struct values_case {
  const char* picture;
  std::vector<std::string> values;
  size_t size;
  const char* expected;
};

TEST(PictureValues, EachPlaceTakesTheNextValue) {
  const values_case cases[] = {
      // Mark-up is copied whole, its commas taking no value.
      {"{{x5,l105}}~{{x120,l105}}~",
       {"Miller", "Valley"},
       200,
       "{{x5,l105}}Miller{{x120,l105}}Valley"},
      {"{{x5,l105}}~{{x120,l105}}~{{x235,l105}}~{{x350,l105}}~{{x465,l105}}~",
       {"Grower", "", "Applicator", "", "Scout"},
       200,
       "{{x5,l105}}Grower{{x120,l105}}{{x235,l105}}Applicator{{x350,l105}}{{x465,l105}}Scout"},
      // "~" and "//" print a value whole; other characters as they are.
      {"~ and //, then ~", {"a,b", "c", "d#"}, 100, "a,b and c, then d#"},
      // A numeric run formats its value; commas after it are text.
      {"Total ###,###^##, rate ##^#-.", {"123456", "-15"}, 100, "Total   1,234.56, rate  1.5-."},
      {"$$#,###^## due ~", {"98765", "now"}, 100, "   $987.65 due now"},
      // A text picture between quotes.
      {"Tel '       /   -   ' (~)",
       {"5155551234", "office"},
       100,
       "Tel      515/555-1234 (office)"},
      // Missing values count as empty; a lone "$" or "/" is text.
      {"~/$~|##", {"x"}, 100, "x/$| 0"},
      // An unclosed mark-up is copied to the end.
      {"~{{x5,l1", {"v"}, 100, "v{{x5,l1"},
      // The cut: at most size - 1 characters.
      {"{{x5,l105}}~", {"Miller Family Farms"}, 15, "{{x5,l105}}Mil"},
      {"~", {"abc"}, 1, ""},
      {"~", {"abc"}, 0, ""},
  };
  for (const values_case& each : cases) {
    EXPECT_EQ(pictures::picture_format_values(each.picture, each.values, each.size), each.expected)
        << each.picture;
  }
}

}  // namespace
