// The counter POS1 run by the host program: a cash sale with the customer display and the drawer
// on pseudo-terminals, and a card sale; no file and no output holds a whole card number.
#include <filesystem>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// The bytes of a file of hexadecimal lines.
std::string from_hex(const std::string& lines) {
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

struct PosCounter : task_test {
  PosCounter() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    setenv("OMBRIX_USER", "LARSEN", 1);
    setenv("OMBRIX_WORKSTATION", "POS1", 1);
    setenv("OMBRIX_PRINT_DIR", join(company, "/print").c_str(), 1);
  }
  ~PosCounter() override {
    for (const char* name : {"OMBRIX_USER", "OMBRIX_WORKSTATION", "OMBRIX_PRINT_DIR",
                             "OMBRIX_SERIAL_PRINTERS", "OMBRIX_CARD_NET"}) {
      unsetenv(name);
    }
  }
  std::string company;
};

TEST_F(PosCounter, ACashSaleShowsItsLinesOpensTheDrawerAndFiles) {
  setenv("OMBRIX_SERIAL_PRINTERS", "RCPT=DRAWER1", 1);
  const std::string display = path_of("display.hex"), drawer = path_of("drawer.hex");
  const program_result result = run_program(
      {"ombrix", "--company", company, "--pty", "DISPLAY1=" + display, "--pty", "DRAWER1=" + drawer,
       "--script", join(SOURCE_DIR, "/tests/scripts/pos_sale.script"), "--timeout", "30"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("  28 ZB 1 = 1005\n"));
  EXPECT_EQ(read_whole_file(drawer), "1B 70 00 19 FA\n");
  const std::string shown = from_hex(read_whole_file(display));
  EXPECT_THAT(shown, HasSubstr("Welcome to the      Farm Supply Counter "));
  EXPECT_THAT(shown, HasSubstr("Soybean Seed 220    "));
  EXPECT_THAT(shown, HasSubstr("         2 @ $62.000"));
  EXPECT_THAT(shown, HasSubstr("Hybrid Seed Corn 101"));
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
  EXPECT_THAT(invoice.output, AllOf(HasSubstr("text 7.2 = Paid $132.06 VISA XXXXXXXXXXXX1111\n"),
                                    HasSubstr("text 59.1 = XXXXXXXXXXXX1111\n")));
  const std::string log = read_whole_file(join(company, "/CARDGATE.LOG"));
  EXPECT_THAT(log, HasSubstr("-\tPURCHASE\t132.06\t-\tVISA\t0002\tDECLINED\tPOS1\t-\n"));
  EXPECT_THAT(log, HasSubstr("CG00000001\tPURCHASE\t132.06\t-\tVISA\t1111\tACCEPT\tPOS1\t-\n"));
  expect_nowhere(company, result.output + invoice.output, "4111111111111111");
  expect_nowhere(company, result.output + invoice.output, "4000000000000002");
}

}  // namespace
