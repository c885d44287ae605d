// Filing the order list as invoices: the confirmation, the date check, the numbers, the invoice's
// fields and transaction, the orders brought up to date, orders changed since they were listed,
// a write that fails inside a row, and `quit`.
#include <cstring>
#include <random>

#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "order_processing/filing.h"
#include "order_processing/tests/processing_fixture.h"
#include "platform/basecore/int64.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/quantities.h"
#include "platform/error/transcript.h"
#include "platform/journal/transactions.h"
#include "platform/keyentry/keyentry.h"
#include "record/indexes.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "sales/money.h"
#include "sales/link_list.h"
#include "sales/print_drive.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"
#include "tests/support/report_children.h"

namespace {

using namespace order_processing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
namespace inv = sales_invoice;
namespace so = sales_order;
namespace sb = sales_order::status_bit;
namespace tf = journal::transaction_field;

constexpr std::string_view backorder_notice = "800 Sales Order contains backordered items";

struct ProcessingFiling : processing_test {
  ProcessingFiling() {
    start();
    set_aside_demo_order();
    shown();
  }

  // The orders of C300 only, so that a test's own orders are listed alone.
  void list_own(std::string_view cycle = "") {
    wb().customer_filter = static_cast<int64_t>(name_of("C300"));
    select("03/15/2026", cycle);
    shown();
  }
  // Files the list with the answer; the messages shown, the question left out.
  texts file_answering(std::string_view answer) {
    error::script_answer("File now", std::string(answer));
    order_processing::file();
    texts told = shown();
    std::erase(told, "100600 File now (YES/NO)");
    return told;
  }
  index_handle invoice_index() const {
    return gbl().file_tables[db].of(file_kind::sales_invoice).index(inv::number_index);
  }
  dma invoice(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, invoice_index(), key);
  }
  std::string counter() const {
    return docnumber::next_doc_number(db, "ZB", "zb", 0, gbl().station_text.get());
  }
  std::string text_of(dma address, int f, int occurrence = 1) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_text(record.get(), f, occurrence);
  }
  int64_t number_of(dma address, int f, int occurrence = 1) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_num(record.get(), f, occurrence);
  }
  std::string record_bytes(dma address) const {
    const unique_buf record(record::rcred(db, address));
    if (!record) return "";
    const auto bytes = bytes_of(record.get());
    return std::string(bytes.begin(), bytes.end());
  }
  // The amount of the entry that the invoice's text field names at a line.
  int64_t entry(dma invoice_address, int f, int line = 1) const {
    const int64_t number = text::text_to_long(text_of(invoice_address, f, line));
    if (number == 0) return 0;
    const dma transaction = static_cast<dma>(number_of(invoice_address, inv::transaction_link, 1));
    return basecore::text_to_int64(text_of(transaction, tf::amounts, static_cast<int>(number)));
  }
  int64_t entry_account(dma invoice_address, int f, int line = 1) const {
    const int64_t number = text::text_to_long(text_of(invoice_address, f, line));
    const dma transaction = static_cast<dma>(number_of(invoice_address, inv::transaction_link, 1));
    return number_of(transaction, tf::accounts, static_cast<int>(number));
  }
  int64_t entries_sum(dma invoice_address) const {
    const dma transaction = static_cast<dma>(number_of(invoice_address, inv::transaction_link, 1));
    const unique_buf record(record::rcred(db, transaction));
    int64_t sum = 0;
    for (int e = 1; e <= field::fld_count(record.get(), tf::amounts); ++e) {
      sum += basecore::text_to_int64(field::fld_text(record.get(), tf::amounts, e));
    }
    return sum;
  }
  // The invoices from 1004 on that name the order.
  int invoices_of(dma order) const {
    int count = 0;
    for (int n = 1004; n < 1404; ++n) {
      const dma filed = invoice(std::to_string(n));
      if (filed && number_of(filed, inv::order_link) == static_cast<int64_t>(order)) ++count;
    }
    return count;
  }
  void delete_invoice(std::string_view number) const {
    buf_block* const record = record::rcredl(db, invoice(number));
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record::rcdel(db, record));
  }
  bool books_and_verify_clean() const {
    return run_program({"dbtool", "books", company + "/COMPANY.DB"}).status == 0 &&
           run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status == 0;
  }
};

