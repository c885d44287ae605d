// The look-ups of the demo company's "LOOKUPS" screen, run headless from key scripts.
#include "host/screen_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

// Checks the LOOKUPS screen by playing key scripts against a demo company and reading the status
// and text output that come back. The constructor builds the company, and `run` then plays a
// script on it within the test's own process; a setting that is read once per process needs a
// separate `ombrix` instead. A script names the boxes and messages it expects, and its answers to
// questions, before the keys that bring them up. After a run, lines such as `  2 CU 1 = C300` give
// the values left at the prompts.
struct LookupRuns : task_test {
  LookupRuns() {
    company = path_of("company");
    // ASSERT_EQ cannot be used in a constructor, so a failed mkcompany is recorded and the test
    // body still runs.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }

  host::screen_run run(std::string_view script) {
    return host::run_screen(company, "LOOKUPS", host::parse_key_script("test.script", script));
  }

  std::string company;
};

// SM matches more than one customer, so Enter opens a pick list: C200, Smith Brothers Dairy, is
// row 1, and `pick "Smyth"` takes row 2, which enters C300.
TEST_F(LookupRuns, APickedCustomerIsShownAndEntered) {
  const host::screen_run shown =
      run("screen LOOKUPS\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Smyth Orchards\"\n"
          "type \"SM\"\npick \"Smyth\"\nkey Enter\nend\n");
  EXPECT_EQ(shown.status, host::run_status::ran) << shown.output;
  EXPECT_THAT(shown.output,
              HasSubstr("list ID No. |  | Name | Address | City | St | Zip\n"
                        "  1: C200 | {{s=24,v5,c=red}}*{{s=,v-5,c=}} | Smith Brothers Dairy"));
  EXPECT_THAT(shown.output, HasSubstr("  picked 2\nbox c00 0,0 {{c=blue,a=0,s=16}}Smyth Orchards"));
  EXPECT_THAT(shown.output, HasSubstr("  2 CU 1 = C300\n"));
}

// The first NEWCO finds no customer, and the answer Y opens the customer screen. There NEWCO is
// typed again as the new record's key, then the name; Esc returns to LOOKUPS, whose prompt keeps
// NEWCO.
TEST_F(LookupRuns, ANameNotFoundIsAddedThroughTheCustomerScreen) {
  const host::screen_run added =
      run("screen LOOKUPS\n"
          "answer \"?Name not found - add it now\" Y\n"
          "type \"NEWCO\"\nkey Enter\n"
          "type \"NEWCO\"\nkey Enter\ntype \"New Company Ltd\"\nkey Enter\nkey Esc\nend\n");
  EXPECT_EQ(added.status, host::run_status::ran) << added.output;
  EXPECT_THAT(added.output, HasSubstr("question 420 ?Name not found - add it now -> Y\n"));
  EXPECT_THAT(added.output, HasSubstr("  2 CU 1 = NEWCO\n"));

  // Filed as a customer: it is found directly, with the customer's figures.
  const host::screen_run found =
      run("screen LOOKUPS\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}New Company Ltd\"\n"
          "type \"NEWCO\"\nkey Enter\nend\n");
  EXPECT_EQ(found.status, host::run_status::ran) << found.output;
  EXPECT_THAT(found.output, HasSubstr("Price code: \\xFE{{c=ired}}[ No current balance ]"));
  EXPECT_THAT(found.output, HasSubstr("  cursor 3 1\n"));
}

// The four name prompts are filled with records that exist, each with its box expected. NEWSEED is
// then typed twice: first at the item prompt, where it is not found, and then as the key on the
// item screen that the answer Y opens.
TEST_F(LookupRuns, AnItemNotFoundIsAddedThroughTheItemScreenAndTaken) {
  const host::screen_run added =
      run("screen LOOKUPS\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Smith Brothers Dairy\"\ntype \"C200\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Prairie Seed Growers\"\ntype \"V100\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Anna Larsen\"\ntype \"E100\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Miller Family Farms\"\ntype \"C100\"\nkey Enter\n"
          // past the account and job prompts
          "key Down Down\n"
          "answer \"?Item not found - add it now\" Y\n"
          "expect 0x2c02 \"{{hot}}{NEWSEED;dd=inventory,\"\n"
          "type \"NEWSEED\"\nkey Enter\n"
          "type \"NEWSEED\"\nkey Enter\ntype \"New seed blend\"\nkey Enter\nkey Esc\nend\n");
  EXPECT_EQ(added.status, host::run_status::ran) << added.output;
  EXPECT_THAT(added.output, HasSubstr("question 10002c22 ?Item not found - add it now -> Y\n"));
  EXPECT_THAT(added.output, HasSubstr(" - New seed blend\\xFE{On Hand:}{{x60}}0\\xFE"
                                      "{Available:}{{x60}}0"));
  EXPECT_THAT(added.output, HasSubstr("  9 IT 1 = NEWSEED\n"));
}

// C100 brings up its name box and the receipt message, and each needs an `expect` of its own. V100
// at the next prompt then shows that the message did not stop the run.
TEST_F(LookupRuns, ACustomerWithAnUnappliedPrepaymentIsToldOfIt) {
  const host::screen_run told =
      run("screen LOOKUPS\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Miller Family Farms\"\n"
          "expect 0x44 \"Customer has prepayments on receipt(s) R1001\"\n"
          "type \"C100\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Prairie Seed Growers\"\ntype \"V100\"\nkey Enter\nend\n");
  EXPECT_EQ(told.status, host::run_status::ran) << told.output;
  EXPECT_THAT(told.output, HasSubstr("message 44 Customer has prepayments on receipt(s) R1001\n"));
  EXPECT_THAT(told.output, HasSubstr("  2 CU 1 = C100\n"));
}

// Four Downs lead to the account prompt, number 6, where F1 opens the help screen. F10 leaves it
// with the record shown there, 1010, while Esc in the next test leaves without one.
TEST_F(LookupRuns, TheHelpKeyAtTheAccountPromptOpensTheLedgerHelpScreen) {
  const host::screen_run helped =
      run("screen LOOKUPS\nkey Down Down Down Down\nkey F1\n"
          "type \"1010\"\nkey Enter\nkey F10\nend\n");
  EXPECT_EQ(helped.status, host::run_status::ran) << helped.output;
  EXPECT_THAT(helped.output, HasSubstr("  6 GL 1 = 1010\n"));
}

// Esc leaves the help screen without a choice: the prompt that opened it stays as it was, empty,
// whatever record the help screen showed last.
TEST_F(LookupRuns, EscOnTheHelpScreenLeavesThePromptAsItWas) {
  const host::screen_run left =
      run("screen LOOKUPS\nkey Down Down Down Down\nkey F1\n"
          "type \"1010\"\nkey Enter\nkey Esc\nend\n");
  EXPECT_EQ(left.status, host::run_status::ran) << left.output;
  // A prompt left empty has no line in the output, so the test looks for the line's absence.
  EXPECT_THAT(left.output, Not(HasSubstr(" GL 1 = ")));
}

// Needs the Liberation Sans face on the machine that runs the test. Twelve Downs lead to the font
// prompt, number 17. The row number in the list is not checked, as it depends on which faces are
// installed.
TEST_F(LookupRuns, TheFontPromptListsTheInstalledFaces) {
  const host::screen_run fonts = run(
      "screen LOOKUPS\nkey Down Down Down Down Down Down Down Down Down Down Down Down\n"
      "type \"lib\"\nkey Enter\npick \"Liberation Sans\"\nend\n");
  EXPECT_EQ(fonts.status, host::run_status::ran) << fonts.output;
  EXPECT_THAT(fonts.output, HasSubstr("list Font Name | Style\n"));
  EXPECT_THAT(fonts.output, HasSubstr(": Liberation Sans | {{b=truetype(1)}} Regular\n"));
  EXPECT_THAT(fonts.output, HasSubstr("  17 FN 1 = Liberation Sans\n"));
}

// The settings are read once per process, so each setting is tried in an `ombrix` of its own.
TEST_F(LookupRuns, CveOnlyListsOnlyTheNamesOfTheRole) {
  const std::string script = path_of("cve.script");
  write_whole_file(script, "screen LOOKUPS\ntype \"*/C\"\npick none\nkey Enter\nend\n");
  for (const bool cve_only : {false, true}) {
    SCOPED_TRACE(cve_only);
    write_whole_file(join(company, "/SETTINGS.TXT"),
                     cve_only ? "CVE ONLY = Y\n" : "CVE ONLY = N\n");
    const program_result shown =
        run_program({"ombrix", "--company", company, "--screen", "LOOKUPS", "--script", script});
    EXPECT_THAT(shown.output, HasSubstr("| Miller Family Farms |"));
    // Miller Family Farms must be listed under both settings. Prairie Seed Growers must be listed
    // with N and missing with Y, so each pass expects the opposite of `cve_only`.
    EXPECT_EQ(shown.output.find("| Prairie Seed Growers |") != std::string::npos, !cve_only)
        << shown.output;
  }
}

// The same SM as in the first test opens a list, but no `pick` step is given: the run fails rather
// than take a row by itself.
TEST_F(LookupRuns, AListWithoutAPickFailsTheRun) {
  const host::screen_run shown = run("screen LOOKUPS\ntype \"SM\"\nkey Enter\nend\n");
  EXPECT_EQ(shown.status, host::run_status::failed);
  EXPECT_THAT(shown.output, HasSubstr("FAILED: a pick list had no pick in the script\n"));
  ::shown();
}

// The account prompt comes after the four name prompts.
constexpr char to_account[] = "screen LOOKUPS\nkey Down Down Down Down\n";

// The job supplies what the typed account lacks: 4010+J1100 becomes 4010.10.20+J1100, with 10 and
// 20 as the two centres.
TEST_F(LookupRuns, AJobUnderAMasterCompletesTheAccountWithBothCentres) {
  const host::screen_run shown =
      run(std::string(to_account) +
          "type \"4010+J1100\"\nkey Enter\n"
          "expect 0x40062c00 \"{{hot}}{J1100;dd=job,\"\ntype \"J1100\"\nkey Enter\nend\n");
  EXPECT_EQ(shown.status, host::run_status::ran) << shown.output;
  EXPECT_THAT(shown.output, HasSubstr("  6 GL 1 = 4010.10.20+J1100\n  7 GV 1 = 4010.10.20+J1100\n"
                                      "  8 JB 1 = +J1100\n"));
  EXPECT_THAT(shown.output, HasSubstr("} - Seed Division, North Field Planting\n"));
}

TEST_F(LookupRuns, TheAccountListShowsBalancesToWhoHoldsTheRight) {
  const std::string script =
      std::string(to_account) + "type \"4\"\nkey Enter\npick \"4010\"\nend\n";
  const host::screen_run without = run(script);
  EXPECT_EQ(without.status, host::run_status::ran) << without.output;
  EXPECT_THAT(without.output, HasSubstr("list Account | Description\n  1: 4000 | Revenue\n"
                                        "  2: 4010 | Sales\n  3: 4900 | Sales Discounts\n"));

  // The old text is written back ahead of the new section, so the company's other settings stay in
  // the file for the second run.
  std::string settings = read_whole_file(join(company, "/SETTINGS.TXT"));
  write_whole_file(join(company, "/SETTINGS.TXT"), settings + "[ANN]\nRIGHT 1,3 = 1\n");
  const host::screen_run with = run(script);
  EXPECT_EQ(with.status, host::run_status::ran) << with.output;
  EXPECT_THAT(with.output, HasSubstr("list Account | Description | Balance\n"
                                     "  1: 4000 | Revenue | 0.00\n"));
  EXPECT_THAT(with.output, HasSubstr("  picked 2\n"));
  EXPECT_THAT(with.output, HasSubstr("  6 GL 1 = 4010\n  7 GV 1 = 4010\n"));
}

// After the ledger screen files 9100, Up and Tab go back over the account prompt, which brings up
// the box of the new account; its `expect` therefore stands just before those keys.
TEST_F(LookupRuns, AnAccountNotFoundIsAddedThroughTheLedgerScreenAndShownAgain) {
  const host::screen_run added =
      run(std::string(to_account) +
          "answer \"?Account not found - add it now\" Y\n"
          "type \"9100\"\nkey Enter\n"
          "type \"9100\"\nkey Enter\ntype \"Misc Income\"\nkey Enter\nkey Esc\n"
          "expect 0x20202c00 \"{{hot}}{9100;dd=gl,\"\nkey Up\nkey Tab\nend\n");
  EXPECT_EQ(added.status, host::run_status::ran) << added.output;
  EXPECT_THAT(added.output, HasSubstr("question 420 ?Account not found - add it now -> Y\n"));
  EXPECT_THAT(added.output, HasSubstr("} - Misc Income\n"));
  EXPECT_THAT(added.output, HasSubstr("  6 GL 1 = 9100\n  7 GV 1 = 9100\n"));
}

TEST_F(LookupRuns, AClosedJobEmptiesThePrompt) {
  const host::screen_run refused = run(std::string(to_account) +
                                       "expect 44 \"Job J1900 is closed. Select a different job\"\n"
                                       "type \"4010+J1900\"\nkey Enter\nend\n");
  EXPECT_EQ(refused.status, host::run_status::ran) << refused.output;
  EXPECT_THAT(refused.output, Not(HasSubstr(" GL 1 = ")));
  // The cursor is still at prompt 6: Enter did not move on from the emptied prompt.
  EXPECT_THAT(refused.output, HasSubstr("  cursor 6 1\n"));
}

}  // namespace
