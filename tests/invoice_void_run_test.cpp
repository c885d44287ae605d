// Stored invoices voided, un-voided and deleted on the invoice screen, run by the host program on
// one screen as the README shows it, and an invoice that takes a sales order: what the records,
// the books and the stock say after each run.
#include <filesystem>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

struct InvoiceVoids : task_test {
  InvoiceVoids() : company(path_of("company")), database(join(company, "/COMPANY.DB")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    setenv("OMBRIX_USER", "LARSEN", 1);
    setenv("OMBRIX_PRINT_DIR", join(company, "/print").c_str(), 1);
  }
  ~InvoiceVoids() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_PRINT_DIR");
  }

  program_result run(const char* script) {
    return run_program({"ombrix", "--company", company, "--screen", "ZB", "--script",
                        join(SOURCE_DIR, "/tests/scripts/", script), "--timeout", "30"});
  }
  std::string show(const char* kind, const char* key) {
    return run_program({"dbtool", "show", database, kind, key}).output;
  }
  // The lot's quantity on hand, in ten-thousandths.
  std::string lot_on_hand() {
    const std::string shown = show("INVENTORYAUX", "L2401");
    const size_t at = shown.find("header -6 = ");
    const size_t from = shown.find(", ", at) + 2;
    return shown.substr(from, shown.find(' ', from) - from);
  }
  // The sum of the item's stock rows, in ten-thousandths.
  int64_t item_on_hand() {
    int64_t sum = 0;
    for (const std::string_view line : text::split(show("INVENTORY", "CORN-101"), '\n')) {
      if (line.starts_with("text 8."))
        sum += std::stoll(std::string(line.substr(line.find("= ") + 2)));
    }
    return sum;
  }

  std::string company, database;
};

TEST_F(InvoiceVoids, TwoFiledTheSecondPickedAndVoidedThenUnvoidedThenDeleted) {
  ASSERT_EQ(lot_on_hand(), "1200000");
  const int64_t item_before = item_on_hand();

  const program_result voided = run("invoice_void.script");
  ASSERT_EQ(voided.status, 0) << voided.output;
  // Each filing printed through the report screen, and the screen went on after it.
  EXPECT_THAT(voided.output, HasSubstr("start IAT115 worker 0 parent ZB\n"));
  // C100's invoices: 1001 of the demo and the two filed.
  EXPECT_THAT(voided.output, HasSubstr(" | 1001 | Miller Family Farms | Hybrid Seed Corn 101 | "
                                       "3929.85\n  2: "));
  EXPECT_THAT(voided.output, HasSubstr(" | 1005 | Miller Family Farms | Hybrid Seed Corn 101, "
                                       "Lot: L2401 | 1304.63\n  picked 3\n"));
  EXPECT_THAT(voided.output, HasSubstr("question 400 Void, Delete or Quit -> V\n"));
  EXPECT_THAT(voided.output, EndsWith("run: 3 screens, 1 workers, 0 failures\n"));
  const std::string shown_void = show("ZB", "1005");
  EXPECT_THAT(shown_void, HasSubstr("header -14 = 1 (16 bits)"));  // voided
  EXPECT_THAT(shown_void, AllOf(HasSubstr("number 1.1 = "), HasSubstr("number 1.2 = ")));
  EXPECT_THAT(shown_void, Not(HasSubstr("number 1.3 = ")));
  // 1004's 10 stay sold, 1005's 5 are back.
  EXPECT_EQ(lot_on_hand(), "1100000");
  EXPECT_EQ(item_on_hand(), item_before - 100'000);
  EXPECT_THAT(run_program({"dbtool", "books", database, "ZB", "1004"}).output,
              HasSubstr("sum 0.00"));

  const program_result unvoided = run("invoice_unvoid.script");
  ASSERT_EQ(unvoided.status, 0) << unvoided.output;
  EXPECT_THAT(unvoided.output, HasSubstr("question 400 Un-void, Delete or Quit -> U\n"));
  const std::string shown_unvoid = show("ZB", "1005");
  EXPECT_THAT(shown_unvoid, Not(HasSubstr("header -14 = 1 (16 bits)")));
  EXPECT_THAT(shown_unvoid, HasSubstr("number 1.1 = "));
  EXPECT_THAT(shown_unvoid, Not(HasSubstr("number 1.2 = "))) << "one new transaction only";
  EXPECT_THAT(run_program({"dbtool", "books", database, "ZB", "1005"}).output,
              AllOf(HasSubstr("1304.63 text 15.1"), HasSubstr("sum 0.00")));
  EXPECT_EQ(lot_on_hand(), "1050000");  // the 5 leave again
  EXPECT_EQ(item_on_hand(), item_before - 150'000);

  const program_result deleted = run("invoice_delete.script");
  ASSERT_EQ(deleted.status, 0) << deleted.output;
  EXPECT_THAT(deleted.output, HasSubstr("question 400 Void, Delete or Quit -> D\n"));
  EXPECT_THAT(show("ZB", "1005"), HasSubstr("No record has the key 1005."));
  EXPECT_EQ(lot_on_hand(), "1100000") << "the 5 come back once";
  EXPECT_EQ(item_on_hand(), item_before - 100'000);
}

TEST_F(InvoiceVoids, AnInvoiceThatTakesTheSalesOrderDeliversItAndClosesIt) {
  const std::string before = show("ZR", "SO1001");
  ASSERT_THAT(before, AllOf(HasSubstr("text 14.1 = 30\n"), Not(HasSubstr("header -14 = "))));
  const program_result filed = run("invoice_order.script");
  ASSERT_EQ(filed.status, 0) << filed.output;
  EXPECT_THAT(filed.output, HasSubstr("start IAT115 worker 0 parent ZB\n"));
  const std::string invoice = show("ZB", "1004");
  EXPECT_THAT(invoice, AllOf(HasSubstr("text 5.1 = 30\n"), HasSubstr("text 6.1 = 30\n"),
                             HasSubstr("text 7.1 = Hybrid Seed Corn 101\n")));
  // Taxed as C100 is, 6.5 %, and on C100's receivable with its centre: the order's own total.
  EXPECT_THAT(run_program({"dbtool", "books", database, "ZB", "1004"}).output,
              AllOf(HasSubstr("-477.75 text 14.1"), HasSubstr("1200     .10             7827.75"),
                    HasSubstr("sum 0.00")));
  const std::string after = show("ZR", "SO1001");
  EXPECT_THAT(after, HasSubstr("text 14.1 = 0\n"));           // nothing remains
  EXPECT_THAT(after, HasSubstr("header -14 = 2 (16 bits)"));  // closed
  EXPECT_EQ(lot_on_hand(), "900000");                         // 120 less 30
}

}  // namespace