TEST_F(ProcessingFiling, AnAnswerOtherThanYesFilesNothing) {
  add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "3", "620000"}}});
  const struct {
    const char* answer;
    texts told;
  } cases[] = {
      {"NO", {}},
      {"Y", {"800 Invoices were not created.\rType \"YES\" to create invoices."}},
  };
  list_own();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(file_answering(c.answer), c.told);
    EXPECT_EQ(invoice("1004"), 0);
    EXPECT_EQ(counter(), "1004");
    EXPECT_EQ(listed(), std::vector<std::string>{"T1"}) << "the list stays";
  }
}

TEST_F(ProcessingFiling, ARowWithoutADateRefusesTheWholeRun) {
  const dma t1 = add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "3", "620000"}}});
  add_order({"T2", "C300", "02/02/2026", {{"SOY-220", "2", "620000"}}});
  for (const char* date : {"", "ab/cd/efgh"}) {
    SCOPED_TRACE(date);
    list_own();
    const std::string before = record_bytes(t1);
    field::fld_put(0, row::invoice_date, row_of("T2"), date);
    EXPECT_THAT(file_answering("YES"), Contains("44 Date is missing from some invoice lines"));
    EXPECT_EQ(invoice("1004"), 0);
    EXPECT_EQ(record_bytes(t1), before);
    EXPECT_EQ(counter(), "1004");
    EXPECT_EQ(task.cur_prompt, prompt(zb));
    wb().row_count = 0;
    record::rcclr(0);
  }
}

// 1000 and 1002 on file, ZB 1000 and three rows: the first number is moved past 1000 with a
// notice, the later ones quietly past 1002; the counter and ZB stand at 1005.
TEST_F(ProcessingFiling, NumbersMovePastThoseOnFileAndTheCounterFollows) {
  delete_invoice("1001");
  delete_invoice("1003");
  const dma orders[] = {add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}}),
                        add_order({"T2", "C300", "02/02/2026", {{"SOY-220", "2", "620000"}}}),
                        add_order({"T3", "C300", "02/03/2026", {{"SOY-220", "3", "620000"}}})};
  list_own();
  const std::vector<std::string> rows = listed();
  ASSERT_EQ(rows.size(), 3u);
  put(zb, "1000");
  EXPECT_THAT(file_answering("YES"), Contains("2000000 Document number 1000 has been used.\rAssigning 1001 instead."));
  const char* numbers[] = {"1001", "1003", "1004"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(numbers[i]);
    const dma filed = invoice(numbers[i]);
    ASSERT_NE(filed, 0);
    // Rows are filed in list order.
    const size_t order = static_cast<size_t>(rows[static_cast<size_t>(i)][1] - '1');
    EXPECT_EQ(number_of(filed, inv::order_link), static_cast<int64_t>(orders[order]));
    EXPECT_EQ(text_of(filed, inv::number), numbers[i]);
  }
  EXPECT_EQ(text(zb), "1005");
  EXPECT_EQ(counter(), "1005");
  EXPECT_EQ(std::string(task.handover_text), "1001");
  EXPECT_EQ(std::string(task.handover_text2), "1004");
  EXPECT_TRUE(listed().empty()) << "the screen is empty after the run";
  EXPECT_EQ(text(di), "03/15/2026");
}

