// Screens run headless from key scripts, as `ombrix --screen` runs them.
#include "platform/host/screen_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_module.h"

namespace {

// The demo company of `make demo`, with one more screen whose Esc handler asks a question.
struct ScreenRuns : task_test {
  ScreenRuns() {
    register_test_module();
    const std::string screens = path_of("screens");
    std::filesystem::create_directories(screens);
    write_whole_file(join(screens, "/ASKER.screen"),
                     join("screen \"ASKER\" 901 flags 0x10\nprompt \"A\"\n"
                          "  value \"X(10)\" 10 10 100 20\n  list e6 ",
                          test_module_number, ":", test_handler::ask,
                          " \"Abandon your changes\"\n"));
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    EXPECT_EQ(run_program({"mkcompany", "--screens", company, screens}).status, 0);
  }

  host::screen_run run(std::string_view screen, std::string_view script) {
    return host::run_screen(company, screen, host::parse_key_script("test.script", script));
  }

  std::string company;
};

TEST_F(ScreenRuns, TheKeyDemoShowsWhatItsKeysDid) {
  const program_result shown =
      run_program({"ombrix", "--company", company, "--screen", "KEYDEMO", "--script",
                   SOURCE_DIR "/tools/demo/keydemo.script"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.output,
            "start KEYDEMO worker - parent -\n"
            "end KEYDEMO\n"
            "  2 NA 1 = Green Valley Farm Supply\n"
            "  3 NT 1 = Deliver before planting\n"
            "  3 NT 2 = Call the yard first\n"
            "  4 IT 1 = SEED-CORN\n"
            "  4 IT 2 = FERT-10-10\n"
            "  5 QT 1 = 40\n"
            "  5 QT 2 = 12\n"
            "  6 PR 1 = 87.50\n"
            "  6 PR 2 = 21.00\n"
            "  cursor 6 2\n"
            "  hidden 7\n"
            "run: 1 screens, 0 workers, 0 failures\n");
}

TEST_F(ScreenRuns, ScriptsAndScreensThatGoApart) {
  struct case_ {
    const char* screen;
    const char* script;
    int status;
    const char* failure;  // the FAILED line, if any
  };
  const case_ cases[] = {
      {"ASKER", "answer \"Abandon\" Y\nkey Esc\n", 0, nullptr},
      {"ASKER", "key Esc\n", 1, "question 400 \"Abandon your changes\" has no answer in the script"},
      {"ASKER", "answer \"Save\" Y\nanswer \"Abandon\" N\nkey Esc\n", 1,
       "the answer to \"Save\" was never asked for"},
      {"ASKER", "answer \"Abandon\" Y\nexpect 800 \"Filed\"\nkey Esc\n", 1,
       "line 2: expected message 800 \"Filed\" never came"},
      {"KEYDEMO", "type \"A\"\n", 3, "line 1: the script ran out while the screen waited for input"},
      {"KEYDEMO", "key Esc\ntype \"late\"\n", 3, "line 2: the screen ended before this step"},
      {"KEYDEMO", "screen ASKER\nkey Esc\n", 3,
       "line 1: the script starts screen ASKER while KEYDEMO is running"},
      {"NOSUCH", "key Esc\n", 1, "screen NOSUCH could not start"},
      {"KEYDEMO", "type \"A\"\nend\n", 0, nullptr},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.script);
    const host::screen_run result = run(c.screen, c.script);
    EXPECT_EQ(result.status, c.status) << result.output;
    if (c.failure) {
      EXPECT_THAT(result.output, HasSubstr(join("FAILED: ", c.failure, "\n")));
    } else {
      EXPECT_THAT(result.output, Not(HasSubstr("FAILED")));
    }
  }
}

TEST_F(ScreenRuns, QuestionsAndMessagesAreShownAsTheyCome) {
  const host::screen_run result = run("ASKER", "answer \"Abandon\" Y\nkey Esc\n");
  EXPECT_THAT(result.output, HasSubstr("start ASKER worker - parent -\n"
                                       "question 400 Abandon your changes -> Y\n"
                                       "end ASKER\n"));
  EXPECT_THAT(result.transcript, SizeIs(1));
}

TEST_F(ScreenRuns, ABadScriptLineStopsTheRunBeforeAnything) {
  const std::string script = path_of("bad.script");
  write_whole_file(script, "key Enter\nkey Nowhere\n");
  const program_result shown =
      run_program({"ombrix", "--company", company, "--screen", "KEYDEMO", "--script", script});
  EXPECT_EQ(shown.status, 2);
  EXPECT_EQ(shown.output, join(script, ":2: unknown key \"Nowhere\"\n"));
}

}  // namespace
