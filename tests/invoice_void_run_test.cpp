// Stored invoices voided, un-voided and deleted on the invoice screen, run by the host program on
// one screen as the README shows it, and an invoice that takes a sales order: what the records,
// the books and the stock say after each run.
#include <cstdio>
#include <filesystem>
#include <memory>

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
  int64_t item_on_hand(const char* item = "CORN-101") {
    int64_t sum = 0;
    const std::string shown = show("INVENTORY", item);  // the lines below are views of it
    for (const std::string_view line : text::split(shown, '\n')) {
      if (line.starts_with("text 8."))
        sum += std::stoll(std::string(line.substr(line.find("= ") + 2)));
    }
    return sum;
  }

  // Runs each script on a station of its own, all at once: each waits at its `together` step for
  // the file `go`, made once every station has started. What each run printed.
  std::vector<std::string> run_together(const std::vector<std::string>& scripts,
                                        const std::string& go) {
    std::vector<std::unique_ptr<child_process>> stations;
    for (const std::string& script : scripts) {
      stations.push_back(std::make_unique<child_process>(std::vector<std::string>{
          "ombrix", "--company", company, "--screen", "ZB", "--script", script, "--timeout",
          "60"}));
    }
    write_text(go, "");
    std::vector<std::string> outputs(stations.size());
    for (size_t i = 0; i < stations.size(); ++i) stations[i]->finish(&outputs[i]);
    return outputs;
  }
  static bool write_text(const std::string& path, const std::string& text) {
    std::FILE* const out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fputs(text.c_str(), out);
    return std::fclose(out) == 0;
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
              AllOf(HasSubstr("-518.05 text 14.1"), HasSubstr("1200     .10             8488.05"),
                    HasSubstr("sum 0.00")));
  const std::string after = show("ZR", "SO1001");
  EXPECT_THAT(after, HasSubstr("text 14.1 = 0\n"));           // nothing remains
  EXPECT_THAT(after, HasSubstr("text 14.2 = 0\n"));
  EXPECT_THAT(after, HasSubstr("header -14 = 2 (16 bits)"));  // closed
  EXPECT_EQ(lot_on_hand(), "900000");                         // 120 less 30
}

// The failures a run reported beyond the messages it may meet, which depend on which station
// comes first.
std::vector<std::string> other_failures(const std::string& output,
                                        const std::vector<std::string>& allowed) {
  std::vector<std::string> left;
  for (const std::string_view line : text::split(output, '\n')) {
    if (!line.starts_with("FAILED: ")) continue;
    bool known = false;
    for (const std::string& each : allowed) known = known || line.find(each) != line.npos;
    if (!known) left.emplace_back(line);
  }
  return left;
}

