// A new invoice filed from the main menu by the host program, as `make demo` files it: its record,
// its transaction, the stock it took, the counter, and the invoice report's PDF.
#include <filesystem>

#include "common/sales_invoice_record.h"
#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/pdf_tools.h"
#include "support/processes.h"

namespace {

struct InvoiceFiling : task_test {
  InvoiceFiling() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~InvoiceFiling() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_PRINT_DIR");
  }
  std::string company;
};

TEST_F(InvoiceFiling, TheFiledInvoiceIsPostedCountedAndPrinted) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string print_dir = join(company, "/print");
  setenv("OMBRIX_PRINT_DIR", print_dir.c_str(), 1);
  const program_result result =
      run_program({"ombrix", "--company", company, "--script",
                   join(SOURCE_DIR, "/tools/demo/invoice_file.script"), "--timeout", "30"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, AllOf(HasSubstr("start IAT115 worker"), HasSubstr("end IAT115\n"),
                                   HasSubstr("  28 ZB 1 = 1005\n")));

  const program_result books =
      run_program({"dbtool", "books", join(company, "/COMPANY.DB"), "ZB", "1004"});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_THAT(books.output, AllOf(HasSubstr("8 1200     .10             5250.45 text 15.1"),
                                  HasSubstr("sum 0.00")));

  std::vector<std::string> pdfs;
  for (const auto& entry : std::filesystem::directory_iterator(print_dir)) {
    pdfs.push_back(entry.path().string());
  }
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdf_pages(pdfs[0]), 1);
  const std::string today = text::date_to_digits8(acctutil::today());
  const std::string date = join(today.substr(0, 2), "/", today.substr(2, 2), "/", today.substr(4));
  const std::vector<std::string> in_order = {
      "INVOICE 1004",
      join("Date ", date),
      "Customer C100 Miller Family Farms",
      "410 County Road 9",
      "Elm Grove, IA 50101",
      "CORN-101     Hybrid Seed Corn 101         10   245.0000   2450.00",
      "SOY-220      Soybean Seed 220             40    62.0000   2480.00",
      "Tax                                                        320.45",
      "Total                                                     5250.45",
      "Paid                                                         0.00",
      "On account                                                5250.45",
  };
  const std::string printed = pdf_text(pdfs[0]);
  size_t at = 0;
  for (const std::string& line : in_order) {
    const size_t found = printed.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin\n" << printed;
    at = found + line.size();
  }
}

}  // namespace
