// The look-ups of the demo company's "LOOKUPS" screen, run headless from key scripts.
#include "platform/host/screen_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

struct LookupRuns : task_test {
  LookupRuns() {
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }

  host::screen_run run(std::string_view script) {
    return host::run_screen(company, "LOOKUPS", host::parse_key_script("test.script", script));
  }

  std::string company;
};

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

TEST_F(LookupRuns, AnItemNotFoundIsAddedThroughTheItemScreenAndTaken) {
  const host::screen_run added =
      run("screen LOOKUPS\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Smith Brothers Dairy\"\ntype \"C200\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Prairie Seed Growers\"\ntype \"V100\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Anna Larsen\"\ntype \"E100\"\nkey Enter\n"
          "expect 0xc00 \"{{c=blue,a=0,s=16}}Miller Family Farms\"\ntype \"C100\"\nkey Enter\n"
          "answer \"?Item not found - add it now\" Y\n"
          "expect 0x2c02 \"{{hot}}{NEWSEED;dd=inventory,\"\n"
          "type \"NEWSEED\"\nkey Enter\n"
          "type \"NEWSEED\"\nkey Enter\ntype \"New seed blend\"\nkey Enter\nkey Esc\nend\n");
  EXPECT_EQ(added.status, host::run_status::ran) << added.output;
  EXPECT_THAT(added.output, HasSubstr("question 10002c22 ?Item not found - add it now -> Y\n"));
  EXPECT_THAT(added.output, HasSubstr(" - New seed blend\\xFE{On Hand:}{{x60}}0\\xFE"
                                      "{Available:}{{x60}}0"));
  EXPECT_THAT(added.output, HasSubstr("  6 IT 1 = NEWSEED\n"));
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
    EXPECT_EQ(shown.output.find("| Prairie Seed Growers |") != std::string::npos, !cve_only)
        << shown.output;
  }
}

TEST_F(LookupRuns, AListWithoutAPickFailsTheRun) {
  const host::screen_run shown = run("screen LOOKUPS\ntype \"SM\"\nkey Enter\nend\n");
  EXPECT_EQ(shown.status, host::run_status::failed);
  EXPECT_THAT(shown.output, HasSubstr("FAILED: a pick list had no pick in the script\n"));
  ::shown();
}

}  // namespace
