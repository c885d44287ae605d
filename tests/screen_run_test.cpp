// Screens run headless from key scripts, as `ombrix --screen` runs them.
#include "host/screen_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_module.h"

namespace {

// The demo company of `make demo`, with one more screen whose Esc handler asks a question.
struct ScreenRuns : task_test {
  // The test module is registered in this process, which is enough for the runs made through
  // run(); a test that starts `ombrix` as a program must name the module on its command line. The
  // four screens are numbered 901 to 904 because a number may belong to one screen alone, both
  // among the files written and in the company's library.
  ScreenRuns() {
    register_test_module();
    const std::string screens = path_of("screens");
    std::filesystem::create_directories(screens);
    write_whole_file(join(screens, "/ASKER.screen"),
                     join("screen \"ASKER\" 901 flags 0x10\nprompt \"A\"\n"
                          "  value \"X(10)\" 10 10 100 20\n  list e6 ",
                          test_module_number, ":", test_handler::ask,
                          " \"Abandon your changes\"\n"));
    // The Esc entry here says a message instead of asking a question, so a script needs no answer
    // for it, but must expect or allow the message.
    write_whole_file(join(screens, "/SAYER.screen"),
                     join("screen \"SAYER\" 904 flags 0x10\nprompt \"A\"\n"
                          "  value \"X(10)\" 10 10 100 20\n  list e6 ",
                          test_module_number, ":", test_handler::say, " \"Prepaid on R1\"\n"));
    // A screen whose F10 prints through a report screen that it does not wait for.
    write_whole_file(join(screens, "/PRINTER.screen"),
                     join("screen \"PRINTER\" 902 flags 0x10\nlist key320 ", test_module_number,
                          ":", test_handler::print_report,
                          " \"REPORTER\"\nprompt \"A\"\n  value \"X(10)\" 10 10 100 20\n"));
    write_whole_file(join(screens, "/REPORTER.screen"),
                     "screen \"REPORTER\" 903 flags 0x10\nprompt \"R\"\n"
                     "  value \"X(10)\" 10 10 100 20\n");
    company = path_of("company");
    // The company has to exist first, since the second command writes the screens into its
    // library. These are EXPECTs because a constructor cannot use ASSERT, so a failure here is
    // reported and the test body still runs.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    EXPECT_EQ(run_program({"mkcompany", "--screens", company, screens}).status, 0);
  }

  // Runs the screen in this process. The script is parsed under the name `test.script`, and that
  // name comes back in failures that give a file and line, such as `test.script:1: click: ...`.
  host::screen_run run(std::string_view screen, std::string_view script) {
    return host::run_screen(company, screen, host::parse_key_script("test.script", script));
  }

  std::string company;
};

// The whole output is compared, so a change in the spacing, in the order of the prompts or in the
// closing count fails here. The screen runs on the calling thread, which is why its worker is `-`
// and the count of workers is 0.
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
  // Status 1 goes with a run whose questions, messages or start went wrong; status 3 goes with a
  // script and a screen out of step. An answer is matched by part of the question and not by its
  // place: in the third case the unused answer for "Save" does not keep "Abandon" from being
  // answered N. The last case differs from the fifth by its `end` step, which lets a script stop
  // while the screen still waits.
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
    // A null failure means that the output may hold no FAILED line at all, which the status alone
    // would not show.
    if (c.failure) {
      EXPECT_THAT(result.output, HasSubstr(join("FAILED: ", c.failure, "\n")));
    } else {
      EXPECT_THAT(result.output, Not(HasSubstr("FAILED")));
    }
  }
}

// A message that may come: allowed, it is no failure; it need not come at all; an allowed
// message of other flags is still unexpected, and allowing answers no question. Run by `ombrix`,
// as the builds' comparison runs its script.
TEST_F(ScreenRuns, AnAllowedMessageMayComeOrNot) {
  // The flags are read as hexadecimal with or without the prefix: 44 and 0x44 both allow the
  // message that is reported as 44. Flags must be equal, so 4 does not cover 44, while the text
  // may be a part of the message: "Prepaid" covers "Prepaid on R1", but "Prepaid on R2" does not.
  const struct {
    const char* screen;
    const char* script;
    int status;
    const char* failure;
  } cases[] = {
      {"SAYER", "allow 44 \"Prepaid\"\nkey Esc\n", 0, nullptr},
      {"SAYER", "allow 0x44 \"Prepaid on R1\"\nallow 4 \"Insufficient\"\nkey Esc\n", 0, nullptr},
      {"KEYDEMO", "allow 44 \"Prepaid\"\nkey Esc\n", 0, nullptr},
      {"SAYER", "allow 4 \"Prepaid\"\nkey Esc\n", 1,
       "message 44 \"Prepaid on R1\" was not expected"},
      {"SAYER", "allow 44 \"Prepaid on R2\"\nkey Esc\n", 1,
       "message 44 \"Prepaid on R1\" was not expected"},
      {"ASKER", "allow 400 \"Abandon\"\nkey Esc\n", 1,
       "question 400 \"Abandon your changes\" has no answer in the script"},
  };
  const std::string file = path_of("allow.script");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    write_whole_file(file, c.script);
    // The program is another process and does not see what the fixture registered, so `--module`
    // gives it the number and name of the test module. Without it the Esc handlers of SAYER and
    // ASKER would have no module to run in.
    const program_result result =
        run_program({"ombrix", "--module", join(test_module_number, "=", test_module_name),
                     "--company", company, "--screen", c.screen, "--script", file});
    EXPECT_EQ(result.status, c.status) << result.output;
    if (c.failure) {
      EXPECT_THAT(result.output, HasSubstr(join("FAILED: ", c.failure, "\n")));
    } else {
      EXPECT_THAT(result.output, Not(HasSubstr("FAILED")));
    }
  }
}