// The invoice of a row, field by field, and its transaction: a line with an item and cost, a line
// without an item (its sales entry only), the tax, the receivable; every transaction sums to 0.
TEST_F(ProcessingFiling, TheInvoiceHoldsTheRowAndItsTransactionBalances) {
  const dma order = add_order({"T1", "C300", "02/01/2026",
                               {{"SOY-220", "3", "620000", "Soy", "Y"},
                                {"", "1", "100000", "Freight", "N"}},
                               "", "", 0, "", "TRUCK", "net 30"});
  change(order, [](buf_block* r) {
    field::fld_put(r, so::ordered_by, 1, "Mrs Grey");
    field::fld_put(r, so::customer_po, 1, "PO-77");
    field::fld_put(r, so::name_text, 1, "Spring seed");
  });
  list_own();
  const int r = row_of("T1");
  const int64_t rate = text::text_to_long(field::fld_text(0, row::tax_rate, r));
  const int64_t tax = (18'600 * rate + 500'000) / 1'000'000;
  file_answering("YES");
  const dma filed = invoice("1004");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(text_of(filed, inv::number), "1004");
  EXPECT_EQ(text_of(filed, inv::name_text), "Spring seed");
  EXPECT_EQ(text_of(filed, inv::ship_via), "TRUCK");
  EXPECT_EQ(text_of(filed, inv::ordered_by), "Mrs Grey");
  EXPECT_EQ(text_of(filed, inv::qty_ordered, 0), "3\xFF" "1");
  EXPECT_EQ(text_of(filed, inv::qty_shipped, 0), "3\xFF" "1");
  EXPECT_EQ(text_of(filed, inv::description, 0), "Soy\xFF" "Freight");
  EXPECT_EQ(text_of(filed, inv::unit_price, 0), "620000\xFF" "100000");
  EXPECT_EQ(text_of(filed, inv::tax, 0), "Y\xFFN");
  EXPECT_EQ(text_of(filed, inv::customer_po), "PO-77");
  EXPECT_EQ(text_of(filed, inv::terms), "NET 30");
  EXPECT_EQ(number_of(filed, inv::order_link), static_cast<int64_t>(order));
  EXPECT_EQ(number_of(filed, inv::item_links, 1), static_cast<int64_t>(item_of("SOY-220")));
  EXPECT_EQ(number_of(filed, inv::od_date.field, inv::od_date.width), text::text_to_date("02/01/2026"));
  EXPECT_EQ(number_of(filed, inv::rate_e5.field, inv::rate_e5.width), (rate + 5) / 10);
  EXPECT_EQ(number_of(filed, inv::status.field, inv::status.width), 0) << "charge terms: unpaid";
  EXPECT_EQ(number_of(filed, inv::paid_amount.field, inv::paid_amount.width), 0);

  EXPECT_EQ(entry(filed, inv::posting_line, 1), -18'600);
  EXPECT_EQ(entry(filed, inv::posting_line, 2), -1'000);
  EXPECT_NE(entry(filed, inv::cost_line, 1), 0) << "SOY-220 has a cost";
  EXPECT_EQ(entry(filed, inv::inventory_line, 1), -entry(filed, inv::cost_line, 1));
  EXPECT_EQ(text_of(filed, inv::cost_line, 2), "") << "no item: no cost";
  EXPECT_EQ(entry(filed, inv::tax_line), -tax);
  EXPECT_EQ(entry(filed, inv::receivable_line), 18'600 + 1'000 + tax);
  EXPECT_EQ(text_of(filed, inv::cash_line), "");
  EXPECT_EQ(entries_sum(filed), 0);
  EXPECT_EQ(entry_account(filed, inv::receivable_line),
            static_cast<int64_t>(wb().default_ar_account.value.main));
  EXPECT_TRUE(books_and_verify_clean());
}

// Cash and card terms are paid at the sale: status 2, paid the total, the cash account.
TEST_F(ProcessingFiling, CashAndCardTermsPayTheInvoice) {
  const struct {
    const char* terms;
    bool card;
  } cases[] = {{"CASH", false}, {"CC", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms);
    const std::string number = std::to_string(1004 + n++);
    add_order({join("T", n), "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}, "", "", 0, "",
               "", c.terms});
    list_own();
    const std::string total = field::fld_text(0, row::total, 1);
    file_answering("YES");
    const dma filed = invoice(number);
    ASSERT_NE(filed, 0);
    EXPECT_EQ(number_of(filed, inv::status.field, inv::status.width), 2);
    EXPECT_EQ(number_of(filed, inv::paid_amount.field, inv::paid_amount.width),
              basecore::text_to_int64(total));
    EXPECT_EQ(text_of(filed, inv::receivable_line), "");
    EXPECT_EQ(entry(filed, inv::cash_line), basecore::text_to_int64(total));
    EXPECT_EQ(entry_account(filed, inv::cash_line),
              static_cast<int64_t>(c.card ? wb().card_cash_account.value.main
                                          : wb().cash_terms_account.value.main));
    EXPECT_EQ(entries_sum(filed), 0);
  }
}

// Remaining 5 invoiced with 3 leaves "2", backordered; with 7, "0": the last open line closes
// the order, which leaves its item's list of open orders.
TEST_F(ProcessingFiling, OrdersKeepWhatIsLeftAndCloseWhenComplete) {
  const dma soy = item_of("SOY-220");
  const struct {
    const char* invoiced;
    const char* left;
    uint16_t status;
    bool notice, listed;
  } cases[] = {{"3", "2", sb::backordered, true, true}, {"7", "0", sb::closed, false, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.invoiced);
    const dma order = add_order({join("T", ++n), "C300", "02/01/2026", {{"SOY-220", "5", "620000"}}});
    change(soy, [&](buf_block* r) { sales::add_link_once(r, so::item_order_links, order); });
    list_own();
    field::fld_put(0, row::quantities, 1, c.invoiced);
    const texts told = file_answering("YES");
    EXPECT_EQ(text_of(order, so::qty_remaining), c.left);
    EXPECT_EQ(number_of(order, so::status, so::header_width), c.status);
    EXPECT_EQ(number_of(order, so::last_invoiced, so::header_width), text::text_to_date("03/15/2026"));
    EXPECT_EQ(std::ranges::count(told, std::string(backorder_notice)), c.notice ? 1 : 0);
    const unique_buf item(record::rcred(db, soy));
    bool still = false;
    for (int i = 1; i <= field::fld_count_num(item.get(), so::item_order_links); ++i) {
      still = still || field::fld_num(item.get(), so::item_order_links, i) == static_cast<int64_t>(order);
    }
    EXPECT_EQ(still, c.listed);
  }
}

// A cycle run takes cycles left "1" to "0" and closes the order, which leaves its item's list;
// "-1" stays open. The quantities stay.
TEST_F(ProcessingFiling, ACycleRunCountsTheCyclesDown) {
  const dma soy = item_of("SOY-220");
  const dma once = add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "5", "620000"}}, "30", "02/13/2026"});
  const dma ever = add_order({"T2", "C300", "02/01/2026", {{"SOY-220", "5", "620000"}}, "30", "02/13/2026"});
  change(once, [](buf_block* r) { field::fld_put(r, so::cycles_left, 1, "1"); });
  change(ever, [](buf_block* r) { field::fld_put(r, so::cycles_left, 1, "-1"); });
  for (const dma order : {once, ever}) {
    change(soy, [&](buf_block* r) { sales::add_link_once(r, so::item_order_links, order); });
  }
  list_own("30");
  ASSERT_EQ(listed().size(), 2u);
  file_answering("YES");
  EXPECT_EQ(text_of(once, so::cycles_left), "0");
  EXPECT_EQ(number_of(once, so::status, so::header_width), sb::closed);
  EXPECT_EQ(text_of(ever, so::cycles_left), "-1");
  EXPECT_EQ(number_of(ever, so::status, so::header_width), 0);
  EXPECT_EQ(text_of(once, so::qty_remaining), "5");
  const unique_buf item(record::rcred(db, soy));
  std::vector<int64_t> links;
  for (int i = 1; i <= field::fld_count_num(item.get(), so::item_order_links); ++i) {
    links.push_back(field::fld_num(item.get(), so::item_order_links, i));
  }
  EXPECT_THAT(links, Not(Contains(static_cast<int64_t>(once))));
  EXPECT_THAT(links, Contains(static_cast<int64_t>(ever)));
}

