// The counter POS1 run by the host program: a cash sale with the customer display and the drawer
// on pseudo-terminals, and a card sale; no file and no output holds a whole card number.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// The bytes of a file of hexadecimal lines.
std::string from_hex(const std::string& lines) {
  // Reads blank-separated tokens, so spaces and line breaks alike fall away: "1B 70" becomes the
  // two bytes 0x1B and 0x70. A token that does not start with a hex digit makes std::stoi throw.
  std::string bytes;
  std::istringstream in(lines);
  std::string pair;
  while (in >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  return bytes;
}

// Every file under a directory, and the output, free of the number.
void expect_nowhere(const std::string& directory, const std::string& output,
                    const std::string& number) {
  EXPECT_EQ(output.find(number), std::string::npos);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(read_whole_file(entry.path().string()).find(number), std::string::npos)
        << entry.path();
  }
}

// The environment set here is inherited by the programs a test starts, so it has to be in place
// before run_program is called.
struct PosCounter : task_test {
  PosCounter() : company(path_of("company")) {
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    setenv("OMBRIX_USER", "LARSEN", 1);
    setenv("OMBRIX_WORKSTATION", "POS1", 1);
    setenv("OMBRIX_PRINT_DIR", join(company, "/print").c_str(), 1);
  }
  ~PosCounter() override {
    // The last two names are set by single tests, not by the constructor. The environment belongs
    // to the whole process, so a name left set would reach later tests; unsetting an absent one
    // does nothing.
    for (const char* name : {"OMBRIX_USER", "OMBRIX_WORKSTATION", "OMBRIX_PRINT_DIR",
                             "OMBRIX_SERIAL_PRINTERS", "OMBRIX_CARD_NET"}) {
      unsetenv(name);
    }
  }
  std::string company;
};

TEST_F(PosCounter, ACashSaleShowsItsLinesOpensTheDrawerAndFiles) {
  // DRAWER1 must match the name given to --pty below, whose bytes end up in the drawer file.
  setenv("OMBRIX_SERIAL_PRINTERS", "RCPT=DRAWER1", 1);
  const std::string display = path_of("display.hex"), drawer = path_of("drawer.hex");
  const program_result result = run_program(
      {"ombrix", "--company", company, "--pty", "DISPLAY1=" + display, "--pty", "DRAWER1=" + drawer,
       "--script", join(SOURCE_DIR, "/tests/scripts/pos_sale.script"), "--timeout", "30"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("  28 ZB 1 = 1005\n"));
  // Compared whole, not as a substring, so a second opening of the drawer in the same sale would
  // fail here.
  EXPECT_EQ(read_whole_file(drawer), "1B 70 00 19 FA\n");
  const std::string shown = from_hex(read_whole_file(display));
  EXPECT_THAT(shown, HasSubstr("Welcome to the      Farm Supply Counter "));
  EXPECT_THAT(shown, HasSubstr("Soybean Seed 220    "));
  EXPECT_THAT(shown, HasSubstr("         2 @ $62.000"));
  EXPECT_THAT(shown, HasSubstr("Hybrid Seed Corn 101"));
  // The goods come to 2 x 62.00 + 245.00 = 369.00; 6.5 % of that is 23.985, rounded up to 23.99,
  // which gives the total of 392.99.
  EXPECT_THAT(shown, HasSubstr("    Sales Tax $23.99"));
  EXPECT_THAT(shown, HasSubstr("      Total $392.99"));

  const program_result invoice =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZB", "1004"});
  EXPECT_THAT(invoice.output, AllOf(HasSubstr("text 7.1 = Soybean Seed 220"),
                                    HasSubstr("text 7.2 = Hybrid Seed Corn 101")));
}

TEST_F(PosCounter, ACardSaleIsDeclinedThenChargedAndNoNumberIsKept) {
  setenv("OMBRIX_CARD_NET", "off", 1);
  const program_result result = run_program(
      {"ombrix", "--company", company, "--pty", "DISPLAY1=" + path_of("display.hex"), "--script",
       join(SOURCE_DIR, "/tests/scripts/pos_card.script"), "--timeout", "30"});
  ASSERT_EQ(result.status, 0) << result.output;
  const program_result invoice =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZB", "1004"});
  // Two SOY-220 at 62.00 with 6.5 % tax make 124.00 + 8.06 = 132.06. Of the card number just the
  // last four digits stay readable.
  EXPECT_THAT(invoice.output, AllOf(HasSubstr("text 7.2 = Paid $132.06 VISA XXXXXXXXXXXX1111\n"),
                                    HasSubstr("text 59.1 = XXXXXXXXXXXX1111\n")));
  const std::string log = read_whole_file(join(company, "/CARDGATE.LOG"));
  // The declined try is logged with "-" in place of a reference, so the first reference goes to
  // the accepted card.
  EXPECT_THAT(log, HasSubstr("-\tPURCHASE\t132.06\t-\tVISA\t0002\tDECLINED\tPOS1\t-\n"));
  EXPECT_THAT(log, HasSubstr("CG00000001\tPURCHASE\t132.06\t-\tVISA\t1111\tACCEPT\tPOS1\t-\n"));
  // Searched after the program has ended, when its database, log and printed files are all
  // written. The second number is the declined card's, ending in 0002.
  expect_nowhere(company, result.output + invoice.output, "4111111111111111");
  expect_nowhere(company, result.output + invoice.output, "4000000000000002");
}

}  // namespace

