// The sales-invoice screen of the demo company run by the host program from a key script, as
// `make demo` runs it: a new invoice for the salesman LARSEN, and a user without the right.
#include <filesystem>

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// Each test builds a demo company in its own directory, runs the host program on it as a child
// process, and compares text from that run or from dbtool with expected fragments. The user name
// travels through an environment variable, so it has to be set before the child starts. Tests with
// a stock demo script go through `run`, while those that write their own script or need other
// options call `run_program` directly. What the screen showed is read from the printed output, and
// what was filed is read back from the company's database afterwards.
struct InvoiceRuns : task_test {
  InvoiceRuns() : company(path_of("company")) {
    // A constructor cannot use ASSERT, so a failed build is only recorded and the test body still
    // runs.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  // The variable belongs to the test process, so it would otherwise reach later tests in the same
  // process.
  ~InvoiceRuns() override { unsetenv("OMBRIX_USER"); }

  program_result run(const char* user, const char* script) {
    setenv("OMBRIX_USER", user, 1);
    // Pictures are sent into the company directory, which is where the new-invoice test looks for
    // ZB.png.
    return run_program({"ombrix", "--company", company, "--screen", "ZB", "--script",
                        join(SOURCE_DIR, "/tools/demo/", script), "--png-dir", company, "--timeout",
                        "20"});
  }
  std::string company;
};

TEST_F(InvoiceRuns, TwoLotsMarkedForALineFillItAndALineBelowAndABoxIsCounted) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string print_dir = join(company, "/print");
  setenv("OMBRIX_PRINT_DIR", print_dir.c_str(), 1);
  const program_result result =
      run_program({"ombrix", "--company", company, "--script",
                   join(SOURCE_DIR, "/tools/demo/line_marks.script"), "--timeout", "30"});
  // The destructor clears only the user, so the print directory has to be cleared here.
  unsetenv("OMBRIX_PRINT_DIR");
  EXPECT_EQ(result.status, 0) << result.output;
  // A fragment that spans several lines also fixes their order and that nothing is printed between
  // them.
  for (const std::string& line :
       {"box 100c00 2,35 CORN-101 - Hybrid Seed Corn 101              \\x0DSelect 2 More Items \n"s,
        "  1: 1 | L2401 | 3 |  | 4\n  2: 1 | L2402 | 4 |  | 4\n  marked 2\n"s,
        "list BoxCode{{x70}}Dimensions{{r270}}Weight{{r320}}Cost\n"s, "end IAT115\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The filed invoice: 3 from L2401 and 2 from L2402 at the same price, then the box.
  const program_result filed =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZB", "1004"});
  for (const std::string& line : {"text 5.1 = 3\ntext 5.2 = 2\ntext 5.3 = 1\n"s,
                                  "text 7.1 = Hybrid Seed Corn 101, Lot: L2401, Lot:L2401\n"s,
                                  "text 7.2 = Hybrid Seed Corn 101, Lot: L2402, Lot:L2402\n"s,
                                  "text 9.1 = 2450000\ntext 9.2 = 2450000\n"s}) {
    EXPECT_THAT(filed.output, HasSubstr(line));
  }
  // Each lot has what was filed from it the less: 120 less 3, 80 less 2.
  for (const auto& [lot, left] : {std::pair{"L2401", 1'170'000}, std::pair{"L2402", 780'000}}) {
    const program_result shown_lot =
        run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "INVENTORYAUX", lot});
    // Quantities are in ten-thousandths, and the 16-bit view is the low half of the 32-bit one:
    // 117 units are 1170000, whose low half is 55888.
    EXPECT_THAT(shown_lot.output,
                HasSubstr(join("header -6 = ", left & 0xFFFF, " (16 bits), ", left, " (32 bits)")))
        << shown_lot.output;
  }
}

TEST_F(InvoiceRuns, ANewInvoiceHasItsDefaultsAndAsksBeforeItIsAbandoned) {
  const program_result result = run("LARSEN", "invoice_new.script");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string today = text::date_to_digits8(acctutil::today());
  // The joined questions show that answering N keeps the screen open, since it asks again and ends
  // only after Y. SID is given without a value, so only its presence is checked.
  for (const std::string& line :
       {"question 400 Abandon your changes -> N\nquestion 400 Abandon your changes -> Y\nend ZB\n"s,
        "  5 @ 1 = Add:\n"s, join("  11 DT 1 = ", today, "\n"), "  28 ZB 1 = 1004\n"s,
        "  32 TR 1 = NET 30\n"s, "  43 SM 1 = E100\n"s, "  52 TN 1 = 1200.10\n"s,
        "  10 XR 1 = 65000\n"s, "  140 ST 1 = S101\n"s, "  61 TC 1 = 2200\n"s,
        "  67 CC 1 = 1010\n"s, "  109 DS 1 = Hybrid seed corn, north field\n"s, "  9 SID 1 = "s,
        "run: 1 screens, 0 workers, 0 failures\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZB.png")));
}

TEST_F(InvoiceRuns, TheButtonsBrowseTheStoredInvoicesAndLeave) {
  // Next, Next, Previous and Quit along the foot of the form.
  const std::string script = path_of("buttons.script");
  // The clicks are form coordinates, so moving the foot buttons means changing these numbers too.
  write_whole_file(script,
                   "screen ZB\nclick 570 541\nclick 570 541\nclick 460 541\nclick 680 541\n");
  setenv("OMBRIX_USER", "LARSEN", 1);
  const program_result result = run_program(
      {"ombrix", "--company", company, "--screen", "ZB", "--script", script, "--timeout", "20"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output,
              AllOf(HasSubstr("  5 @ 1 = Select:\n"), HasSubstr("  28 ZB 1 = 1001\n"),
                    HasSubstr("  31 PO 1 = PO-7781\n")));
}

TEST_F(InvoiceRuns, TheHeaderTakesTheCustomerItsShipTosAccountsAndPurchaseOrder) {
  const program_result result = run("LARSEN", "invoice_header.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // XR, TN and ST differ here from the new-invoice test's 65000, 1200.10 and S101, so a header
  // that kept those values would fail.
  for (const char* line : {"  6 # 1 = Smith Brothers Dairy, 77 Creamery Lane, Fairview IA 50102\n",
                           "  10 XR 1 = 72500\n", "  22 NM 1 = C200\n", "  31 PO 1 = PO-9001\n",
                           "  32 TR 1 = NET 30\n", "  52 TN 1 = 1200\n", "  61 TC 1 = 2200\n",
                           "  140 ST 1 = S202\n", "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

TEST_F(InvoiceRuns, AStoredInvoiceLoadsByItsNumberAndItsChangeIsAbandoned) {
  const program_result result = run("LARSEN", "invoice_load.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The @ field tells the modes apart: Add: for a new invoice, Select: while browsing and Change:
  // once a stored one is loaded.
  for (const char* line : {"question 400 Abandon your changes -> Y\nend ZB\n",
                           "  5 @ 1 = Change:\n", "  28 ZB 1 = 1001\n", "  31 PO 1 = PO-7781\n",
                           "  60 OB 1 = MILLER JR\n", "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

TEST_F(InvoiceRuns, AHeldCustomerNeedsTheSupervisorsPassword) {
  // The company is built again because the password is given to mkcompany. It is unset before the
  // screen runs, so the check cannot lean on the environment.
  std::filesystem::remove_all(company);
  setenv("OMBRIX_SUPERVISOR_PASSWORD", "harvest", 1);
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  unsetenv("OMBRIX_SUPERVISOR_PASSWORD");
  const program_result result = run("LARSEN", "invoice_hold.script");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string asked =
      "question 100a02 This customer has a hold on all activity!\\xFEEnter supervisor password "
      "to proceed:  -> ***\n";
  // The same question on both sides of the message shows that a wrong password is asked for again
  // rather than ending the entry.
  EXPECT_THAT(result.output,
              HasSubstr(join(asked, "message 0  \\xFE    Incorrect Password    \\xFE \n", asked)));
  EXPECT_THAT(result.output, HasSubstr("  22 NM 1 = C300\n"));
  EXPECT_THAT(result.output, HasSubstr("  32 TR 1 = NET 30\n"));
  // Answers are printed as ***, so neither word may appear in the output.
  EXPECT_THAT(result.output, Not(HasSubstr("wheat")));
  EXPECT_THAT(result.output, Not(HasSubstr("harvest")));
}

TEST_F(InvoiceRuns, AUserWithoutTheRightSeesTheScreenCloseSilently) {
  const program_result result = run("GUEST", "invoice_guest.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // This line proves the screen did start and end; without it the two absence checks would also
  // pass on empty output.
  EXPECT_THAT(result.output, HasSubstr("end ZB\n"));
  EXPECT_THAT(result.output, Not(HasSubstr(" ZB 1 = ")));
  EXPECT_THAT(result.output, Not(HasSubstr("message")));
}

TEST_F(InvoiceRuns, TheToolShowsAStoredInvoice) {
  const program_result shown =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZB", "1001"});
  EXPECT_EQ(shown.status, 0);
  // The closing newline makes each match exact: "= 2" cannot be satisfied by 25.
  for (const char* line : {"text 1.1 = 1001\n", "text 17.1 = PO-7781\n", "text 18.1 = NET 30\n",
                           "text 9.1 = 2450000\n", "text 11.2 = 2\n", "text 15.1 = 4\n"}) {
    EXPECT_THAT(shown.output, HasSubstr(line));
  }
}

TEST_F(InvoiceRuns, LinesArePricedFromTheirItemsAndNothingIsPosted) {
  const std::string script = path_of("lines.script");
  // The script's picture path is redirected into the company directory, so the run does not write
  // to the demo path.
  write_whole_file(
      script,
      text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/invoice_lines.script")),
                         "demo/ZB-lines.png", join(company, "/ZB-lines.png")));
  setenv("OMBRIX_USER", "LARSEN", 1);
  const program_result result = run_program(
      {"ombrix", "--company", company, "--screen", "ZB", "--script", script, "--timeout", "30"});
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line :
       {"  111 UP 1 = 590000\n", "  113 AM 1 = 708000\n", "  111 UP 2 = 620000\n",
        "  113 AM 3 = 13500\n", "  114 TX 3 = N\n", "  111 UP 4 = 105000\n",
        "  111 UP 5 = 428571\n", "  113 AM 5 = 8571\n", "  104 QS 6 = 300\n", "  103 QO 6 = 350\n",
        "  113 AM 6 = 1770000\n", "  83 TA 1 = 165930\n", "  85 GT 1 = 2732201\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZB-lines.png")));
  const program_result stock =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "INVENTORY", "SOY-220"});
  // Read from the database after the run: the row must still hold 300 units, as entering lines
  // without filing takes nothing from stock.
  EXPECT_THAT(stock.output, HasSubstr("text 8.1 = 3000000\n"));
}

}  // namespace