// The same list filed twice (a second station's copy of it): every order is invoiced once, the
// second run passes each row over with the message and files nothing.
TEST_F(ProcessingFiling, AnOrderChangedSinceItWasListedIsNotInvoicedAgain) {
  const dma t1 = add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "3", "620000"}}});
  add_order({"T2", "C300", "02/02/2026", {{"SOY-220", "2", "620000"}}});
  list_own();
  const unique_buf copy(record::rctmp());
  record::rccpy(0, copy.get());
  work_block kept;
  std::memcpy(&kept, &wb(), sizeof kept);
  file_answering("YES");
  ASSERT_NE(invoice("1004"), 0);
  ASSERT_NE(invoice("1005"), 0);
  const std::string t1_after = record_bytes(t1);

  record::rccpy(copy.get(), 0);
  wb().row_count = kept.row_count;
  wb().current_row = kept.current_row;
  EXPECT_THAT(file_answering("YES"), testing::IsSupersetOf(
                           {"800 Order T1 changed since it was listed; it was not invoiced",
                            "800 Order T2 changed since it was listed; it was not invoiced"}));
  EXPECT_EQ(invoice("1006"), 0);
  EXPECT_EQ(record_bytes(t1), t1_after);
  EXPECT_EQ(counter(), "1006");

  // One changed order is passed over; the rows after it are filed.
  const dma t3 = add_order({"T3", "C300", "02/03/2026", {{"SOY-220", "4", "620000"}}});
  add_order({"T4", "C300", "02/03/2026", {{"SOY-220", "1", "620000"}}});
  list_own();
  change(t3, [](buf_block* r) { field::fld_put(r, so::qty_remaining, 1, "1"); });
  EXPECT_THAT(file_answering("YES"), Contains("800 Order T3 changed since it was listed; it was not invoiced"));
  const dma filed = invoice("1006");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(text_of(filed, inv::qty_shipped), "1");
  EXPECT_EQ(invoice("1007"), 0);
  EXPECT_TRUE(books_and_verify_clean());
}

