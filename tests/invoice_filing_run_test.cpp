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
  std::string scratch;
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
      "CORN-101 Hybrid Seed Corn 101, Lot 10 245.0000 2450.00",  // the description cut to its column
      "SOY-220 Soybean Seed 220 40 62.0000 2480.00",
      "Tax 320.45",
      "Total 5250.45",
      "Paid 0.00",
      "On account 5250.45",
  };
  // The columns' widths follow the longest text of each, so blanks between them are one blank here.
  std::string printed;
  for (const char c : pdf_text(pdfs[0])) {
    if (c != ' ' || printed.empty() || printed.back() != ' ') printed += c;
  }
  size_t at = 0;
  for (const std::string& line : in_order) {
    const size_t found = printed.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin\n" << printed;
    at = found + line.size();
  }
}

// The filing killed at each change its group of writes keeps an image for: the next station
// that files puts the group back and files its own invoice as if the killed one never was. With
// `exact`, every line of the books and records compared must be the same; without, the item's
// average cost (text 7) and the cost entries it gives are left out of the comparison.
void killed_filings(InvoiceFiling& test, bool exact) {
  const std::string& company = test.company;
  const auto path_of = [&](std::string_view name) { return join(test.scratch, "/", name); };
  setenv("OMBRIX_USER", "LARSEN", 1);
  const std::string script = join(SOURCE_DIR, "/tools/demo/invoice_file.script");
  const auto left_a_group = [](const std::string& at) {
    for (const auto& entry : std::filesystem::directory_iterator(at)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("COMPANY.DB.intents.") && entry.file_size() > 0) return true;
    }
    return false;
  };
  const auto file_in = [&](const std::string& at, const std::string& keys) {
    setenv("OMBRIX_PRINT_DIR", join(at, "/print").c_str(), 1);
    return run_program({"ombrix", "--company", at, "--script", keys, "--timeout", "30"});
  };
  const auto books_of = [&](const std::string& at) {
    const std::string database = join(at, "/COMPANY.DB");
    std::string seen = run_program({"dbtool", "books", database, "ZB", "1004"}).output;
    seen.erase(0, seen.find('\n'));  // the transaction's address may differ
    for (const char* record :
         {"INVENTORY CORN-101", "INVENTORYAUX L2401", "INVENTORY SOY-220", "DOCNUMBER ZB"}) {
      const std::string kind(record, std::string_view(record).find(' '));
      seen += run_program({"dbtool", "show", database, kind, std::string(record + kind.size() + 1)})
                  .output;
    }
    if (exact) return seen;
    std::string kept;
    for (const std::string_view line : text::split(seen, '\n')) {
      const bool cost_line = line.find(" 5010 ") != std::string_view::npos ||
                             line.find(" 1300 ") != std::string_view::npos;
      if (!line.starts_with("text 7.") && !cost_line) kept.append(line).append("\n");
    }
    return kept;
  };

  const std::string reference = path_of("reference");
  std::filesystem::copy(company, reference, std::filesystem::copy_options::recursive);
  ASSERT_EQ(file_in(reference, script).status, 0);
  const std::string expected = books_of(reference);
  ASSERT_THAT(expected, HasSubstr("sum 0.00"));

  int killed = 0;
  for (int pass = 1; pass < 100; ++pass) {
    SCOPED_TRACE(pass);
    const std::string copy = path_of(join("killed", pass));
    std::filesystem::copy(company, copy, std::filesystem::copy_options::recursive);
    setenv("OMBRIX_STOP_AT", join("image kept:", pass).c_str(), 1);
    const program_result cut = file_in(copy, script);
    unsetenv("OMBRIX_STOP_AT");
    if (cut.status == 0) break;  // the filing keeps fewer images than this
    ++killed;
    EXPECT_FALSE(std::filesystem::exists(join(copy, "/print"))) << "nothing was printed";
    const bool left = left_a_group(copy);
    const program_result next = file_in(copy, script);
    ASSERT_EQ(next.status, 0) << next.output;
    // The next station puts a killed filing's group back as it opens the database, before its
    // screens read anything, and tells so.
    if (left) {
      EXPECT_THAT(next.output,
                  AllOf(HasSubstr("Interrupted filing of "), HasSubstr(" rolled back")));
    }
    EXPECT_EQ(books_of(copy), expected);
    const program_result verified = run_program({"dbtool", "verify", join(copy, "/COMPANY.DB")});
    EXPECT_EQ(verified.status, 0) << verified.output;
    std::filesystem::remove_all(copy);
  }
  EXPECT_GT(killed, 3) << "the filing was killed at each of its kept images";
}

TEST_F(InvoiceFiling, AStationKilledWhileFilingLeavesNothingOfItsInvoice) {
  scratch = directory;
  killed_filings(*this, false);
}

// The same, to the last byte of the item's cost and the cost entries it gives: the next station
// undoes the killed filing as it opens the database, before its screen reads the item, even while
// the killed station's locks are still being given back.
TEST_F(InvoiceFiling, AStationKilledWhileFilingLeavesNotEvenTheItemsCostChanged) {
  scratch = directory;
  killed_filings(*this, true);
}
}  // namespace