// Two stations load invoice 1001 at one time and each answers "V" to void it: one voids it, the
// other is kept out while the first holds it or, coming after, finds it voided and is asked
// "Un-void, Delete or Quit" (unanswered: Quit). Either way the invoice is voided once: one void
// transaction, and its stock back once.
TEST_F(InvoiceVoids, TwoStationsVoidingOneInvoiceAtOnceVoidItOnce) {
  const int64_t item_before = item_on_hand();
  const std::string go = path_of("go");
  const std::string script = path_of("void_1001.script");
  ASSERT_TRUE(write_text(script, join("screen ZB\nclick ZB\nclear\ntype \"1001\"\ntogether \"", go,
                                      "\"\nkey Enter\nanswer \"Void, Delete or Quit\" V\nkey F8\n"
                                      "key Esc\n")));
  const std::vector<std::string> outputs = run_together({script, script}, go);
  int voids = 0;
  for (const std::string& output : outputs) {
    EXPECT_THAT(output, HasSubstr(join("together ", go, "\n")));
    // The one kept out was told that the other holds the invoice and was asked nothing; the one
    // that came after found it voided and was asked to un-void it (Quit: no answer is given).
    EXPECT_THAT(other_failures(output, {"has this record locked. Try editing later.",
                                        "the answer to \"Void, Delete or Quit\" was never",
                                        "\"Un-void, Delete or Quit\" has no answer"}),
                IsEmpty())
        << output;
    if (output.find("question 400 Void, Delete or Quit -> V\n") != std::string::npos) ++voids;
  }
  EXPECT_EQ(voids, 1) << outputs[0] << "\n----\n" << outputs[1];
  const std::string shown = show("ZB", "1001");
  EXPECT_THAT(shown, HasSubstr("header -14 = 1 (16 bits)"));
  EXPECT_THAT(shown, AllOf(HasSubstr("number 1.1 = "), HasSubstr("number 1.2 = ")));
  EXPECT_THAT(shown, Not(HasSubstr("number 1.3 = "))) << "one void transaction";
  EXPECT_EQ(item_on_hand(), item_before + 100'000) << "1001's 10 CORN-101 come back once";
  EXPECT_THAT(run_program({"dbtool", "books", database, "ZB", "1001"}).output,
              HasSubstr("sum 0.00"));
}

// C100's box, which the customer handler shows when the order brings the customer in.
constexpr const char* customer_box = "{{c=blue,a=0,s=16}}Miller Family Farms";

// A script that pulls SO1001 into a new invoice, ships `quantity` of its line and files it; with
// `go`, it waits for that file before the order is pulled.
std::string order_script(const std::string& path, const std::string& quantity,
                         const std::string& go = "") {
  // Shipping less than the order's remainder leaves a backorder, which filing tells of.
  const bool short_of_order = go.empty() && quantity == "20";
  const std::string text =
      join("screen ZB\nclick ZR\n", go.empty() ? "" : join("together \"", go, "\"\n"),
           go.empty() ? join("expect 0x2c02 \"", customer_box, "\"\n") : "",
           "type \"SO1001\"\nkey Enter\nclick QS 1\nclear\ntype \"", quantity, "\"\nkey Enter\n",
           short_of_order ? "expect 800 \"Sales Order contains backordered items\"\n" : "",
           "key F10\nkey Esc\n");
  if (!InvoiceVoids::write_text(path, text)) return "";
  return path;
}

// The order of 30 CORN-101 (and 10 SOY-220) filed as 20 and then as 10: after the first the order
// keeps 10 and stays open and committed in its item; after the second nothing remains, it is closed
// and no longer committed.
TEST_F(InvoiceVoids, AnOrderOfThirtyFiledAsTwentyThenTenIsDeliveredAndClosed) {
  const std::string corn_before = show("INVENTORY", "CORN-101");
  ASSERT_THAT(corn_before, HasSubstr("number 12.1 = "));
  const std::string order_link =
      corn_before.substr(corn_before.find("number 12.1 = ") + 14,
                         corn_before.find('\n', corn_before.find("number 12.1 = ")) -
                             corn_before.find("number 12.1 = ") - 14);
  const struct {
    const char* shipped;
    const char* remaining;
    bool closed;
    const char* lot_on_hand;
  } rounds[] = {{"20", "10", false, "1000000"}, {"10", "0", true, "900000"}};
  for (const auto& r : rounds) {
    SCOPED_TRACE(r.shipped);
    const program_result filed =
        run_program({"ombrix", "--company", company, "--screen", "ZB", "--script",
                     order_script(path_of(join("order_", r.shipped, ".script")), r.shipped),
                     "--timeout", "30"});
    ASSERT_EQ(filed.status, 0) << filed.output;
    const std::string order = show("ZR", "SO1001");
    EXPECT_THAT(order, HasSubstr(join("text 14.1 = ", r.remaining, "\n")));
    EXPECT_THAT(order, HasSubstr("text 14.2 = 0\n")) << "the 10 SOY-220 went with the first";
    EXPECT_EQ(order.find("header -14 = 2 (16 bits)") != std::string::npos, r.closed) << order;
    EXPECT_EQ(show("INVENTORY", "CORN-101").find(join("= ", order_link, "\n")) != std::string::npos,
              !r.closed)
        << "the item lists the order while it is open";
    EXPECT_EQ(lot_on_hand(), r.lot_on_hand);
  }
}

// Two stations pull SO1001 at one time, ship 20 and 10 of its 30 and file: each delivery is taken
// from the order as it stands when that station files, so nothing remains and the order is closed.
TEST_F(InvoiceVoids, TwoStationsFilingTwentyAndTenOfOneOrderAtOnceCloseIt) {
  const std::string go = path_of("go");
  const std::vector<std::string> outputs =
      run_together({order_script(path_of("order_20.script"), "20", go),
                    order_script(path_of("order_10.script"), "10", go)},
                   go);
  for (const std::string& output : outputs) {
    EXPECT_THAT(output, HasSubstr("start IAT115 worker 0 parent ZB\n")) << "filed and printed";
    // The second to take a number is given the next one.
    EXPECT_THAT(other_failures(output, {customer_box, "Sales Order contains backordered items",
                                        "has been used.\\x0DAssigning 1005 instead.",
                                        "Another station has delivered part of this order: "
                                        "line 2 ships 0"}),
                IsEmpty())
        << output;
  }
  const std::string order = show("ZR", "SO1001");
  EXPECT_THAT(order, HasSubstr("text 14.1 = 0\n")) << outputs[0] << "\n----\n" << outputs[1];
  EXPECT_THAT(order, HasSubstr("header -14 = 2 (16 bits)"));
  EXPECT_EQ(lot_on_hand(), "900000") << "120 less 20 and 10";
  EXPECT_THAT(show("ZB", "1004"), HasSubstr("text 6.1 = "));
  EXPECT_THAT(show("ZB", "1005"), HasSubstr("text 6.1 = "));
}

// Two stations pull SO1001 at one time and each ships the whole of it: the 30 CORN-101 and the
// 10 SOY-220 leave the stock once. The station that files second either pulled the order before
// the first filed, finds nothing left on it under its lock, is told so line by line and ships 0;
// or it pulls it after, and is told that the order has been completed.
TEST_F(InvoiceVoids, TwoStationsEachShippingTheWholeOrderAtOnceDeliverItOnce) {
  const int64_t corn_before = item_on_hand(), soy_before = item_on_hand("SOY-220");
  const std::string go = path_of("go");
  const std::vector<std::string> outputs =
      run_together({order_script(path_of("order_a.script"), "30", go),
                    order_script(path_of("order_b.script"), "30", go)},
                   go);
  const std::string both = join(outputs[0], "\n----\n", outputs[1]);
  constexpr const char* line_1_cut =
      "Another station has delivered part of this order: line 1 ships 0";
  constexpr const char* line_2_cut =
      "Another station has delivered part of this order: line 2 ships 0";
  constexpr const char* completed = "This sales order has been completed";
  int told = 0, cut = 0;
  for (const std::string& output : outputs) {
    EXPECT_THAT(output, HasSubstr("start IAT115 worker 0 parent ZB\n")) << "filed and printed";
    EXPECT_THAT(other_failures(output, {customer_box, "has been used.\\x0DAssigning 1005 instead.",
                                        line_1_cut, line_2_cut, completed}),
                IsEmpty())
        << output;
    if (output.find(line_1_cut) != std::string::npos) {
      EXPECT_THAT(output, HasSubstr(line_2_cut));
      ++told;
      ++cut;
    } else if (output.find(completed) != std::string::npos) {
      ++told;
    }
  }
  EXPECT_EQ(told, 1) << both;
  const std::string order = show("ZR", "SO1001");
  EXPECT_THAT(order, AllOf(HasSubstr("text 14.1 = 0\n"), HasSubstr("text 14.2 = 0\n"),
                           HasSubstr("header -14 = 2 (16 bits)")))
      << both;
  EXPECT_EQ(lot_on_hand(), "900000") << "120 less 30, once";
  EXPECT_EQ(item_on_hand(), corn_before - 300'000) << both;
  EXPECT_EQ(item_on_hand("SOY-220"), soy_before - 100'000) << both;
  // One invoice ships the order; the other, when it was cut, ships 0 of each line. Both balance.
  const std::string first = show("ZB", "1004"), second = show("ZB", "1005");
  const bool first_shipped = first.find("text 6.2 = 10\n") != std::string::npos;
  EXPECT_THAT(first_shipped ? first : second,
              AllOf(HasSubstr("text 6.1 = 30\n"), HasSubstr("text 6.2 = 10\n")));
  EXPECT_THAT(first_shipped ? second : first, Not(HasSubstr("text 6.2 = 10\n")));
  if (cut) {
    EXPECT_THAT(first_shipped ? second : first,
                AllOf(HasSubstr("text 6.1 = 0\n"), HasSubstr("text 6.2 = 0\n")));
  }
  for (const char* invoice : {"1004", "1005"}) {
    EXPECT_THAT(run_program({"dbtool", "books", database, "ZB", invoice}).output,
                HasSubstr("sum 0.00"))
        << invoice;
  }
}

// The demo's other cases of the pull, as `make demo` runs them: the quote 5004 (not the order of
// that number) filed and completed, the monthly SO1003 delivered again and left open, the
// completed SO1002 told of, and C200's expired Q2001 used anyway on C100's invoice, its lines
// pulled (its CORN-101 line with the lot L2401 picked) and ZR left empty.
TEST_F(InvoiceVoids, TheDemosPullOfAQuoteARecurringOrderAndACompletedOne) {
  const program_result run = run_program({"ombrix", "--company", company, "--screen", "ZB",
                                          "--script",
                                          join(SOURCE_DIR, "/tools/demo/invoice_pull.script"),
                                          "--timeout", "30"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("message 800 This sales order has been completed\n"));
  EXPECT_THAT(run.output,
              HasSubstr("question 400 Quote does not belong to customer. Use anyway -> Y\n"
                        "message 800 This quote has expired\n"));
  // Q2001's CORN-101 line names no lot, which CORN-101's lines must: L2401 is marked for it.
  EXPECT_THAT(run.output, HasSubstr("\\x0DSelect 40 Items \n"));
  EXPECT_THAT(run.output, AllOf(HasSubstr("  105 IN 1 = CORN-101.L2401\n  105 IN 2 = HERB-25\n"),
                                HasSubstr("  103 QO 1 = 40\n  103 QO 2 = 3\n"),
                                HasSubstr("  22 NM 1 = C100\n"), Not(HasSubstr(" ZR 1 ="))));
  EXPECT_THAT(run_program({"dbtool", "books", database, "ZB", "1004"}).output,
              AllOf(HasSubstr("4010     .20             -176.00 text 11.1"),
                    HasSubstr("5010     .20              120.00 text 12.1"),
                    HasSubstr("-11.44 text 14.1"), HasSubstr("sum 0.00")));
  const std::string quotes = show("ZR", "5004");
  // The order 5004 is left as it was; the quote is completed and names the invoice.
  EXPECT_THAT(quotes, HasSubstr("header -14 = 34 (16 bits)"));
  EXPECT_THAT(quotes, HasSubstr("number 11.1 = "));
  EXPECT_THAT(show("ZB", "1005"),
              AllOf(HasSubstr("text 6.1 = 1\n"), HasSubstr("text 7.1 = Monthly inoculant\n")));
  EXPECT_THAT(show("ZR", "SO1003"), Not(HasSubstr("header -14 = 2 ")));
}

}  // namespace