// A write that fails inside a row gives that row up whole: its order, stock and counter as they
// were and no invoice; the rows before it stay filed; the books stay whole.
TEST_F(ProcessingFiling, AFailedWriteInARowLeavesThatRowUnfiledAndTheEarlierOnesFiled) {
  const dma soy = item_of("SOY-220");
  int failed_at = 0;
  for (int k = 1; k < 200; ++k) {
    SCOPED_TRACE(k);
    const dma a = add_order({join("A", k), "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}});
    const dma b = add_order({join("B", k), "C300", "02/01/2026", {{"SOY-220", "2", "620000"}}});
    list_own();
    const std::string soy_mid_before = record_bytes(soy);
    int writes = 0;
    {
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      file_answering("YES");
    }
    shown();
    const bool a_filed = number_of(a, so::status, so::header_width) == sb::closed;
    const bool b_filed = number_of(b, so::status, so::header_width) == sb::closed;
    if (a_filed && b_filed) break;  // no write failed any more
    failed_at = k;
    // A filed order has one invoice; an unfiled one is as listed, with none. The run goes on
    // after a row that failed.
    for (const dma order : {a, b}) {
      const bool filed = number_of(order, so::status, so::header_width) == sb::closed;
      EXPECT_EQ(invoices_of(order), filed ? 1 : 0);
      if (filed) continue;
      EXPECT_EQ(text_of(order, so::qty_remaining), order == a ? "1" : "2");
      EXPECT_EQ(number_of(order, so::last_invoiced, so::header_width), 0);
    }
    if (!a_filed && !b_filed) {
      EXPECT_EQ(record_bytes(soy), soy_mid_before);
    }
    // Set them aside for the next pass.
    for (const dma order : {a, b}) {
      change(order, [](buf_block* r) { field::fld_put_num(r, so::status, so::header_width, sb::voided); });
    }
  }
  EXPECT_GT(failed_at, 0) << "each write of a row was made to fail once";
  EXPECT_TRUE(books_and_verify_clean());
}

TEST_F(ProcessingFiling, QuitWithRowsAsksFirst) {
  add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "3", "620000"}}});
  list_own();
  error::script_answer("Quit anyway", "N");
  gbl().run_state = 3;
  order_processing::quit();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(gbl().run_state.load(), 0);
  EXPECT_EQ(listed(), std::vector<std::string>{"T1"});
  error::script_answer("Quit anyway", "Y");
  order_processing::quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(shown(), texts(2, "100400 There are item lines!\xFEQuit anyway"));
}

}  // namespace

