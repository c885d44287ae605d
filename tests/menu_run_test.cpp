// The main menu run from key scripts, as `ombrix --company DIR --script FILE` runs it.
#include <filesystem>

#include "host/key_script.h"
#include "host/menu_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_module.h"

namespace {

// The demo company of `make demo`, with one more screen whose Enter handler waits for the end of
// the run.
struct MenuRuns : task_test {
  // Builds the company in two steps whose order matters: `--demo` creates it, and `--screens` then
  // adds WAITER to what is there.
  MenuRuns() {
    const std::string screens = path_of("screens");
    std::filesystem::create_directories(screens);
    write_whole_file(join(screens, "/WAITER.screen"),
                     join("screen \"WAITER\" 902 flags 0\nprompt \"A\"\n"
                          "  value \"X(10)\" 10 10 100 20\n  list e1 ",
                          test_module_number, ":", test_handler::wait_run_end, "\n"));
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    EXPECT_EQ(run_program({"mkcompany", "--screens", company, screens}).status, 0);
  }

  // Plays a script in an `ombrix` process of its own, with `--module` naming the module that
  // WAITER's Enter handler is in. Each call overwrites `test.script`, and ExitStatuses relies on
  // that name in the message about a bad line. `options` go after the fixed arguments.
  program_result run(std::string_view script, std::vector<std::string> options = {}) {
    const std::string file = path_of("test.script");
    write_whole_file(file, std::string(script));
    std::vector<std::string> arguments = {
        "ombrix",    "--module", join(test_module_number, "=", test_module_name),
        "--company", company,    "--script",
        file};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run_program(arguments);
  }