TEST_F(ScreenRuns, MouseStepsClickIntoTheScreenAndABadOneEndsIt) {
  // Steps by coordinates are echoed as they were written, while a click on a label is echoed with
  // the point it was resolved to: `click NA` lands at 270 60. That click also moves the cursor to
  // NA, so the text typed next is stored there. The point for `click IT 2` is left open.
  const host::screen_run clicked =
      run("KEYDEMO",
          "move 100 100\npress 130 180\ndrag 140 200\nrelease 140 200\nrclick 10 10\n"
          "dblclick 270 60\nclick IT 2\nclick NA\ntype \"Acme\"\nkey Enter\nend\n");
  EXPECT_EQ(clicked.status, 0) << clicked.output;
  EXPECT_THAT(clicked.output, HasSubstr("move 100 100\npress 130 180\ndrag 140 200\n"
                                        "release 140 200\nrclick 10 10\ndblclick 270 60\n"
                                        "click IT 2 at "));
  EXPECT_THAT(clicked.output, HasSubstr("\nclick NA at 270 60\n"));
  EXPECT_THAT(clicked.output, HasSubstr("  2 NA 1 = Acme\n")) << "the typing went on after them";

  // A click that cannot be resolved fails when its step is reached, not when the script is parsed,
  // so the message carries the step's line. Coordinates count from 0, so in a window 800 wide the
  // last column is 799 and 800 is already outside.
  const struct {
    const char* script;
    const char* failure;
  } bad[] = {
      {"click ZZ\ntype \"late\"\nkey Enter\n", "test.script:1: click: no prompt has the label ZZ"},
      {"type \"A\"\nclick 800 10\ntype \"late\"\n",
       "test.script:2: click: 800 10 lies outside the window (800 x 600)"},
      {"click IT 9\ntype \"late\"\n",
       "test.script:1: click: line 9 of IT is not shown (lines 1 to 4)"},
  };
  for (const auto& each : bad) {
    SCOPED_TRACE(each.script);
    const host::screen_run result = run("KEYDEMO", each.script);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr(join("FAILED: ", each.failure, "\n")));
    // Each script goes on to type "late" after the bad click; were the run to continue, that text
    // would turn up in the output.
    EXPECT_THAT(result.output, Not(HasSubstr("late"))) << "the screen gets no more steps";
  }
}

TEST_F(ScreenRuns, QuestionsAndMessagesAreShownAsTheyCome) {
  const host::screen_run result = run("ASKER", "answer \"Abandon\" Y\nkey Esc\n");
  EXPECT_THAT(result.output, HasSubstr("start ASKER worker - parent -\n"
                                       "question 400 Abandon your changes -> Y\n"
                                       "end ASKER\n"));
  // The question is the one thing the screen showed, and it leaves a single entry in the
  // transcript.
  EXPECT_THAT(result.transcript, SizeIs(1));
}

// The report runs on a worker of the pool, beside the one screen on the calling thread: the run
// makes the windows that a worker takes a screen up in, the screen that printed goes on taking
// keys, and the run ends once the report has ended.
TEST_F(ScreenRuns, AReportStartedFromTheScreenRunsOnAWorkerAndTheScreenGoesOn) {
  // Twice, as the pool's worker is taken again by the second run.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // REPORTER has a prompt but gets none of the script's keys; they all go to PRINTER. The first
    // `cursor 1 1` is the state of REPORTER after its end, with no value entered, and the second
    // is that of PRINTER, after the typed text. The worker's number and the count of workers are
    // left open, as they depend on the pool.
    const host::screen_run result = run("PRINTER", "key F10\ntype \"after\"\nkey Enter\nkey Esc\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_THAT(result.output,
                testing::MatchesRegex("start PRINTER worker - parent -\n"
                                      "start REPORTER worker [0-9]+ parent PRINTER\n"
                                      "end REPORTER\n"
                                      "  cursor 1 1\n"
                                      "end PRINTER\n"
                                      "  1 A 1 = after\n"
                                      "  cursor 1 1\n"
                                      "run: 2 screens, [0-9]+ workers, 0 failures\n"));
  }
}

TEST_F(ScreenRuns, ABadScriptLineStopsTheRunBeforeAnything) {
  // The first line is valid and the second is not. Since the output is the parse fault alone, with
  // no `start KEYDEMO`, the whole script is parsed before a screen starts. Status 2 sets this
  // apart from the failures of a run.
  const std::string script = path_of("bad.script");
  write_whole_file(script, "key Enter\nkey Nowhere\n");
  const program_result shown =
      run_program({"ombrix", "--company", company, "--screen", "KEYDEMO", "--script", script});
  EXPECT_EQ(shown.status, 2);
  EXPECT_EQ(shown.output, join(script, ":2: unknown key \"Nowhere\"\n"));
}

}  // namespace
