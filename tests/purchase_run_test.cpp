// The purchase-invoice and receiving screens of the demo company run by the host program from key
// scripts, as `make demo` runs them: a new invoice for LARSEN, a cash purchase with a date that is
// none, a user without the right, the stored invoice as `dbtool show` prints it, and a receipt
// filed from the main menu with its books and the report's PDF.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/pdf_tools.h"
#include "support/processes.h"

namespace {

// GoogleTest builds this fixture anew for each test, so every test starts from a demo company that
// mkcompany has just written and none sees what another filed. The tests drive the programs as
// child processes and judge them by exit status, printed output and the files left in the
// company's directory. Settings reach the children through environment variables, which belong to
// the whole test process and must be taken back.
struct PurchaseRuns : task_test {
  PurchaseRuns() : company(path_of("company")) {
    // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
    // stand in a constructor. A failed mkcompany is therefore reported, but the test body still
    // runs.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  // Runs after an early return from a failed ASSERT too, so the user set by run() or by a test
  // itself does not reach the next test. OMBRIX_PRINT_DIR is not covered: a test that sets it
  // unsets it itself.
  ~PurchaseRuns() override { unsetenv("OMBRIX_USER"); }

  // Takes the script by its file name under tools/demo and sends the pictures to the company's
  // directory, where the tests look for SCREEN.png. The user stays set after the return, until the
  // destructor.
  program_result run(const char* user, const char* screen, const char* script) {
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", screen, "--script",
                        join(SOURCE_DIR, "/tools/demo/", script), "--png-dir", company, "--timeout",
                        "20"});
  }
  std::string company;
};

TEST_F(PurchaseRuns, ANewInvoiceTakesItsVendors) {
  // Both screens must print the same lines for the new invoice, so one list of expectations serves
  // the two runs, one after the other in the same company.
  const std::pair<const char*, const char*> runs[] = {{"ZK", "purchase_header.script"},
                                                      {"RECEIVER", "purchase_receiving.script"}};
  const std::string today = text::date_to_digits8(acctutil::today());
  // The due date is 30 days on, as the terms NET 30 of the vendor ask. The sum is an int and is
  // narrowed back to the 16-bit day number.
  const std::string due = text::date_to_digits8(static_cast<uint16_t>(acctutil::today() + 30));
  for (const auto& [screen, script] : runs) {
    SCOPED_TRACE(screen);
    const program_result result = run("LARSEN", screen, script);
    EXPECT_EQ(result.status, 0) << result.output;
    // The s suffixes make the literals std::string like the results of join; a braced list in a
    // range-for needs one element type. The doubled backslash in the first line looks for the four
    // characters \xFE in the output, not for a byte of that value.
    for (const std::string& line :
         {"question 1000420 ?All invoices for this vendor will be flagged 'Hold for\\xFE"
          "authorization'. Continue with this vendor -> Y\n"s,
          "  5 @ 1 = Add:\n"s, "  9 ZK 1 = 5001\n"s, join("  13 DT 1 = ", today, "\n"),
          join("  14 DD 1 = ", due, "\n"),
          "  6 # 1 = Prairie Seed Growers, 1 Elevator Street, Westfield IA 50201\n"s,
          "  10 NM 1 = V100\n"s, "  15 ST 1 = PSG-ORDERS\n"s, "  19 SV 1 = FREIGHT LINE\n"s,
          "  20 TR 1 = NET 30\n"s, "  42 TN 1 = 2010\n"s,
          "run: 1 screens, 0 workers, 0 failures\n"s}) {
      EXPECT_THAT(result.output, HasSubstr(line));
    }
    EXPECT_TRUE(std::filesystem::exists(join(company, "/", screen, ".png")));
  }
}

