// The standard build of invoicing run by the host program on the standard demo, as the README
// shows it: an invoice that takes a sales order and a line priced from its cost, filed and printed
// with the order in both forms; then invoice 0998, which billed job J1001's work, voided (its
// billed lines freed) and its un-void refused.
#include <filesystem>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/pdf_tools.h"
#include "support/processes.h"

namespace {

namespace fs = std::filesystem;

struct StandardBilling : task_test {
  StandardBilling()
      : company(path_of("company")), database(join(company, "/COMPANY.DB")),
        prints(join(company, "/print")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", "--invoicing", "standard", company}).status, 0);
    fs::create_directories(prints);
    setenv("OMBRIX_USER", "LARSEN", 1);
    setenv("OMBRIX_PRINT_DIR", prints.c_str(), 1);
  }
  ~StandardBilling() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_PRINT_DIR");
  }

  program_result run(const char* script) {
    return run_program({"ombrix", "--module", "44=zb", "--company", company, "--screen", "ZB",
                        "--script", join(SOURCE_DIR, "/tests/scripts/builds/", script),
                        "--timeout", "60"});
  }
  std::string show(const std::string& kind, const std::string& key) {
    return run_program({"dbtool", "show", database, kind, key}).output;
  }
  // The value of "number F.O = V" or "text F.O = V" in a shown record.
  static std::string value(const std::string& shown, const std::string& name) {
    const size_t at = shown.find(name + " = ");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 3;
    return shown.substr(from, shown.find('\n', from) - from);
  }
  std::vector<std::string> printed() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(prints)) files.push_back(entry.path().string());
    std::ranges::sort(files);
    return files;
  }

  std::string company, database, prints;
};

TEST_F(StandardBilling, AnInvoiceFiledAndPrintedWithItsOrderInBothForms) {
  const program_result filed = run("standard_file.script");
  ASSERT_EQ(filed.status, 0) << filed.output;
  // The prepayment search answers once, whenever it ends beside the screen.
  const std::string prepaid = "message 44 Customer has prepayments on receipt(s) R1001\n";
  const size_t prepaid_at = filed.output.find(prepaid);
  EXPECT_NE(prepaid_at, std::string::npos) << filed.output;
  EXPECT_EQ(filed.output.find(prepaid, prepaid_at + 1), std::string::npos) << filed.output;
  // Each report starts only after the one before has closed.
  const size_t invoice_start = filed.output.find("start IAT115 ");
  const size_t invoice_end = filed.output.find("end IAT115", invoice_start);
  const size_t order_start = filed.output.find("start IAT155 ", invoice_end);
  const size_t order_end = filed.output.find("end IAT155", order_start);
  const size_t list_start = filed.output.find("start IAT155 ", order_end);
  ASSERT_NE(invoice_start, std::string::npos) << filed.output;
  EXPECT_NE(invoice_end, std::string::npos);
  EXPECT_NE(order_start, std::string::npos);
  EXPECT_NE(order_end, std::string::npos);
  EXPECT_NE(list_start, std::string::npos);

  const std::string invoice = show("ZB", "1004");
  EXPECT_EQ(value(invoice, "text 7.3"), "Spray Adjuvant");
  EXPECT_EQ(value(invoice, "text 9.3"), "100000") << "7.5000 at a margin of 2500: 10.0000";

  const std::vector<std::string> files = printed();
  ASSERT_FALSE(files.empty());
  std::string text;
  for (const std::string& file : files) text += pdf_text(file);
  const size_t lines = text.find("INVOICE 1004");
  ASSERT_NE(lines, std::string::npos) << text;
  EXPECT_THAT(text, HasSubstr("COST-A       Spray Adjuvant                2    10.0000     20.00"));
  const size_t order = text.find("SALES ORDER SO1001", lines);
  EXPECT_NE(order, std::string::npos) << text;
  EXPECT_NE(text.find("PICKING LIST SO1001", order == std::string::npos ? 0 : order),
            std::string::npos)
      << text;
}

TEST_F(StandardBilling, AVoidFreesTheBilledRecordsAndItsUnvoidIsRefused) {
  const std::string before = show("ZB", "0998");
  const std::string ticket = value(before, "number 16.1"), journal = value(before, "number 16.2"),
                    purchase = value(before, "number 16.3");
  ASSERT_FALSE(ticket.empty());
  EXPECT_EQ(value(show("TIMETICKET", "@" + ticket), "text 25.2"), "02202026");

  const program_result voided = run("standard_void.script");
  ASSERT_EQ(voided.status, 0) << voided.output;
  EXPECT_THAT(voided.output, HasSubstr("question 400 Void, Delete or Quit -> V\n"));
  EXPECT_THAT(show("ZB", "0998"), HasSubstr("header -14 = 1 (16 bits)"));  // voided, and stays
  const std::string freed = show("TIMETICKET", "@" + ticket);
  for (const char* field : {"number 11.1", "number 11.2"}) EXPECT_EQ(value(freed, field), "0");
  EXPECT_EQ(value(freed, "text 25.1"), "");
  EXPECT_EQ(value(freed, "text 25.2"), "");
  EXPECT_EQ(value(show("GJ", "@" + journal), "number 6.1"), "0");
  EXPECT_EQ(value(show("ZK", "@" + purchase), "number 10.1"), "0");
  EXPECT_THAT(show("JOB", "J1001"), Not(HasSubstr("number 17.")));
}

}  // namespace
