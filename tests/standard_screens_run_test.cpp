// The invoice screens of the standard build of invoicing, made by mkcompany from the screen files
// and the table of their new numbers, as people run it.
#include <filesystem>

#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

namespace fs = std::filesystem;

struct StandardScreens : task_test {
  StandardScreens() {
    company = path_of("company");
    screens = path_of("screens");
    EXPECT_EQ(run_program({"mkcompany", "--demo", "--invoicing", "standard", company}).status, 0);
    fs::create_directories(screens);
    for (const char* name : {"ZB.screen", "POS.screen", "standard.txt"}) {
      fs::copy_file(join(SOURCE_DIR, "/tools/mkcompany/screens/", name), join(screens, "/", name));
    }
  }
  // The code of prompt `number` of the library's screen "ZB".
  std::string code_of(int number) const {
    const program_result shown =
        run_program({"dbtool", "screen", join(company, "/CORVANTA.LIB"), "ZB"});
    size_t at = 0;
    for (int seen = 0; (at = shown.output.find("\nprompt \"", at)) != std::string::npos; ++at) {
      if (++seen == number) {
        const size_t open = at + 9;
        return shown.output.substr(open, shown.output.find('"', open) - open);
      }
    }
    return "";
  }
  std::string company, screens;
};

// A row of the table that does not fit the screens stops the rewrite with the table's file and
// line, and the library is as it was; the sound table renumbers "ZB" again, and the plain rewrite
// gives the customer build's numbers.
TEST_F(StandardScreens, ABadRowOfTheTableWritesNothing) {
  ASSERT_EQ(code_of(139), "NM");
  const std::string library = join(company, "/CORVANTA.LIB");
  const std::string before = read_whole_file(library);
  const std::string table = read_whole_file(join(screens, "/standard.txt"));
  const int last_line = static_cast<int>(std::ranges::count(table, '\n'));
  const struct {
    const char* row;
    const char* fault;
  } cases[] = {
      {"move 200 \"XX\" 1\n", "the screen has no prompt 200"},
      {"move 22 \"ST\" 139\n", "prompt 22 is \"NM\", not \"ST\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    write_whole_file(join(screens, "/standard.txt"), table + c.row);
    const program_result refused =
        run_program({"mkcompany", "--screens", "--invoicing", "standard", company, screens});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output,
                HasSubstr(join(screens, "/standard.txt:", last_line + 1, ": ", c.fault, "\n")));
    EXPECT_EQ(read_whole_file(library), before) << "nothing written";
  }

  EXPECT_EQ(run_program({"mkcompany", "--screens", company, screens}).status, 0);
  EXPECT_EQ(code_of(22), "NM");
  write_whole_file(join(screens, "/standard.txt"), table);
  EXPECT_EQ(run_program({"mkcompany", "--screens", "--invoicing", "standard", company, screens})
                .status,
            0);
  EXPECT_EQ(code_of(139), "NM");
  EXPECT_EQ(code_of(26), "ZB");
}

}  // namespace