TEST_F(PurchaseRuns, ACashPurchaseAndADateThatIsNone) {
  const program_result result = run("LARSEN", "ZK", "purchase_cash.script");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string today = text::date_to_digits8(acctutil::today());
  // The first string spans three output lines, so it also proves that nothing was printed between
  // the refused date, the question and the end of the screen. 13/45/2026 has neither a valid month
  // nor a valid day; the date stays today's, and with the terms CASH the due date is the same day.
  for (const std::string& line :
       {"message 2000000 Invalid date: 13/45/2026\nquestion 400 Abandon your changes -> Y\nend ZK\n"s,
        "  20 TR 1 = CASH\n"s,
        "  42 TN 1 = 1010\n"s, join("  13 DT 1 = ", today, "\n"),
        join("  14 DD 1 = ", today, "\n")}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

TEST_F(PurchaseRuns, AUserWithoutTheRightSeesTheScreenClose) {
  const program_result result = run("GUEST", "ZK", "purchase_guest.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The two lines must follow each other directly: a prompt, question or message printed between
  // start and end would break the match.
  EXPECT_THAT(result.output, HasSubstr("start ZK worker - parent -\nend ZK\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("message")));
}

TEST_F(PurchaseRuns, TheStoredInvoiceShowsItsFields) {
  // No screen runs here: invoice 5000 is part of what mkcompany --demo writes, and dbtool reads it
  // straight from the database. The other tests rely on it too, since new invoices are numbered
  // from 5001.
  const program_result result =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZK", "5000"});
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line : {"text 1.1 = VCS-7781\n", "text 4.1 = Sprayer pump repair\n",
                           "text 4.2 = Spray rig rental\n", "text 10.1 = 5000\n",
                           "text 11.1 = 2% 10 NET 30\n", "header -12 = 20000 (16 bits)"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

TEST_F(PurchaseRuns, ReceivedLinesFromTheOrderTheSerialNumbersAndTheFreight) {
  const program_result result = run("LARSEN", "RECEIVER", "receive_lines.script");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line :
       {"  10 NM 1 = V100\n", "  12 PO 1 = PO2001\n", "  16 OO 1 = SPRING 2026\n",
        "  28 QO 1 = 100\n", "  29 QR 1 = 100\n", "  30 IN 1 = SOY-220\n", "  35 UP 1 = 400000\n",
        "  30 IN 2 = SPRAY-300.SN88415\n", "  30 IN 3 = SPRAY-300.SN88416\n",
        "  30 IN 4 = SPRAY-300.SN88417\n", "  34 DS 4 = Pull Sprayer 300 Gallon, S/N: SN88417\n",
        "  29 QR 4 = 1\n",
        // 30.00 by weight: 50 a unit of SOY-220 against 1 of a sprayer without weights.
        "  36 AD 1 = 2998\n", "  36 AD 2 = 1\n", "  36 AD 3 = 1\n", "  37 AM 1 = 402998\n",
        "  37 AM 2 = 315001\n", "  37 AM 4 = 315000\n", "  65 ZW 1 = 1348000\n",
        "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // Three sprayers are received, with the serial numbers SN88415 to SN88417; the next number in
  // the row must not be taken along.
  EXPECT_THAT(result.output, Not(HasSubstr("SN88418")));
  EXPECT_THAT(result.output, Not(HasSubstr("  50 FA")));  // all of it allocated
  EXPECT_TRUE(std::filesystem::exists(join(company, "/RECEIVER.png")));

  // Nothing was filed: the order is as it was.
  const program_result order =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "PO", "PO2001"});
  EXPECT_EQ(order.status, 0) << order.output;
  EXPECT_THAT(order.output, HasSubstr("text 11.1 = 100\n"));
  EXPECT_THAT(order.output, Not(HasSubstr("header -12")));
}

TEST_F(PurchaseRuns, AReceiptIsFiledAgainstItsOrderAndPrinted) {
  // run() does not fit here: it names a screen to start, while this script starts at the main menu
  // and needs a print directory as well.
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string print_dir = join(company, "/print");
  setenv("OMBRIX_PRINT_DIR", print_dir.c_str(), 1);
  const program_result result =
      run_program({"ombrix", "--company", company, "--script",
                   join(SOURCE_DIR, "/tools/demo/purchase_file.script"), "--timeout", "30"});
  // Unset before the ASSERT below, which may leave the test at once; the fixture's destructor
  // would not remove this variable.
  unsetenv("OMBRIX_PRINT_DIR");
  ASSERT_EQ(result.status, 0) << result.output;
  // The report runs as a worker started by RECEIVER and ends before the run does. 5001 is the
  // invoice filed, and the screen then stands ready to add 5002.
  for (const char* line : {"message 0 Carefully check invoice quantities before you continue.\n",
                           "message 800 Purchase Order contains backordered items\n",
                           "start IAT134 worker 1 parent RECEIVER\nend IAT134\n",
                           "  2 NO 1 = 5001\n", "  9 ZK 1 = 5002\n", "  5 @ 1 = Add:\n",
                           " 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  const std::string db = join(company, "/COMPANY.DB");
  const program_result books = run_program({"dbtool", "books", db, "ZK", "5001"});
  EXPECT_EQ(books.status, 0) << books.output;
  // 30.00 of freight spread by weight over 2,400.00 of SOY-220 and 3,600.00 of CORN-101; the
  // payable is split over the lines' centres.
  for (const char* line : {"   1 1300     .10             2421.82 text 6.1\n",
                           "   2 1300     -               3608.18 text 6.2\n",
                           "   3 2010     -              -6030.00 text 8.1\n",
                           "   4 2010     .10            -2421.82 -\n",
                           "   5 2010     -               2421.82 -\n", "sum 0.00\n"}) {
    EXPECT_THAT(books.output, HasSubstr(line));
  }
  // Given no kind and key, dbtool is asked about the books as a whole, and the exit status is the
  // verdict.
  EXPECT_EQ(run_program({"dbtool", "books", db}).status, 0);
  const program_result order = run_program({"dbtool", "show", db, "PO", "PO2001"});
  // PO2001 had 100 SOY-220 open; 60 were received, so 40 remain.
  EXPECT_THAT(order.output, HasSubstr("text 11.1 = 40\n"));
  EXPECT_THAT(order.output, HasSubstr("header -14 = 8 (16 bits)"));
  const program_result lot = run_program({"dbtool", "show", db, "INVENTORYAUX", "L2403"});
  // The lot holds the 20 CORN-101 received, stored with four decimals as 200000. The 16-bit
  // reading of the same place is the low half of that number: 200000 - 3 x 65536 = 3392.
  for (const char* line : {"text 2.1 = Lot: L2403\n", "header -2 = 4 (16 bits)\n",
                           "header -6 = 3392 (16 bits), 200000 (32 bits)\n"}) {
    EXPECT_THAT(lot.output, HasSubstr(line));
  }
  const program_result invoice = run_program({"dbtool", "show", db, "ZK", "5001"});
  // The freight shares are stored in hundredths, 2182 + 818 = 3000, so the 30.00 is spread without
  // a remainder. The price 180.0000 is stored with four decimals as 1800000.
  for (const char* line : {"text 3.1 = 60\n", "text 3.2 = 20\n", "text 5.2 = 1800000\n",
                           "text 4.2 = Hybrid Seed Corn 101, Lot: L2403\n",
                           "text 25.1 = 2182\n", "text 25.2 = 818\n",
                           "text 28.1 = 1:600000;\n"}) {
    EXPECT_THAT(invoice.output, HasSubstr(line));
  }
  EXPECT_EQ(run_program({"dbtool", "verify", db}).status, 0);

  std::vector<std::string> pdfs;
  for (const auto& entry : std::filesystem::directory_iterator(print_dir)) {
    pdfs.push_back(entry.path().string());
  }
  // An ASSERT, since pdfs[0] is read next. The print directory lies inside this test's own
  // company, so one file there means the receipt was printed once.
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdf_pages(pdfs[0]), 1);
  const std::string today = text::date_to_digits8(acctutil::today());
  // Turns the eight digits month, day, year into the printed form: 03152026 becomes 03/15/2026.
  const std::string date = join(today.substr(0, 2), "/", today.substr(2, 2), "/", today.substr(4));
  // The line amounts are those of the books, with the freight share in them. The Freight line
  // therefore tells what is contained and is not added again: 2421.82 + 3608.18 is already
  // 6030.00.
  const std::vector<std::string> in_order = {
      "PURCHASE INVOICE",
      "Control number 5001",
      join("Date ", date),
      "Vendor V100 Prairie Seed Growers",
      "1 Elevator Street",
      "Westfield, IA 50201",
      "SOY-220 Soybean Seed 220 60 40.0000 2421.82",
      "CORN-101 Hybrid Seed Corn 101, Lot: L2403 20 180.0000 3608.18",
      "Freight 30.00",
      "Total 6030.00",
      "Paid 0.00",
  };
  // Runs of blanks shrink to one, because the number of blanks between columns depends on the
  // layout. Line breaks are kept, so an expected line cannot match across two printed ones.
  std::string printed;
  for (const char c : pdf_text(pdfs[0])) {
    if (c != ' ' || printed.empty() || printed.back() != ' ') printed += c;
  }
  // Each search begins behind the previous match, which checks the order of the lines and not just
  // their presence. The ASSERT stops before npos could be used to work out the next start.
  size_t at = 0;
  for (const std::string& line : in_order) {
    const size_t found = printed.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin\n" << printed;
    at = found + line.size();
  }
}

// A receipt of 12 HERB-25 against PO2002 filed, found by V200's key and voided; then un-voided and
// deleted by its number, each run on the screen as the README shows it: the invoice, the order and
// the shed's stock after each.
TEST_F(PurchaseRuns, AReceiptIsVoidedUnvoidedAndDeleted) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_PRINT_DIR", join(company, "/print").c_str(), 1);
  const std::string db = join(company, "/COMPANY.DB");
  // Starts a new process per script, so what one run leaves is passed to the next through the
  // database file alone. These scripts lie in tests/scripts, not in tools/demo as those of run().
  const auto play = [&](const char* script) {
    return run_program({"ombrix", "--company", company, "--screen", "ZK", "--script",
                        join(SOURCE_DIR, "/tests/scripts/", script), "--timeout", "30"});
  };
  // Returns the output whatever the exit status, so that the last step can look for the message
  // about a missing record.
  const auto show = [&](const char* kind, const char* key) {
    return run_program({"dbtool", "show", db, kind, key}).output;
  };
  // The shed's HERB-25: header -6 of the location record holds its quantity.
  const auto shed = [&] {
    const std::string shown = show("INVENTORYAUX", "SHED-A");
    const size_t at = shown.find("header -6 = ");
    return shown.substr(at, shown.find('\n', at) - at);
  };
  // Taken before the first script, as that one both files the receipt and voids it.
  const std::string shed_before = shed();

  const program_result voided = play("purchase_void.script");
  unsetenv("OMBRIX_PRINT_DIR");
  ASSERT_EQ(voided.status, 0) << voided.output;
  EXPECT_THAT(voided.output, HasSubstr("message 800 Purchase Order contains backordered items\n"));
  // The pick list shows the demo's invoice first and the new one second. Its 732.00 is 12 x 61.00.
  // The text between the number 2 and the vendor is not checked, since it holds the date of the
  // day.
  EXPECT_THAT(voided.output, HasSubstr("  1: 02/10/26 | VCS-7781 | Valley Crop Supply | "
                                       "Sprayer pump repair |      470.00\n  2: "));
  EXPECT_THAT(voided.output, HasSubstr(" | Valley Crop Supply | Broadleaf Herbicide |      "
                                       "732.00\n  picked 2\n"));
  EXPECT_THAT(voided.output, HasSubstr("question 400 Void, Delete or Quit -> V\n"));
  std::string invoice = show("ZK", "5001");
  EXPECT_THAT(invoice, HasSubstr("header -14 = 1 (16 bits)"));
  // Two transactions hang on the voided invoice, that of the filing and that of the void. A third
  // would mean that the void was booked twice.
  EXPECT_THAT(invoice, AllOf(HasSubstr("number 1.1 = "), HasSubstr("number 1.2 = ")));
  EXPECT_THAT(invoice, Not(HasSubstr("number 1.3 = ")));
  // With the receipt voided the order's two lines are fully open again, 10 and 5. While the
  // receipt stands, as after the un-void below, the 12 take all 10 of the first line and 2 of the
  // second, leaving 0 and 3.
  EXPECT_THAT(show("PO", "PO2002"), AllOf(HasSubstr("text 11.1 = 10\n"), HasSubstr("text 11.2 = 5\n")));
  EXPECT_EQ(shed(), shed_before) << "the 12 left the shed again";
  EXPECT_THAT(run_program({"dbtool", "books", db, "ZK", "5001"}).output, HasSubstr("sum 0.00"));

  const program_result unvoided = play("purchase_unvoid.script");
  ASSERT_EQ(unvoided.status, 0) << unvoided.output;
  EXPECT_THAT(unvoided.output, HasSubstr("question 400 Un-void, Delete or Quit -> U\n"));
  // Read again, because the invoice text from after the void is out of date.
  invoice = show("ZK", "5001");
  EXPECT_THAT(invoice, Not(HasSubstr("header -14 = 1 (16 bits)")));
  EXPECT_THAT(invoice, HasSubstr("number 1.1 = "));
  EXPECT_THAT(invoice, Not(HasSubstr("number 1.2 = "))) << "one new transaction only";
  EXPECT_THAT(show("PO", "PO2002"), AllOf(HasSubstr("text 11.1 = 0\n"), HasSubstr("text 11.2 = 3\n")));
  EXPECT_NE(shed(), shed_before);
  EXPECT_THAT(run_program({"dbtool", "books", db, "ZK", "5001"}).output,
              AllOf(HasSubstr("-732.00 text 8.1"), HasSubstr("sum 0.00")));

  // The question is again the one for an invoice that stands, because the un-void before it took
  // the voided state away. The delete must therefore undo the order and the stock itself.
  const program_result deleted = play("purchase_delete.script");
  ASSERT_EQ(deleted.status, 0) << deleted.output;
  EXPECT_THAT(deleted.output, HasSubstr("question 400 Void, Delete or Quit -> D\n"));
  EXPECT_THAT(show("ZK", "5001"), HasSubstr("No record has the key 5001."));
  EXPECT_THAT(show("PO", "PO2002"), AllOf(HasSubstr("text 11.1 = 10\n"), HasSubstr("text 11.2 = 5\n")));
  EXPECT_EQ(shed(), shed_before) << "the 12 leave once";
  EXPECT_EQ(run_program({"dbtool", "verify", db}).status, 0);
}

// Two stations load purchase invoice 5000 at one time and each answers "V" to void it: one voids
// it, the other is kept out while the first holds it or, coming after, finds it voided and is
// asked "Un-void, Delete or Quit" (unanswered: Quit). The invoice is voided once.
TEST_F(PurchaseRuns, TwoStationsVoidingOneInvoiceAtOnceVoidItOnce) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string go = path_of("go");
  const std::string script = path_of("void_5000.script");
  // Both stations get the same script and halt at "together" until the file go exists, just before
  // the Enter that loads the invoice. That brings the two loads as close together as separate
  // processes allow.
  write_whole_file(script, join("screen ZK\nclick ZK\nclear\ntype \"5000\"\ntogether \"", go,
                                "\"\nkey Enter\nanswer \"Void, Delete or Quit\" V\nkey F8\nkey Esc\n"));
  std::vector<std::unique_ptr<child_process>> stations;
  for (int station = 0; station < 2; ++station) {
    stations.push_back(std::make_unique<child_process>(std::vector<std::string>{
        "ombrix", "--company", company, "--screen", "ZK", "--script", script, "--timeout", "60"}));
  }
  // Written only when both processes have been started; written earlier, the first station could
  // be done before the second began.
  write_whole_file(go, "");
  int voids = 0;
  std::string both;
  for (auto& station : stations) {
    std::string output;
    station->finish(&output);
    both += output + "\n----\n";
    for (const std::string_view line : text::split(output, '\n')) {
      // The exit status is not checked, since the station that comes too late may rightly end with
      // a failure. Instead each FAILED line must have one of three causes: the record was locked,
      // the expected question never came, or the un-void question came and the script has no
      // answer to it.
      if (!line.starts_with("FAILED: ")) continue;
      EXPECT_TRUE(line.find("has this record locked. Try editing later.") != line.npos ||
                  line.find("the answer to \"Void, Delete or Quit\" was never") != line.npos ||
                  line.find("\"Un-void, Delete or Quit\" has no answer") != line.npos)
          << line;
    }
    // Counts the stations that were asked and answered V. Two would mean a double void, none that
    // both were kept out.
    if (output.find("question 400 Void, Delete or Quit -> V\n") != std::string::npos) ++voids;
  }
  EXPECT_EQ(voids, 1) << both;
  const std::string db = join(company, "/COMPANY.DB");
  const std::string shown = run_program({"dbtool", "show", db, "ZK", "5000"}).output;
  EXPECT_THAT(shown, HasSubstr("header -14 = 1 (16 bits)"));
  EXPECT_THAT(shown, AllOf(HasSubstr("number 1.1 = "), HasSubstr("number 1.2 = ")));
  EXPECT_THAT(shown, Not(HasSubstr("number 1.3 = "))) << "one void transaction";
  EXPECT_THAT(run_program({"dbtool", "books", db, "ZK", "5000"}).output, HasSubstr("sum 0.00"));
  EXPECT_EQ(run_program({"dbtool", "verify", db}).status, 0);
}

// The demo's voided invoice 4999 loaded by its number shows its stamp; 5000 its check and payment.
TEST_F(PurchaseRuns, TheVoidedInvoiceShowsItsStamp) {
  const std::string invoice = run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZK",
                                           "4999"}).output;
  EXPECT_THAT(invoice, AllOf(HasSubstr("header -14 = 1 (16 bits)"), HasSubstr("number 1.1 = "),
                             HasSubstr("number 1.2 = ")));
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string script = join(company, "/stamp.script");
  // The demo script writes its picture to a path relative to the working directory, so the test
  // plays a copy that names the company's directory. 16 is the length of "demo/ZK-4999.png"; if
  // the script no longer holds that text, find gives npos and replace throws.
  std::string text = read_whole_file(join(SOURCE_DIR, "/tools/demo/purchase_stamp.script"));
  text.replace(text.find("demo/ZK-4999.png"), 16, join(company, "/ZK-4999.png"));
  write_whole_file(script, text);
  const program_result result = run_program(
      {"ombrix", "--company", company, "--screen", "ZK", "--script", script, "--timeout", "20"});
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* line : {"  9 ZK 1 = 4999\n", "  5 @ 1 = Select:\n", "  10 NM 1 = V100\n",
                           "  37 AM 1 = 9000\n", "  65 ZW 1 = 9000\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The stamp prompt (8) is shown: it is no longer among the hidden ones.
  EXPECT_THAT(result.output, HasSubstr("  hidden 1 22 "));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZK-4999.png")));
}

// The filing killed at each change its group of writes keeps an image for: the next station that
// files puts the group back and files the same receipt as if the killed one never was, to the last
// byte of the books, the order, the items and the counter.
TEST_F(PurchaseRuns, AStationKilledWhileFilingAReceiptLeavesNothingOfIt) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string script = join(SOURCE_DIR, "/tools/demo/purchase_file.script");
  // Files the receipt in whichever company directory it is given and prints below that directory,
  // so the check for a print directory sees that copy's own output.
  const auto file_in = [&](const std::string& at) {
    setenv("OMBRIX_PRINT_DIR", join(at, "/print").c_str(), 1);
    const program_result ran =
        run_program({"ombrix", "--company", at, "--script", script, "--timeout", "30"});
    unsetenv("OMBRIX_PRINT_DIR");
    return ran;
  };
  // Puts everything the receipt changes into one text that two companies can be compared by. What
  // may differ without being wrong, the place of a record in the file, is removed or replaced by a
  // name.
  const auto books_of = [&](const std::string& at) {
    const std::string database = join(at, "/COMPANY.DB");
    std::string seen = run_program({"dbtool", "books", database, "ZK", "5001"}).output;
    seen.erase(0, seen.find('\n'));  // the transaction's address may differ
    for (const char* record : {"PO PO2001", "INVENTORY SOY-220", "INVENTORY CORN-101",
                               "DOCNUMBER ZK", "NAME V100"}) {
      // Splits at the first blank: "PO PO2001" gives the kind PO, 2 characters long, and the key
      // that starts at offset 3.
      const std::string kind(record, std::string_view(record).find(' '));
      seen += run_program({"dbtool", "show", database, kind, std::string(record + kind.size() + 1)})
                  .output;
    }
    seen += run_program({"dbtool", "show", database, "INVENTORYAUX", "L2403"}).output;
    // The invoice and the new lot, which the stock rows link, may lie elsewhere after a group was
    // put back: they are named by what they are.
    for (const char* record : {"ZK 5001", "INVENTORYAUX L2403"}) {
      const std::string kind(record, std::string_view(record).find(' '));
      const std::string shown =
          run_program({"dbtool", "show", database, kind, std::string(record + kind.size() + 1)})
              .output;
      const std::string marker = join(record, " at ");
      // A record that is not there has no address to replace. The text is returned with a line
      // that says so, which shows up in the failed comparison.
      if (!shown.starts_with(marker)) return join(seen, "no ", record, "\n");
      const std::string address = shown.substr(marker.size(), shown.find('\n') - marker.size());
      // The newline closing each form keeps a short address from matching the beginning of a
      // longer one. A link such as " = 1234" then reads " = ZK 5001" in both texts, wherever the
      // invoice lies.
      for (const std::string& form : {join(" = ", address, "\n"), join(" at ", address, "\n")}) {
        const std::string named = join(form.substr(0, 3), record, "\n");
        for (size_t at = seen.find(form); at != std::string::npos; at = seen.find(form, at)) {
          seen.replace(at, form.size(), named);
        }
      }
    }
    return seen;
  };
  // An uninterrupted filing in a copy gives the expected result. The company itself is never filed
  // into, so every later copy starts from the same state.
  const std::string reference = path_of("reference");
  std::filesystem::copy(company, reference, std::filesystem::copy_options::recursive);
  ASSERT_EQ(file_in(reference).status, 0);
  const std::string expected = books_of(reference);
  // Makes sure that the reference holds real books; otherwise two equal error texts would pass as
  // equal results.
  ASSERT_THAT(expected, HasSubstr("sum 0.00"));

  int killed = 0;
  // Pass N stops the filing at its Nth kept image. With 7 images, passes 1 to 7 are killed and
  // pass 8 runs through and ends the loop; 200 is just an upper bound.
  for (int pass = 1; pass < 200; ++pass) {
    SCOPED_TRACE(pass);
    const std::string copy = path_of(join("killed", pass));
    std::filesystem::copy(company, copy, std::filesystem::copy_options::recursive);
    setenv("OMBRIX_STOP_AT", join("image kept:", pass).c_str(), 1);
    const program_result cut = file_in(copy);
    // Unset before the second filing, which would otherwise be stopped at the same point.
    unsetenv("OMBRIX_STOP_AT");
    if (cut.status == 0) break;  // the filing keeps fewer images than this
    ++killed;
    EXPECT_FALSE(std::filesystem::exists(join(copy, "/print"))) << "nothing was printed";
    const program_result next = file_in(copy);
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(books_of(copy), expected);
    const program_result verified = run_program({"dbtool", "verify", join(copy, "/COMPANY.DB")});
    EXPECT_EQ(verified.status, 0) << verified.output;
    std::filesystem::remove_all(copy);
  }
  // Guards against a loop that ends at once because the stop has no effect, which would leave the
  // checks above untried.
  EXPECT_GT(killed, 3) << "the filing was killed at each of its kept images";
}

// Two stations, each a process of its own, start from one file and receive SOY-220 against PO2001
// one at a time on the numbers their counter proposes: every receipt is filed under a number of its
// own, the counter stands one past them, the order keeps exactly what was not received, and the
// books and the database are sound.
TEST_F(PurchaseRuns, TwoStationsReceivingOneOrderFileEveryReceiptOnce) {
  constexpr int each = 10;
  setenv("OMBRIX_USER", "CLERK", 1);  // prints nothing after filing
  const std::string go = path_of("go");
  // "allow" is for messages that may or may not come: whether a station finds its proposed number
  // taken depends on how the two happen to interleave.
  std::string script = join("allow 800 \"Purchase Order contains backordered items\"\n",
                            "allow 2000000 \"Document number \"\n", "together \"", go, "\"\n");
  // Each round receives a single unit and files it with F10, so the receipts can be counted by the
  // order's open quantity: 2 stations x 10 rounds leave 100 - 20 = 80.
  for (int n = 0; n < each; ++n) {
    script += "click PO\ntype \"PO2001\"\nkey Enter\nclick QR 1\nclear\ntype \"1\"\nkey Enter\n"
              "key F10\n";
  }
  script += "key Esc\n";
  const std::string script_path = path_of("receive.script");
  write_whole_file(script_path, script);
  std::vector<std::unique_ptr<child_process>> stations;
  for (int station = 0; station < 2; ++station) {
    stations.push_back(std::make_unique<child_process>(std::vector<std::string>{
        "ombrix", "--company", company, "--screen", "RECEIVER", "--script", script_path,
        "--timeout", "120"}));
  }
  write_whole_file(go, "");
  for (auto& station : stations) {
    std::string output;
    EXPECT_EQ(station->finish(&output), 0) << output;
    EXPECT_THAT(output, HasSubstr(" 0 failures\n")) << output;
  }
  const std::string db = join(company, "/COMPANY.DB");
  // The numbers must run from 5001 to 5020 without a gap, each record carrying its own number and
  // one unit. The checks below add that 5021 is not filed and is what the counter holds.
  for (int number = 5001; number <= 5000 + 2 * each; ++number) {
    const program_result shown = run_program({"dbtool", "show", db, "ZK", std::to_string(number)});
    EXPECT_THAT(shown.output, HasSubstr(join("text 10.1 = ", number, "\n"))) << number;
    EXPECT_THAT(shown.output, HasSubstr("text 3.1 = 1\n")) << number;
  }
  EXPECT_THAT(run_program({"dbtool", "show", db, "ZK", std::to_string(5001 + 2 * each)}).output,
              Not(HasSubstr("text 10.1")));
  EXPECT_THAT(run_program({"dbtool", "show", db, "DOCNUMBER", "ZK"}).output,
              HasSubstr(join("text 4.1 = ", 5001 + 2 * each, "\n")));
  EXPECT_THAT(run_program({"dbtool", "show", db, "PO", "PO2001"}).output,
              HasSubstr(join("text 11.1 = ", 100 - 2 * each, "\n")));
  EXPECT_EQ(run_program({"dbtool", "books", db}).status, 0);
  const program_result verified = run_program({"dbtool", "verify", db});
  EXPECT_EQ(verified.status, 0) << verified.output;
}

// Two receiving stations from one start, each filing receipts of one SOY-220 and one CORN-101 into
// the lot L2403 that the first receipt made, on the numbers the counter proposes to both: each
// number is filed once, the counter is one past the last, the stock rose by every receipt, the lot
// holds the sum, and the books and the database are sound.
TEST_F(PurchaseRuns, TwoStationsReceivingIntoOneLotFileEveryReceiptOnce) {
  constexpr int each = 200;
  constexpr int64_t unit = 10'000;
  // A receiving clerk who may add lots.
  std::ofstream(join(company, "/SETTINGS.TXT"), std::ios::app)
      << "[RECEIVING]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 3\n";
  setenv("OMBRIX_USER", "RECEIVING", 1);
  const std::string db = join(company, "/COMPANY.DB");
  // The stock of an item: the sum of its stock rows' quantities.
  const auto stock_of = [&](const char* item) {
    std::istringstream shown(run_program({"dbtool", "show", db, "INVENTORY", item}).output);
    int64_t total = 0;
    for (std::string line; std::getline(shown, line);) {
      if (!line.starts_with("text 8.")) continue;
      total += std::stoll(line.substr(line.find(" = ") + 3));
    }
    return total;
  };
  // Taken before the first receipt, because that one counts in the rise checked at the end.
  const int64_t soy_before = stock_of("SOY-220"), corn_before = stock_of("CORN-101");
  const std::string shown_boxes =
      "allow 2c02 \"{{c=blue\"\nallow 2c00 \"{{hot}}\"\nallow 800006 \"Expand database\"\n"
      "allow 300c00 \" \"\n";
  const std::string first_lines =
      "click NM\nclear\ntype \"V100\"\nkey Tab\nclick QR 1\ntype \"1\"\nkey Enter\n"
      "type \"SOY-220\"\nkey Enter\nclick QR 2\ntype \"1\"\nkey Enter\n";
  // The first receipt makes the lot through the serial screen (F6, the number, the Lot button).
  const std::string first_path = path_of("first.script");
  write_whole_file(first_path,
                   join(shown_boxes, first_lines,
                        "type \"CORN-101\"\nkey Enter\nclick IN 2\nkey F6\ntype \"L2403\"\n"
                        "click RL\nkey Enter\n"
                        "expect 0 \"Carefully check invoice quantities before you continue.\"\n"
                        "key F10\nclick QR 2\nclear\ntype \"1\"\nkey Enter\nkey F10\nkey Esc\n"));
  // Runs alone and to its end: the stations below name the lot as CORN-101.L2403, so it must exist
  // before they start.
  const program_result first = run_program(
      {"ombrix", "--company", company, "--screen", "RECEIVER", "--script", first_path,
       "--timeout", "60"});
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_THAT(first.output, HasSubstr(" 0 failures\n")) << first.output;

  const std::string go = path_of("go");
  std::string script = join("allow 2000000 \"Document number \"\n", shown_boxes, "together \"",
                            go, "\"\n");
  for (int n = 0; n < each; ++n) {
    script += join(first_lines, "type \"CORN-101.L2403\"\nkey Enter\nkey F10\n");
  }
  script += "key Esc\n";
  const std::string script_path = path_of("receive.script");
  write_whole_file(script_path, script);
  std::vector<std::unique_ptr<child_process>> stations;
  for (int station = 0; station < 2; ++station) {
    stations.push_back(std::make_unique<child_process>(std::vector<std::string>{
        "ombrix", "--company", company, "--screen", "RECEIVER", "--script", script_path,
        "--timeout", "600"}));
  }
  write_whole_file(go, "");
  for (auto& station : stations) {
    std::string output;
    EXPECT_EQ(station->finish(&output), 0) << output;
    EXPECT_THAT(output, HasSubstr(" 0 failures\n")) << output;
    // Looked for besides the exit status and the failure count, so that a receipt given up with a
    // message does not go unseen.
    EXPECT_THAT(output, Not(HasSubstr("not filed"))) << output;
  }
  // One receipt from the first script and 2 x 200 from the stations: 5001 to 5401, 401 in all. The
  // loop includes both ends, and the counter must stand at 5402.
  const int last = 5001 + 2 * each;
  for (int number = 5001; number <= last; ++number) {
    const program_result shown = run_program({"dbtool", "show", db, "ZK", std::to_string(number)});
    EXPECT_THAT(shown.output, HasSubstr(join("text 10.1 = ", number, "\n"))) << number;
    EXPECT_THAT(shown.output, HasSubstr("text 3.1 = 1\n")) << number;
    EXPECT_THAT(shown.output, HasSubstr("text 3.2 = 1\n")) << number;
    EXPECT_THAT(shown.output, HasSubstr("L2403\n")) << number;
  }
  EXPECT_THAT(run_program({"dbtool", "show", db, "ZK", std::to_string(last + 1)}).output,
              Not(HasSubstr("text 10.1")));
  EXPECT_THAT(run_program({"dbtool", "show", db, "DOCNUMBER", "ZK"}).output,
              HasSubstr(join("text 4.1 = ", last + 1, "\n")));
  const int64_t receipts = 2 * each + 1;
  EXPECT_EQ(stock_of("SOY-220"), soy_before + receipts * unit);
  EXPECT_EQ(stock_of("CORN-101"), corn_before + receipts * unit);
  const program_result lot = run_program({"dbtool", "show", db, "INVENTORYAUX", "L2403"});
  // 401 units are 4010000, far more than 16 bits can hold, so the 32-bit reading is the one
  // compared. The blank in front keeps the number from matching the tail of a longer one.
  EXPECT_THAT(lot.output, HasSubstr(join(" ", receipts * unit, " (32 bits)\n"))) << lot.output;
  EXPECT_EQ(run_program({"dbtool", "books", db}).status, 0);
  const program_result verified = run_program({"dbtool", "verify", db});
  EXPECT_EQ(verified.status, 0) << verified.output;
}

}  // namespace
