// An open sales order or quote pulled into a new invoice through ZR.
#include "common/sales_order_record.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/dictionary.h"

namespace {

using namespace invoicing;
namespace so = sales_order;

struct OrderPull : invoice_test {
  OrderPull() {
    start();
    shown();
  }
  void pull(std::string_view typed) {
    task.cur_prompt = prompt(zr);
    task.cur_line = 1;
    task.exit_code = 1;
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                  typed.data());
    invoicing::order();
  }
  void change_order(std::string_view number, int field, int64_t value) {
    const unique_buf order(record::rcredl(db, order_at(number)));
    field::fld_put_num(order.get(), field, so::header_width, value);
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  }
  dma order_at(std::string_view number) const {
    const unique_buf index(indexes::index_open(db, record::dadfil(db, so::file_name), 1));
    index_key key = key_of(number);
    return record::ixbest(db, index.get(), key);
  }
  // What was told, without the customer's box that the customer handler shows for NM.
  texts told() {
    texts kept;
    for (std::string& message : shown()) {
      if (!message.starts_with("2c02 ")) kept.push_back(std::move(message));
    }
    return kept;
  }
  void customer(std::string_view number) {
    put_slot(*block(), nm, number);
    put_slot_link(*block(), nm, best(file_kind::name, number));
  }
};

TEST_F(OrderPull, AnOpenOrderFillsTheNewInvoiceWithItsHeaderAndOpenLines) {
  pull("so1001");
  // The customer handler ran for the order's customer, as for one typed into NM: its box, its tax
  // rate and its receivable account with their centre.
  EXPECT_THAT(shown(), ElementsAre(StartsWith("2c02 {{c=blue,a=0,s=16}}Miller Family Farms")));
  EXPECT_EQ(block()->tax_rate, 65000);
  EXPECT_EQ(text(xr), "65000");
  EXPECT_EQ(text(tn), "1200.10");
  EXPECT_EQ(text(name_line), "Miller Family Farms, 410 County Road 9, Elm Grove IA 50101");
  EXPECT_STREQ(task.input_text, "so1001") << "ZR's typing stays";
  EXPECT_EQ(task.cur_prompt, prompt(zr));
  EXPECT_EQ(text(zr), "SO1001");
  EXPECT_EQ(link(zr), order_at("SO1001"));
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(link(nm), best(file_kind::name, "C100"));
  EXPECT_EQ(text(sm), "E100");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(qo), "30");
  EXPECT_EQ(text(qs), "30");
  EXPECT_EQ(text(in), "CORN-101.L2401");
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), best(file_kind::inventory_aux, "L2401"));
  EXPECT_EQ(text(up), "2450000");
  EXPECT_EQ(text(am), "735000");
  EXPECT_EQ(text(ds), "Hybrid Seed Corn 101");
  EXPECT_EQ(text(tx), "Y") << "taxed as the customer is";
  EXPECT_EQ(text(od), "01202026");
  EXPECT_EQ(text(qo, 2), "") << "one line";
}

