// The printer set-up screen of the demo company, opened through ptr_setup on a worker and driven
// from key scripts, as `ombrix --company DIR --script FILE` runs it.
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/dbselect/dbselect.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// The prompts the cursor stops at from the description on, in order.
constexpr int stops[] = {8,  9,  11, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                         33, 34, 35, 36, 37, 38, 39, 40, 42, 43, 45, 46, 49, 53, 54, 55, 56, 57};

// Tabs from the description (where the screen starts) to prompt n.
std::string tab_to(int n) {
  std::string keys = "key";
  for (const int stop : stops) {
    if (stop == n) return keys == "key" ? "" : keys + "\n";
    keys += " Tab";
  }
  ADD_FAILURE() << "no stop " << n;
  return "";
}

struct SetupRuns : task_test {
  SetupRuns() {
    setenv("OMBRIX_PRINT_DIR", path_of("print").c_str(), 1);
    setenv("CUPS_SERVER", path_of("no-cups.sock").c_str(), 1);  // none of the machine's
    setenv("OMBRIX_WORKSTATION", "DESK1", 1);
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    // BOSS is the system operator; CLERK may only open the screen.
    write_whole_file(join(company, "/SETTINGS.TXT"),
                     "[BOSS]\nRIGHT 268435551,31 = 20\nRIGHT 268435456,0 = 8000\n"
                     "[CLERK]\nRIGHT 268435551,31 = 20\n");
  }
  ~SetupRuns() override {
    for (const char* name :
         {"OMBRIX_PRINT_DIR", "CUPS_SERVER", "OMBRIX_WORKSTATION", "OMBRIX_USER"})
      unsetenv(name);
  }

  program_result run(std::string_view user, std::string_view keys) {
    setenv("OMBRIX_USER", std::string(user).c_str(), 1);
    const std::string file = path_of("setup.script");
    write_whole_file(file, join("screen PRINTSETUP\n", keys, "end\n"));
    return run_program({"ombrix", "--company", company, "--script", file, "--timeout", "20"});
  }
  std::string profiles() {
    return run_program({"dbtool", "printers", join(company, "/COMPANY.DB")}).output;
  }
  std::string settings() {
    const std::string path = join(company, "/stations/DESK1.settings");
    return std::filesystem::exists(path) ? read_whole_file(path) : "";
  }
  // The company's audit records of printers: action, user, kind, the lines before and after.
  struct audit {
    int64_t action;
    std::string user, kind;
    texts before, after;
  };
  std::vector<audit> audits() {
    const int db = dbselect::open_database(join(company, "/COMPANY.DB"));
    std::vector<audit> found;
    const index_handle index = gbl().file_tables[db].of(file_kind::audit).index(1);
    for (index_key key{}; const dma address = record::ixstep(db, index, key, 1);) {
      const unique_buf r(record::rcred(db, address));
      audit a{field::fld_num(r.get(), -6, 2),
              field::fld_text(r.get(), 1, 1),
              field::fld_text(r.get(), 4, 1),
              {},
              {}};
      for (int i = 1; i <= field::fld_count(r.get(), 2); ++i)
        a.before.push_back(field::fld_text(r.get(), 2, i));
      for (int i = 1; i <= field::fld_count(r.get(), 3); ++i)
        a.after.push_back(field::fld_text(r.get(), 3, i));
      if (a.kind == "PRINTER") found.push_back(a);
    }
    record::obxclose(db);
    return found;
  }

  std::string company;
};

TEST_F(SetupRuns, AnUnchangedSaveWritesNothingAndNeedsNoRight) {
  const std::string before = profiles();
  const program_result shown =
      run("CLERK", join(tab_to(45), "expect 0 \"Printer Settings Did Not Change\"\nkey Enter\n"));
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(shown.output, HasSubstr("start PRINTERS worker 1 parent PRINTSETUP\n"));
  EXPECT_EQ(profiles(), before);
  EXPECT_THAT(audits(), IsEmpty());
}

TEST_F(SetupRuns, AChangedSaveStoresTheProfileAndItsAudit) {
  const program_result shown = run(
      "BOSS", join(tab_to(18), "clear\ntype \"75\"\nkey Tab Tab Tab Tab Tab\nclear\ntype \"2\"\n",
                   "key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab "
                   "Tab Tab Tab\n",
                   "expect 0 \"Printer Settings Were Saved\"\nkey Enter\n"));
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(profiles(), testing::MatchesRegex(
                              "1\\. Office on PDF, id -?[0-9]+, 850x1100, portrait, station any, "
                              "margins 75/50/50/50, copies 2\n2\\. Labels .*\n"));
  const auto written = audits();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].action, 1);
  EXPECT_EQ(written[0].user, "BOSS");
  EXPECT_EQ(written[0].kind, "PRINTER");
  ASSERT_EQ(written[0].before.size(), 19u);
  EXPECT_EQ(written[0].before[0], "Printer description: Office");
  EXPECT_EQ(written[0].before[1], "Windows printer name: PDF");
  EXPECT_EQ(written[0].before[5], "Top margin: 50");
  EXPECT_EQ(written[0].before[9], "Copies: 1");
  EXPECT_EQ(written[0].before[18], "Font weight: ");
  ASSERT_EQ(written[0].after.size(), 19u);
  EXPECT_EQ(written[0].after[5], "Top margin: 75");
  EXPECT_EQ(written[0].after[9], "Copies: 2");
  EXPECT_EQ(written[0].after[18], "Font weight: 5");
  // The default box was ticked: the profile is the station's default under its new id.
  std::smatch id;
  const std::string listed = profiles();
  ASSERT_TRUE(std::regex_search(listed, id, std::regex("Office on PDF, id (-?[0-9]+)")));
  EXPECT_THAT(settings(), HasSubstr(join("DEFAULT PRINTER=", id[1].str(), "\n")));
}