namespace {

// One sale of a SOY-220 to the cash customer, paid in cash (F10 files it) or by card (F8).
std::string one_sale(bool by_card) {
  // The steps leave the sale screen open and ready, so that copies of this text can be strung
  // together into one script. The clicks are fixed pixel positions and depend on the form's
  // layout.
  std::string steps =
      "expect 0x2c02 \"{{c=blue,a=0,s=16}}CASH SALE\"\n"
      "click 100 74\ntype \"CASH\"\nkey Enter\n"
      "click 110 228\ntype \"1\"\nkey Enter\n"
      "expect 80002c02 \"{{hot}}{SOY-220;\"\ntype \"SOY-220\"\nkey Enter\n";
  if (by_card) {
    steps +=
        "click 100 456\ntype \"4111111111111111\"\nkey Enter\n"
        "click 290 456\ntype \"1299\"\nkey Enter\nkey F8\n";
  } else {
    steps += "key F10\n";
  }
  return steps;
}

// Counts for one counter; both together file 120 sales. The script loop makes every sixth sale a
// card sale, so the two must keep their ratio of five to one.
constexpr int cash_sales = 50, card_sales = 10;

TEST_F(PosCounter, TwoCountersSellAtOnceEachSaleFiledOnceAndEveryCardReferenceUnique) {
  // The counters sell without printing, and POS2 has a display of its own.
  std::string settings = read_whole_file(join(company, "/SETTINGS.TXT"));
  constexpr std::string_view print_setting = "PIM = 486\n";
  const size_t printing = settings.find(print_setting);
  // Without this stop, erase would throw on a position of npos.
  ASSERT_NE(printing, std::string::npos);
  settings.erase(printing, print_setting.size());
  write_whole_file(join(company, "/SETTINGS.TXT"), settings);
  std::string second = read_whole_file(join(company, "/stations/POS1.settings"));
  // The lengths 14 and 11 are those of the searched texts and must change with them. A text that
  // is not found makes replace throw.
  second.replace(second.find("POS PREFS POS1"), 14, "POS PREFS POS2");
  second.replace(second.find("PD=DISPLAY1"), 11, "PD=DISPLAY2");
  write_whole_file(join(company, "/stations/POS2.settings"), second);

  std::string script = "menu \"Point of Sale\"\n";
  // Sales 5, 11, and so on up to 59 are paid by card: 10 of the 60.
  for (int sale = 0; sale < cash_sales + card_sales; ++sale) script += one_sale(sale % 6 == 5);
  script += "key Esc\n";
  const std::string script_path = path_of("sales.script");
  write_whole_file(script_path, script);

  program_result results[2];
  std::vector<std::thread> counters;
  for (int station = 0; station < 2; ++station) {
    // The station is captured by value because the loop variable changes while the thread runs.
    // Each thread writes its own element of results, so no lock is needed.
    counters.emplace_back([&, station] {
      const std::string name = join("POS", station + 1);
      // The workstation goes through env to each child, since setenv would change it for both
      // threads at once; it overrides the POS1 set by the fixture.
      results[station] = run_installed(
          {"env", "OMBRIX_WORKSTATION=" + name, PROGRAM_DIR "/ombrix", "--company", company,
           "--pty", join("DISPLAY", station + 1, "=", path_of(join("display", station + 1, ".hex"))),
           "--script", script_path, "--timeout", "60"});
    });
  }
  // The results may be read only once both threads have ended.
  for (std::thread& each : counters) each.join();
  for (const program_result& result : results) {
    // A number that the other counter took meanwhile is told and the next one taken.
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
      // The exit status is not checked, as the number of such collisions varies from run to run; a
      // failure of another kind still fails the test.
      if (line.starts_with("FAILED:")) {
        EXPECT_THAT(line, HasSubstr("Document number ")) << line;
      }
    }
    EXPECT_THAT(result.output, HasSubstr("run: 1 screens"));
  }

  // Every invoice is there once: 1004 to 1123, and nothing after them.
  const int filed = 2 * (cash_sales + card_sales);
  for (int number = 1004; number < 1004 + filed; ++number) {
    const program_result shown_invoice =
        run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZB", join(number)});
    EXPECT_EQ(std::count(shown_invoice.output.begin(), shown_invoice.output.end(), '\n') > 0 &&
                  shown_invoice.output.find("text 7.1 = Soybean Seed 220") != std::string::npos,
              true)
        << number << shown_invoice.output;
  }
  // Number 1124 must be free: a sale filed twice would have pushed the numbering past 1123.
  const program_result beyond =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZB", join(1004 + filed)});
  EXPECT_EQ(beyond.output.find("text 7.1"), std::string::npos);
  // The stock went down by exactly the units sold: 300 less 120.
  const program_result item =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "INVENTORY", "SOY-220"});
  // The stored quantity counts ten-thousandths of a unit, so 180 units left read as 1800000.
  EXPECT_THAT(item.output, HasSubstr(join("text 8.1 = ", (300 - filed) * 10'000, "\n")));

  // Twenty card sales, each with a reference of its own, in as many lines of the log.
  const std::string log = read_whole_file(join(company, "/CARDGATE.LOG"));
  std::set<std::string> references;
  std::istringstream lines(log);
  std::string line;
  int accepted = 0;
  while (std::getline(lines, line)) {
    // One unit at 62.00 with 6.5 % tax is 66.03. Every line has to match, so a declined try or a
    // cash sale in the log would stop the test.
    ASSERT_THAT(line, HasSubstr("\tPURCHASE\t66.03\t-\tVISA\t1111\tACCEPT\tPOS"));
    references.insert(line.substr(0, line.find('\t')));
    ++accepted;
  }
  EXPECT_EQ(accepted, 2 * card_sales);
  // The set drops duplicates, so a reference handed to both counters would leave fewer than 20.
  EXPECT_EQ(references.size(), 2u * card_sales);
}

}  // namespace