namespace {

// Rows made straight in the screen's data record, without orders: random lines of an item with a
// cost, an item without one and no item, random quantities, prices, tax marks, rates and terms.
// Every invoice's transaction sums to 0 and charges the row's total.
TEST_F(ProcessingFiling, RandomRowsGiveTransactionsThatBalance) {
  record::set_group_syncs(false);
  std::mt19937 random(20260315);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int64_t items[] = {0, static_cast<int64_t>(item_of("SOY-220")),
                           static_cast<int64_t>(item_of("HERB-25"))};
  const char* const terms[] = {"", "NET 30", "CASH", "CC"};
  // Under a sanitizer every filing costs many times more: a tenth of the rows, the same checks.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  constexpr int batches = 4, rows_each = 250;
#else
  constexpr int batches = 40, rows_each = 250;
#endif
  int filed = 0;
  for (int batch = 0; batch < batches; ++batch) {
    record::rcclr(0);
    std::vector<int64_t> totals;
    for (int r = 1; r <= rows_each; ++r) {
      const int lines = 1 + pick(5);
      std::string quantities, prices, marks, amounts, descriptions;
      int64_t sum = 0, taxable = 0;
      for (int n = 1; n <= lines; ++n) {
        const int64_t quantity = 1 + pick(200'000);  // up to 20 units, in ten-thousandths
        const int64_t price = pick(5'000'000);       // up to 500.0000
        const bool taxed = pick(2) == 0;
        char buffer[32];
        const std::string sep = n > 1 ? "\xFE" : "";
        quantities += sep + std::string(sales::quantity_text(quantity, buffer));
        prices += sep + std::to_string(price);
        marks += sep + (taxed ? "Y" : "N");
        descriptions += sep + "Line";
        const int64_t amount = sales::line_amount(price, quantity, 4).value();
        amounts += sep + std::to_string(amount);
        sum += amount;
        if (taxed) taxable += amount;
        const int64_t item = items[pick(3)];
        if (item) field::fld_put_num(0, line_block_field(r, block_field::item), n, item);
      }
      const int64_t rate = pick(100'000);  // up to 10 %
      const int64_t tax = sales::tax_of(taxable, rate).value();
      field::fld_put_num(0, row::customer, r, static_cast<int64_t>(name_of("C300")));
      field::fld_put(0, row::invoice_date, r, "03152026");
      field::fld_put(0, row::number, r, join("R", r));
      field::fld_put(0, row::quantities, r, quantities);
      field::fld_put(0, row::unit_prices, r, prices);
      field::fld_put(0, row::tax_marks, r, marks);
      field::fld_put(0, row::descriptions, r, descriptions);
      field::fld_put(0, row::amounts, r, amounts);
      field::fld_put(0, row::tax_rate, r, std::to_string(rate));
      field::fld_put(0, row::tax, r, std::to_string(tax));
      field::fld_put(0, row::total, r, std::to_string(sum + tax));
      field::fld_put(0, row::terms, r, terms[pick(4)]);
      totals.push_back(sum + tax);
    }
    wb().row_count = rows_each;
    wb().current_row = 0;
    wb().list_line = 0;
    const std::string first = counter();
    ASSERT_THAT(file_answering("YES"), Not(Contains(StartsWith("2000000 "))));
    std::string number = first;
    for (int r = 0; r < rows_each; ++r, acctutil::next_number(number)) {
      const dma invoice_address = invoice(number);
      ASSERT_NE(invoice_address, 0) << number;
      ASSERT_EQ(entries_sum(invoice_address), 0) << number;
      const int64_t charged = entry(invoice_address, inv::receivable_line) +
                              entry(invoice_address, inv::cash_line);
      ASSERT_EQ(charged, totals[static_cast<size_t>(r)]) << number;
      ++filed;
    }
  }
  record::set_group_syncs(true);
  EXPECT_EQ(filed, batches * rows_each);
  EXPECT_TRUE(books_and_verify_clean());
}

}  // namespace

namespace {

// The interrupt key pressed while the second of five rows is filed, and the abort answered yes:
// two invoices stay filed, the counter stands past them, the run prints and the screen closes.
TEST_F(ProcessingFiling, AnInterruptAfterTwoRowsKeepsThemPrintsAndCloses) {
  for (int i = 1; i <= 5; ++i) {
    add_order({join("T", i), "C300", "02/01/2026", {{"SOY-220", "5", "620000"}}});
  }
  list_own();
  ASSERT_EQ(listed().size(), 5u);
  for (int r = 1; r <= 5; ++r) field::fld_put(0, row::quantities, r, "1");  // each backordered
  int notices = 0;
  error::observe_messages([&](const error::message& m) {
    if (m.text == "Sales Order contains backordered items" && ++notices == 2) {
      keyentry::set_key_down(keyentry::key::ctrl_break, true);
      keyentry::set_key_down(keyentry::key::ctrl_break, false);
    }
  });
  error::script_answer("interrupt - abort", "Y");
  const texts told = file_answering("YES");
  error::observe_messages(nullptr);
  EXPECT_THAT(told, Contains("400 \\^C interrupt - abort"));
  EXPECT_NE(invoice("1004"), 0);
  EXPECT_NE(invoice("1005"), 0);
  EXPECT_EQ(invoice("1006"), 0);
  EXPECT_EQ(counter(), "1006");
  EXPECT_EQ(std::string(task.handover_text), "1004");
  EXPECT_EQ(std::string(task.handover_text2), "1005");
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(wb().row_count, 0);
}

struct ProcessingPrinting : ProcessingFiling, report_children {
  ProcessingPrinting() {
    current = this;
    sales::set_report_starter(&ProcessingPrinting::start_child);
  }
  ~ProcessingPrinting() override {
    sales::set_report_starter(nullptr);
    current = nullptr;
  }
  static int start_child(std::string_view name) { return current->begin_report(name); }
  static inline ProcessingPrinting* current = nullptr;
};

// "PIM" chooses the reports of the run, in the order of the table whatever the order of its
// characters: IAT115, then IAT155 form 1 ("9") and form 2 ("A"), each told the run's first
// invoice (and its last in the second hand-over text).
TEST_F(ProcessingPrinting, ThePimCharactersDriveTheReportsInOrder) {
  add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "1", "620000"}}});
  add_order({"T2", "C300", "02/02/2026", {{"SOY-220", "2", "620000"}}});
  settings("RIGHT 4,28 = 2\nPIM = A8\n");
  list_own();
  file_answering("YES");
  EXPECT_EQ(since(0), (texts{"IAT115 1 1004:313 Y 319", "IAT155 1 1004:303 303 I 303 2 313 Y 319"}));
  EXPECT_EQ(std::string(task.handover_text2), "1005");
  EXPECT_EQ(find_pws(), &task);
}

}  // namespace