  std::string company;
};

TEST_F(MenuRuns, TheDemoScriptOpensContactFromTheSitesMenuEntry) {
  const program_result shown = run_program(
      {"ombrix", "--company", company, "--script", SOURCE_DIR "/tools/demo/main_menu.script"});
  EXPECT_EQ(shown.status, 0);
  // The whole output is compared, so a change to any line of it fails here. The totals follow from
  // the lines above them: CONTACT twice, TOOLS and PAGES make 4 screens, all on worker 0, which
  // makes 1 worker. The main menu has no worker, printed as `-`, and is not counted.
  EXPECT_EQ(shown.output,
            "start ACCOUNTINGMENU worker - parent -\n"
            "start CONTACT worker 0 parent ACCOUNTINGMENU\n"
            "end CONTACT\n"
            "  3 NM 1 = Green Valley Farm Supply\n"
            "  4 PH 1 = 555-0142\n"
            "  6 NO 1 = Deliver before planting\n"
            "  cursor 6 1\n"
            "  hidden 2 5\n"
            "message 30 ?Can't find screen NOSUCH\n"
            "box 100c00 10,25 {{s24,v3}}{TASK:}\\xFE[line]\\xFEThe {Task} allows you to execute "
            "any screen,\\xFEreport or function in [CORVANTA]. To execute a\\xFEscreen, type the "
            "screen name and {[Enter]}.\\xFETo execute a report, type '{run}' and the\\xFEreport "
            "name and {[Enter]}. To execute a global\\xFEfunction, type the function name and "
            "{[Enter]}.\\xFETo excute an entry function, type the program\\xFEname, a comma, the "
            "entry function name, and\\xFE{[Enter]}. For a directory of Task names, type\\xFEpart "
            "of the name, and press {*}.\n"
            "start CONTACT worker 0 parent ACCOUNTINGMENU\n"
            "end CONTACT\n"
            "  3 NM 1 = Hillside Growers\n"
            "  4 PH 1 = 555-0199\n"
            "  cursor 4 1\n"
            "  hidden 2 5\n"
            "start TOOLS worker 0 parent ACCOUNTINGMENU\n"
            "end TOOLS\n"
            "  cursor 6 1\n"
            "start PAGES worker 0 parent ACCOUNTINGMENU\n"
            "end PAGES\n"
            "  2 NA 1 = Acme Seeds\n"
            "  3 CI 1 = Fresno\n"
            "  4 AC 1 = A-100\n"
            "  5 TE 1 = Net 30\n"
            "  cursor 3 1\n"
            "  hidden 4 5\n"
            "run: 4 screens, 1 workers, 0 failures\n");
}

// The work spaces of screens that have ended are freed while the run goes on: the host keeps
// the stamp by which the clean-up makes its passes current. After 300 screens one after another
// only a few are left, and the warning of too many never comes.
TEST_F(MenuRuns, ScreensOneAfterAnotherLeaveFewWorkSpaces) {
  constexpr int screens = 300;
  std::string script;
  // The `wait` keeps the screens apart; without it they could run side by side, with their work
  // spaces alive together.
  for (int n = 0; n < screens; ++n) script += "screen KEYDEMO\nkey Esc\nwait\n";
  script += "end\n";
  // Runs the menu in the test's own process, since the checks below read `gbl()`, which a child
  // process would not share.
  const host::screen_run run = host::run_menu(company, host::default_menu,
                                              host::parse_key_script("many.script", script), 60);
  EXPECT_EQ(run.status, host::run_status::ran) << run.output;
  EXPECT_THAT(run.output, HasSubstr(join("run: ", screens, " screens, 1 workers, 0 failures\n")));
  EXPECT_THAT(run.output, Not(HasSubstr("More than 100 active PWS structs")));
  int live = 0;
  for (const PWS* pws = gbl().pws_list; pws; pws = pws->pws_next) ++live;
  // How many remain at the end is not fixed; 50 lies well below both the 300 screens run and the
  // 100 of the warning.
  EXPECT_LT(live, 50);
  EXPECT_GT(gbl().last_cleanup, 0);
}

// GO ends the run at once: the KEYDEMO steps after it are not played, and unlike the leftover keys
// in ExitStatuses they do not count as a failure.
TEST_F(MenuRuns, GoAtTheTaskPromptEndsTheRunWithARestartRequest) {
  const program_result shown = run("task \"GO\"\nscreen KEYDEMO\nkey Esc\nend\n");
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(shown.output, AllOf(HasSubstr("restart requested by ACCOUNTINGMENU\n"),
                                  Not(HasSubstr("KEYDEMO")),
                                  EndsWith("run: 0 screens, 0 workers, 0 failures\n")));
}

// The task reaches the report function, which finds no NOREPORT and says so in a message the
// script did not expect: one failure, status 1. No screen was started, so that count stays 0. The
// message reads like this only while OMBRIX_PROGRAM_DIR is unset in the test's environment.
TEST_F(MenuRuns, TheTaskPromptRunsAGlobalFunction) {
  const program_result shown = run("task \"run NOREPORT\"\nwait\ntask\nkey Esc\nend\n");
  EXPECT_EQ(shown.status, 1) << shown.output;
  EXPECT_THAT(
      shown.output,
      AllOf(HasSubstr("FAILED: message 30 \"?Can't find report NOREPORT: no screen has that "
                      "name, and OMBRIX_PROGRAM_DIR is not set\" was not expected\n"),
            EndsWith("run: 0 screens, 0 workers, 1 failures\n")));
}

// The `wait` lets CONTACT end before KEYDEMO starts, so worker 0 is free again and serves both
// screens.
TEST_F(MenuRuns, ScreensOneAfterTheOtherShareTheirWorker) {
  const program_result shown =
      run("screen CONTACT\ntype \"Ann\"\nkey Esc\nwait\nscreen KEYDEMO\nkey Esc\nend\n");
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(shown.output, AllOf(HasSubstr("start CONTACT worker 0 parent ACCOUNTINGMENU\n"),
                                  HasSubstr("  3 NM 1 = Ann\n"),
                                  HasSubstr("start KEYDEMO worker 0 parent ACCOUNTINGMENU\n"),
                                  HasSubstr("end KEYDEMO\n"),
                                  EndsWith("run: 2 screens, 1 workers, 0 failures\n")));
}

// `screen` steps with only key steps between start their screens side by side: the next starts
// once the one before has started, and each takes the key steps after its own `screen` step.
TEST_F(MenuRuns, ScreensWithoutAWaitBetweenRunSideBySide) {
  const program_result shown = run(
      "screen CONTACT\ntype \"Ann\"\nkey Esc\nscreen CONTACT\ntype \"Bob\"\nkey Esc\nwait\nend\n");
  EXPECT_EQ(shown.status, 0) << shown.output;
  // Neither the order of the two endings nor the number of workers is fixed, so each ending is
  // looked for by itself and the worker count is left out.
  EXPECT_THAT(shown.output, AllOf(HasSubstr("end CONTACT\n  3 NM 1 = Ann\n"),
                                  HasSubstr("end CONTACT\n  3 NM 1 = Bob\n"),
                                  HasSubstr("run: 2 screens, "), EndsWith(" 0 failures\n")));

  // The second ends while the first still runs; the run then waits for the first.
  const program_result waited =
      run("screen WAITER\nkey Enter\nscreen CONTACT\ntype \"Bob\"\nkey Esc\nwait\nend\n",
          {"--timeout", "1"});
  // WAITER's handler waits for the end of the run, so only the time-out stops it: status 3, with
  // the screen named as still open. WAITER holds worker 0 all that time, which is why CONTACT gets
  // worker 1.
  EXPECT_EQ(waited.status, 3) << waited.output;
  EXPECT_THAT(waited.output, AllOf(StartsWith("start ACCOUNTINGMENU worker - parent -\n"
                                              "start WAITER worker 0 parent ACCOUNTINGMENU\n"
                                              "start CONTACT worker 1 parent ACCOUNTINGMENU\n"
                                              "end CONTACT\n"
                                              "  3 NM 1 = Bob\n"),
                                   HasSubstr("open WAITER\n")));
}

// The demo's run of two posting screens side by side: each screen's messages are its own, and the
// lot has both receipts.
TEST_F(MenuRuns, TwoPostingScreensSideBySideReceiveIntoOneLot) {
  // The child process inherits the variable. It is removed right after the run, so that later
  // tests in this process do not run as CLERK.
  setenv("OMBRIX_USER", "CLERK", 1);
  const program_result shown = run_program(
      {"ombrix", "--company", company, "--script", SOURCE_DIR "/tools/demo/posting_beside.script"});
  unsetenv("OMBRIX_USER");
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_THAT(shown.output,
              AllOf(HasSubstr("message 0 Cost used 195.0000, result "),
                    HasSubstr("message 0 Cost used 200.0000, result "), EndsWith(" failures\n")));
  // The quantity is stored with four decimals: 120 + 4 + 6 = 130, times 10000, is 1300000. If one
  // receipt overwrote the other, 1240000 or 1260000 would show.
  const program_result lot =
      run_program({"dbtool", "show", company + "/COMPANY.DB", "INVENTORYAUX", "L2401"});
  EXPECT_THAT(lot.output, HasSubstr(", 1300000 (32 bits)"));  // 120 + 4 + 6
}

// Status 1 stands for a message, menu entry, answer or main menu that went wrong, 2 for a script
// or company that cannot be read, and 3 for a run that stopped with steps left over, a screen
// waiting for input or the time-out reached.
TEST_F(MenuRuns, ExitStatuses) {
  struct case_ {
    const char* what;
    const char* script;
    std::vector<std::string> options;
    int status;
    const char* shown;  // a line that the output must hold
  };
  const case_ cases[] = {
      {"an unknown screen, not expected",
       "screen NOSUCH\nend\n",
       {},
       1,
       "FAILED: message 30 \"?Can't find screen NOSUCH\" was not expected\n"},
      {"an entry that the menu lacks",
       "menu \"No Such Entry\"\nend\n",
       {},
       1,
       "FAILED: line 1: the main menu has no entry \"No Such Entry\"\n"},
      {"an answer never asked for",
       "answer \"Never asked\" Y\nend\n",
       {},
       1,
       "FAILED: the answer to \"Never asked\" was never asked for\n"},
      {"a main menu that cannot be found",
       "end\n",
       {"--menu", "NOMENU"},
       1,
       "FAILED: the main menu NOMENU could not start\n"},
      {"a bad line", "screen CONTACT\nbogus\n", {}, 2, "test.script:2: unknown step \"bogus\"\n"},
      {"keys left over",
       "menu \"Customer Contact\"\nkey Esc\ntype \"late\"\nend\n",
       {},
       3,
       "FAILED: line 3: the screens ended before this step\n"},
      {"the script ran out while a screen waited",
       "menu \"Customer Contact\"\ntype \"A\"\n",
       {},
       3,
       "FAILED: line 2: the script ran out while the screen waited for input\n"},
      {"a screen beside another that ends before its steps",
       "screen CONTACT\nkey Esc\ntype \"late\"\nscreen KEYDEMO\nkey Esc\nwait\nend\n",
       {},
       3,
       "FAILED: line 3: the screen ended before this step\n"},
      {"a handler waiting past the time-out",
       "screen WAITER\nkey Enter\nend\n",
       {"--timeout", "1"},
       3,
       "open WAITER\n"},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.what);
    const program_result shown = run(c.script, c.options);
    EXPECT_EQ(shown.status, c.status) << shown.output;
    EXPECT_THAT(shown.output, HasSubstr(c.shown));
  }
  // Calls the program directly, because `run` would pass a company and a script that exist; here
  // neither path does.
  EXPECT_EQ(run_program({"ombrix", "--company", path_of("none"), "--script", path_of("x")}).status,
            2);
}

}  // namespace
