// The recommendation screen keeps its prompts at the numbers that tools/mkcompany/screens/
// README.md lists, and has every code of the module's table.
#include <gtest/gtest.h>

#include <charconv>
#include <map>

#include "advisory/tests/advice_fixture.h"
#include "platform/string/text.h"
#include "screen/prompt/screen_record.h"

namespace {

using namespace advisory;

// The numbers and codes of the README's table of the screen, number by number.
std::map<int, std::string> listed_numbers() {
  const std::string readme =
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/README.md"));
  // A missing heading fails here but does not stop the helper; the `substr` below then throws
  // `std::out_of_range`, which ends the test.
  const size_t section = readme.find("## The recommendation screen \"ADVICE\"");
  EXPECT_NE(section, std::string::npos);
  std::map<int, std::string> listed;
  std::string_view rest = std::string_view(readme).substr(section);
  // When no further heading follows, `find` gives npos and the section runs to the end of the
  // README.
  rest = rest.substr(0, rest.find("\n## ", 1));
  for (std::string_view line : text::split(rest, '\n')) {
    if (!line.starts_with("| ") || line.starts_with("| Numbers") || line.starts_with("| ---"))
      continue;
    // With the leading bar cut off, cell 0 holds the numbers and cell 1 the codes.
    const std::vector<std::string_view> cells = text::split(line.substr(2), '|');
    std::vector<int> numbers;
    for (std::string_view part : text::split(text::text_trim(cells[0]), ',')) {
      part = text::text_trim(part);
      // A part "13-15" becomes 13, 14, 15; a part "21" has `last` equal to `first` and gives one
      // number. `from_chars` skips no blanks, so "13 - 15" would leave `last` at 13.
      const size_t dash = part.find('-');
      int first = 0, last = 0;
      std::from_chars(part.data(), part.data() + (dash == part.npos ? part.size() : dash), first);
      last = first;
      if (dash != part.npos)
        std::from_chars(part.data() + dash + 1, part.data() + part.size(), last);
      for (int n = first; n <= last; ++n) numbers.push_back(n);
    }
    const std::vector<std::string_view> codes = text::split(text::text_trim(cells[1]), ',');
    EXPECT_EQ(numbers.size(), codes.size()) << line;
    // Numbers and codes pair by position. Unequal counts are reported above, and the loop then
    // stops at the shorter list. A number listed twice keeps its later code.
    for (size_t i = 0; i < numbers.size() && i < codes.size(); ++i) {
      listed[numbers[i]] = std::string(text::text_trim(codes[i]));
    }
  }
  return listed;
}

struct ScreenNumbers : advice_test {};

TEST_F(ScreenNumbers, TheScreenKeepsTheListedNumbers) {
  start();
  const std::map<int, std::string> listed = listed_numbers();
  const int prompts = field::fld_count(task.screen_record, screen::screen_field::label_code);
  // A prompt that the README lacks shows only in this count, since the loop below walks the listed
  // numbers alone.
  EXPECT_EQ(listed.size(), static_cast<size_t>(prompts));
  for (const auto& [number, code] : listed) {
    EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::label_code, number), code)
        << number;
  }
  // The reverse direction: each code of the module's table must have been found on the screen by
  // `start`.
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    EXPECT_TRUE(has_prompt(block(), slot(s))) << prompt_codes[s];
  }
  // The numbers that other handlers and the stored records rely on.
  const std::map<std::string, int> fixed{
      {"IN", 13}, {"CR", 14}, {"NA", 15}, {"LO", 16}, {"PL", 17}, {"BL", 18}, {"DA", 19},
      {"AM", 21}, {"CV", 22}, {"DI", 23}, {"FS", 24}, {"PC", 25}, {"CS", 26}, {"AP", 27},
      {"WD", 28}, {"HD", 29}, {"AC", 32}, {"CC", 33}, {"FL", 34}, {"DN", 36}, {"TN", 37},
      {"MA", 38}, {"PN", 39}, {"ZB", 41}, {"AD", 43}, {"AN", 44}, {"CD", 45}, {"CN", 46},
      {"LA", 47}, {"CH", 48}, {"PE", 49}, {"RA", 50}, {"TQ", 52}};
  // `at` throws for a number that the README does not list, so a dropped row fails the test too.
  for (const auto& [code, number] : fixed) EXPECT_EQ(listed.at(number), code);
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::max_lines, 47), "21");
}

}  // namespace