TEST_F(SetupRuns, AChangeWithoutTheRightIsRefused) {
  const std::string before = profiles();
  const program_result shown =
      run("CLERK", join(tab_to(18), "clear\ntype \"75\"\n",
                        "key Tab Tab Tab Tab Tab Tab Tab Tab Tab "
                        "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab\n",
                        "expect 2000040 \"You can't save printer settings unless you have SYSOP "
                        "privilege.\\x0DClick the \\\"Apply\\\" button to make temporary changes "
                        "which will\\x0Dremain in effect until you exit Vexil.\"\nkey Enter\n"));
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_EQ(profiles(), before);
}

TEST_F(SetupRuns, TheStationIdIsSetOnlyByTheSystemOperator) {
  std::string tabs = "key";
  for (int i = 0; i < 35; ++i) tabs += " Tab";
  const program_result refused =
      run("CLERK", join(tab_to(9), "clear\ntype \"D7\"\n", tabs, "\n",
                        "expect 2000040 \"You can't set or change Workstation ID unless you have "
                        "SYSOP privilege.\"\nkey Enter\n"));
  EXPECT_EQ(refused.status, 0) << refused.output;
  EXPECT_THAT(settings(), Not(HasSubstr("STATION ID")));

  const program_result set =
      run("BOSS", join(tab_to(9), "clear\ntype \"D7\"\n", tabs, "\n",
                       "answer \"Current ID is {blank}. Set the ID of this computer to {D7}\" Y\n",
                       "key Enter\n"));
  EXPECT_EQ(set.status, 0) << set.output;
  EXPECT_THAT(set.output,
              HasSubstr("question 100420 Current ID is {blank}. Set the ID of this computer to "
                        "{D7} -> Y\n"));
  EXPECT_THAT(settings(), HasSubstr("STATION ID=D7\n"));
}

TEST_F(SetupRuns, ThePicksOfProfilesAndPrintersTakeTheScriptsChoice) {
  // The show-all box is also the profile pick; then the printer pick of WINDIR.
  const program_result shown = run("BOSS", "key ShiftTab\npick \"Labels\"\nkey Enter\n");
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(shown.output, HasSubstr("  picked 2\n"));
  EXPECT_THAT(shown.output, HasSubstr("  8 DE 1 = Labels\n"));

  const program_result windows = run("BOSS", join(tab_to(11), "pick 1\nkey Enter\n"));
  EXPECT_EQ(windows.status, 0) << windows.output;
  EXPECT_THAT(windows.output, HasSubstr("  picked 1\n"));
  EXPECT_THAT(windows.output, HasSubstr("  16 WP 1 = PDF\n"));
}

TEST_F(SetupRuns, LettersInTheKeyPromptMoveTheFocus) {
  // 'C' focuses the pitch, and digits go into it; 'L' and 'T' put the cursor into lines per inch
  // and the top margin.
  const program_result shown =
      run("BOSS",
          "key ShiftTab ShiftTab\ntype \"C\"\nkey Enter\ntype \"15\"\nkey Enter Enter\n"
          "clear\ntype \"L\"\nkey Enter\nclear\ntype \"8\"\nkey Enter\n"
          "clear\ntype \"T\"\nkey Enter\nclear\ntype \"99\"\nkey Tab\n");
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(shown.output, HasSubstr("  28 PI 1 = 15\n"));
  EXPECT_THAT(shown.output, HasSubstr("  29 LP 1 = 8\n"));
  EXPECT_THAT(shown.output, HasSubstr("  18 MT 1 = 99\n"));
  EXPECT_THAT(shown.output, HasSubstr("  cursor 19 1\n"));
}

TEST_F(SetupRuns, ArrowsPassOverDisplayPromptsAndABlankPressesTheFocus) {
  // 'S' focuses SAVE; two steps on pass over 47 and 48 to RESET, which a blank (the key prompt
  // left empty) presses. 'N' then drops the focus and leaves the cursor to go on.
  const program_result shown = run("BOSS",
                                   "key ShiftTab ShiftTab\ntype \"S\"\nkey Enter Tab Tab\n"
                                   "expect 0 \"Printer Def Reset\"\nkey Enter\n"
                                   "clear\ntype \"N\"\nkey Enter\n");
  EXPECT_EQ(shown.status, 0) << shown.output;
  // The reset screen: no description, Letter, the default pitch.
  EXPECT_THAT(shown.output, HasSubstr("  16 WP 1 = PDF\n  18 MT 1 = "));
  EXPECT_THAT(shown.output, Not(HasSubstr("  8 DE 1 = ")));
  EXPECT_THAT(shown.output, HasSubstr("  27 PL 1 = 1100\n  28 PI 1 = 10\n"));
  EXPECT_THAT(shown.output, HasSubstr("  cursor 7 1\n"));
}

}  // namespace