// "*" at ZR lists the customer's open orders and quotes of the mode; the row chosen is pulled.
TEST_F(OrderPull, TheSearchListsTheCustomersOpenOrdersAndQuotesAndPullsTheOneChosen) {
  change_order("Q2002", so::cd_date, text::text_to_date("01/01/2026"));  // expired
  block()->doc_date = text::text_to_date("03/01/2026");
  const struct {
    const char* typed;
    const char* customer;
    std::vector<texts> rows;
    const char* message;  // when there is no row
  } cases[] = {
      {"*",
       "C100",
       {{"SO1001", "01/20/26", "O", "", "", "Hybrid Seed Corn 101"},
        {"Q2001", "01/05/26", "Q", "", "", "Spring corn quote"},
        {"Q2002", "01/12/26", "Q", "", "{{c=ired}}expired{{c=}}", "Soybean seed quote"}},
       ""},
      {"*/O", "C100", {{"SO1001", "01/20/26", "O", "", "", "Hybrid Seed Corn 101"}}, ""},
      {"*/q",
       "C100",
       {{"Q2001", "01/05/26", "Q", "", "", "Spring corn quote"},
        {"Q2002", "01/12/26", "Q", "", "{{c=ired}}expired{{c=}}", "Soybean seed quote"}},
       ""},
      {"*", "C300", {}, "800 Customer has no open orders"},
      {"*/Q", "C200", {}, "800 Customer has no open quotes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.typed, " ", c.customer));
    invoicing::clear();
    customer(c.customer);
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    dbselect::script_pick({dbselect::pick_kind::none});
    pull(c.typed);
    const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
    if (c.rows.empty()) {
      EXPECT_THAT(lists, IsEmpty());
      EXPECT_THAT(shown(), ElementsAre(c.message));
    } else {
      ASSERT_EQ(lists.size(), 1u);
      EXPECT_EQ(lists[0].titles, (texts{"Order", "Date", "O/Q", "CycleCd", "Exp", "Description"}));
      std::vector<texts> rows;
      for (const auto& row : lists[0].rows) rows.push_back(row.texts);
      EXPECT_EQ(rows, c.rows);
      EXPECT_THAT(shown(), IsEmpty()) << "none chosen: nothing told";
    }
    EXPECT_EQ(text(zr), "");
    EXPECT_EQ(link(zr), 0);
    EXPECT_EQ(text(qo), "") << "nothing pulled";
    EXPECT_TRUE(has_flag(task, goto_prompt));
    clear_flag(task, goto_prompt);
  }

  // The look-up key at ZR, and the second row chosen: the quote is pulled as if typed.
  invoicing::clear();
  customer("C100");
  dbselect::clear_picks();
  dbselect::script_pick({dbselect::pick_kind::row, 2});
  task.cur_prompt = prompt(zr);
  task.cur_line = 1;
  task.exit_code = 13;
  task.last_key = '*';
  task.input_text[0] = '\0';
  invoicing::order();
  dbselect::take_pick_lists();
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_EQ(text(zr), "Q2001");
  EXPECT_EQ(link(zr), order_at("Q2001"));
  EXPECT_EQ(text(qo, 1), "40");
  EXPECT_EQ(text(qo, 2), "3");
  dbselect::clear_picks();
}

TEST_F(OrderPull, RefusalsLeaveTheInvoiceAndClearTheLink) {
  const struct {
    const char* typed;
    const char* customer;
    const char* message;
  } cases[] = {
      {"SO9999", "", "2000000 Order not found"},
      {"Q2001/O", "", "2000000 Order not found"},  // a quote, orders only
      {"SO1001/Q", "", "2000000 Quote not found"},
      {"SO1004", "C100", "2000000 Order does not belong to customer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    invoicing::clear();
    if (*c.customer) customer(c.customer);
    put_slot_link(*block(), zr, 77);
    pull(c.typed);
    EXPECT_THAT(shown(), ElementsAre(c.message));
    EXPECT_EQ(link(zr), 0);
    EXPECT_EQ(text(qo), "");
  }
}

TEST_F(OrderPull, AQuoteOfAnotherCustomerUsedAnywayFillsTheInvoiceButIsNotTiedToIt) {
  customer("C200");
  error::script_answer("Quote does not belong to customer", "Y");
  pull("Q2001/Q");
  EXPECT_THAT(shown(), ElementsAre("400 Quote does not belong to customer. Use anyway"));
  EXPECT_EQ(text(zr), "");
  EXPECT_EQ(link(zr), 0);
  EXPECT_EQ(text(qo, 1), "40");
  EXPECT_EQ(text(qo, 2), "3");
  EXPECT_EQ(text(nm), "C200") << "the invoice's customer stays";
}

TEST_F(OrderPull, CompletedOrdersAndExpiredQuotesAreToldOfAndStillPulled) {
  change_order("SO1001", so::status, so::status_bit::closed);
  pull("SO1001");
  EXPECT_THAT(told(), ElementsAre("800 This sales order has been completed"));
  EXPECT_EQ(text(zr), "SO1001");
  invoicing::clear();
  block()->doc_date = text::text_to_date("01/02/2027");
  pull("Q2001");
  EXPECT_THAT(told(), ElementsAre("800 This quote has expired"));
  invoicing::clear();
  pull("Q2002");  // no expiry date
  EXPECT_THAT(told(), IsEmpty());
}

TEST_F(OrderPull, DeliveredLinesStayAndAnInvoiceWithLinesTakesOnlyTheHeader) {
  {
    const unique_buf order(record::rcredl(db, order_at("Q2001")));
    field::fld_put(order.get(), so::qty_remaining, 1, "0");
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  }
  pull("Q2001");
  EXPECT_EQ(text(qo, 1), "3") << "the delivered line is passed over";
  EXPECT_EQ(text(ds, 1), "Broadleaf Herbicide");
  invoicing::clear();
  put_slot(*block(), ds, "Typed first");
  pull("SO1001");
  EXPECT_EQ(text(zr), "SO1001");
  EXPECT_EQ(text(ds), "Typed first");
  EXPECT_EQ(text(qo), "");
  EXPECT_THAT(told(), IsEmpty());
}

}  // namespace

namespace {

// At the site QELTOM the standard build copies each order line's text field 17 into the
// invoice line's "#2" column; the customer build never does, nor either build elsewhere.
TEST_F(OrderPull, AtQeltomTheStandardBuildTakesTheOrderLinesTextIntoColumnTwo) {
  {
    const unique_buf order(record::rcredl(db, order_at("SO1001")));
    field::fld_put(order.get(), 17, 1, "Bay 4, north door");
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  }
  const struct {
    const char* site;
    const char* column;
  } cases[] = {
      {"QELTOM", invoicing::standard_build ? "Bay 4, north door" : ""},
      {"ELSEWHERE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.site);
    settings(join("SITE CODE = ", c.site, "\n"));
    reset_invoice_screen(task, db);
    pull("so1001");
    EXPECT_EQ(text(in), "CORN-101.L2401") << "the line was pulled";
    EXPECT_EQ(text(static_cast<slot>(col0 + 2)), c.column);
    EXPECT_EQ(told(), texts{});
  }
}

}  // namespace