namespace {

// A lot picked for a line whose order names none is that line's lot: the order line is shipped
// and the order closes, rather than staying open for the next run.
TEST_F(ProcessingFiling, ALotPickedInTheListShipsTheOrderLineThatNamedNone) {
  const dma order = add_order({"T1", "C300", "02/01/2026", {{"CORN-101", "5", "2450000"}}});
  list_own();
  field::fld_put_num(0, line_block_field(1, block_field::lot), 1,
                     static_cast<int64_t>(aux_of("L2401")));
  const texts told = file_answering("YES");
  EXPECT_THAT(told, Not(Contains(std::string(backorder_notice))));
  EXPECT_EQ(text_of(order, so::qty_remaining), "0");
  EXPECT_EQ(number_of(order, so::status, so::header_width), sb::closed);
  const dma filed = invoice("1004");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(number_of(filed, inv::lot_links, 1), static_cast<int64_t>(aux_of("L2401")));
}

}  // namespace

namespace {

// The row's own tax and receivable accounts with their centres; without a centre of its own a
// cost entry takes the centre of its line's sales entry; an item without a cost posts neither
// cost nor inventory.
TEST_F(ProcessingFiling, TheRowsAccountsAndTheLinesCentreGoToTheEntries) {
  add_order({"T1", "C300", "02/01/2026",
             {{"SOY-220", "3", "620000"}, {"HERB-25", "1", "100000"}}});
  list_own();
  const int64_t tax_account = static_cast<int64_t>(wb().default_tax_account.value.main);
  const int64_t receivable = static_cast<int64_t>(wb().default_ar_account.value.main);
  const int64_t centre = field::fld_num(0, line_block_field(1, block_field::account + 1), 1);
  ASSERT_NE(centre, 0) << "SOY-220 sells on a centre";
  field::fld_put_num(0, row::tax_account, 1, receivable);   // any account of the ledger will do
  field::fld_put_num(0, row::tax_account + 1, 1, centre);
  field::fld_put_num(0, row::receivable, 1, tax_account);
  field::fld_put_num(0, row::receivable + 1, 1, centre);
  field::fld_put_num(0, line_block_field(1, block_field::cost + 1), 1, 0);  // no cost centre
  change(item_of("HERB-25"), [](buf_block* r) {
    field::fld_put_num(r, -10, 8, 0);  // no cost
    field::fld_put(r, 7, 1, "");
  });
  file_answering("YES");
  const dma filed = invoice("1004");
  ASSERT_NE(filed, 0);
  const dma transaction = static_cast<dma>(number_of(filed, inv::transaction_link, 1));
  const auto level_1 = [&](int f, int line = 1) {
    return number_of(transaction, tf::first_level,
                     static_cast<int>(text::text_to_long(text_of(filed, f, line))));
  };
  EXPECT_EQ(entry_account(filed, inv::tax_line), receivable);
  EXPECT_EQ(level_1(inv::tax_line), centre);
  EXPECT_EQ(entry_account(filed, inv::receivable_line), tax_account);
  EXPECT_EQ(level_1(inv::receivable_line), centre);
  EXPECT_EQ(level_1(inv::cost_line, 1), level_1(inv::posting_line, 1));
  EXPECT_NE(text_of(filed, inv::posting_line, 2), "");
  EXPECT_EQ(text_of(filed, inv::cost_line, 2), "") << "HERB-25 has no cost";
  EXPECT_EQ(text_of(filed, inv::inventory_line, 2), "");
  EXPECT_EQ(entries_sum(filed), 0);
  EXPECT_TRUE(books_and_verify_clean());
}

}  // namespace
