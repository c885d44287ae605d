// An open sales order or quote pulled into a new invoice through ZR.
#include <vector>

#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "invoicing/build_options.h"
#include "invoicing/line_flags.h"
#include "sales/price_fields.h"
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
  // The installation handles serials, lots and locations, as the demo's does: orders are pulled.
  OrderPull() {
    gbl().install_options.assign(serial_lot_location, true);
    start();
    shown();
  }
  ~OrderPull() override { gbl().install_options.assign(serial_lot_location, false); }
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

// The box of the lot pick for Q2001's CORN-101 line, which names no lot.
constexpr const char* lot_box = "100c00 CORN-101 - Spring corn quote";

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
  // The second line: 10 SOY-220 at the order's price.
  EXPECT_EQ(text(qo, 2), "10");
  EXPECT_EQ(text(in, 2), "SOY-220");
  EXPECT_EQ(text(up, 2), "620000");
  EXPECT_EQ(text(am, 2), "62000");
  EXPECT_EQ(text(qo, 3), "") << "two lines";
}

// "*" at ZR lists the customer's open orders and quotes of the mode; the row chosen is pulled.
TEST_F(OrderPull, TheSearchListsTheCustomersOpenOrdersAndQuotesAndPullsTheOneChosen) {
  // C200's Q2001 expired at the end of February; C100's Q2002 has no expiry date and never does.
  block()->doc_date = text::text_to_date("03/01/2026");
  const struct {
    const char* typed;
    const char* customer;
    std::vector<texts> rows;
    const char* message;  // when there is no row
  } cases[] = {
      // SO1002 is completed: not listed. 5004 is an order and a quote.
      {"*",
       "C100",
       {{"SO1005", "02/02/26", "O", "30", "30", "Soybean Seed 220"},
        {"SO1001", "01/20/26", "O", "", "", "Hybrid Seed Corn 101"},
        {"5004", "02/03/26", "O", "", "", "Starter Fertilizer 10-20-20"},
        {"5004", "02/03/26", "Q", "", "", "Fertilizer quote"},
        {"Q2003", "03/02/26", "Q", "", "", "Spraying Kit"},
        {"Q2002", "01/12/26", "Q", "", "", "Soybean seed quote"}},
       ""},
      {"*/O",
       "C100",
       {{"SO1005", "02/02/26", "O", "30", "30", "Soybean Seed 220"},
        {"SO1001", "01/20/26", "O", "", "", "Hybrid Seed Corn 101"},
        {"5004", "02/03/26", "O", "", "", "Starter Fertilizer 10-20-20"}},
       ""},
      {"*/q",
       "C100",
       {{"5004", "02/03/26", "Q", "", "", "Fertilizer quote"},
        {"Q2003", "03/02/26", "Q", "", "", "Spraying Kit"},
        {"Q2002", "01/12/26", "Q", "", "", "Soybean seed quote"}},
       ""},
      // An order's cycle code stands in both of the last columns; a quote's expiry in the fifth.
      {"*",
       "C200",
       {{"SO1003", "01/28/26", "O", "M", "M", "Monthly inoculant"},
        {"SO1004", "01/22/26", "O", "", "", "Soybean Seed 220"},
        {"SO1006", "02/02/26", "O", "30", "30", "Broadleaf Herbicide"},
        {"Q2001", "01/05/26", "Q", "", "{{c=ired}}expired{{c=}}", "Spring corn quote"},
        {"SO1008", "02/06/26", "O", "", "", "Soybean Seed 220"}},
       ""},
      {"*/Q",
       "C200",
       {{"Q2001", "01/05/26", "Q", "", "{{c=ired}}expired{{c=}}", "Spring corn quote"}},
       ""},
      {"*", "C400", {}, "800 Customer has no open orders"},
      {"*/Q", "C300", {}, "800 Customer has no open quotes"},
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

  // The look-up key at ZR, and C200's fourth row chosen: the quote is pulled as if typed, and told
  // of as expired.
  invoicing::clear();
  customer("C200");
  dbselect::clear_picks();
  dbselect::script_pick({dbselect::pick_kind::row, 4});
  task.cur_prompt = prompt(zr);
  task.cur_line = 1;
  task.exit_code = 13;
  task.last_key = '*';
  task.input_text[0] = '\0';
  invoicing::order();
  dbselect::take_pick_lists();
  EXPECT_EQ(task.exit_code, 1);
  // Q2001's CORN-101 line names no lot, which CORN-101's lines must: it is asked for, and with
  // none chosen the line is marked.
  EXPECT_THAT(told(), ElementsAre("800 This quote has expired", StartsWith(lot_box),
                                  HasSubstr("Auxiliary record required")));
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

// Where the installation does not handle serials, lots and locations, ZR pulls nothing: no
// customer, no lines, no list, nothing told, and the marks of a pull stay as they were.
TEST_F(OrderPull, WithoutSerialLotAndLocationHandlingNothingIsPulled) {
  constexpr task_flag order_mark{&PWS::flag_word_2, 0x10000};
  constexpr task_flag order_pulled{&PWS::flag_word_10, 0x40000};
  const struct {
    bool installed;
    const char* typed;
    const char *nm, *zr, *qo;
    dma zr_link;
    bool pulled_mark;
  } cases[] = {
      {false, "SO1001", "", "", "", 77, false},
      {false, "*", "", "", "", 77, false},
      {true, "SO1001", "C100", "SO1001", "30", order_at("SO1001"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.installed ? "installed " : "not installed ", c.typed));
    invoicing::clear();
    gbl().install_options.assign(serial_lot_location, c.installed);
    put_slot_link(*block(), zr, 77);
    set_flag(task, order_mark);
    clear_flag(task, order_pulled);
    clear_flag(task, goto_prompt);
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    dbselect::script_pick({dbselect::pick_kind::none});
    pull(c.typed);
    EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
    dbselect::clear_picks();
    const texts told_now = told();
    if (!c.installed) {
      EXPECT_THAT(told_now, IsEmpty());
    }
    EXPECT_EQ(text(nm), c.nm);
    EXPECT_EQ(text(zr), c.zr);
    EXPECT_EQ(link(zr), c.zr_link);
    EXPECT_EQ(text(qo), c.qo);
    // The customer build clears the mark of a loaded number after a pull; the standard build
    // keeps it.
    EXPECT_EQ(has_flag(task, order_mark), standard_build || !c.pulled_mark);
    EXPECT_EQ(has_flag(task, order_pulled), c.pulled_mark);
    EXPECT_FALSE(has_flag(task, goto_prompt));
  }
}

TEST_F(OrderPull, AQuoteOfAnotherCustomerUsedAnywayFillsTheInvoiceButIsNotTiedToIt) {
  customer("C100");
  block()->doc_date = text::text_to_date("02/02/2026");  // before C200's Q2001 expires
  error::script_answer("Quote does not belong to customer", "Y");
  pull("Q2001/Q");
  EXPECT_THAT(shown(), ElementsAre("400 Quote does not belong to customer. Use anyway",
                                   StartsWith(lot_box), HasSubstr("Auxiliary record required")));
  EXPECT_EQ(text(zr), "");
  EXPECT_EQ(link(zr), 0);
  EXPECT_EQ(text(qo, 1), "40");
  EXPECT_EQ(text(qo, 2), "3");
  EXPECT_EQ(text(nm), "C100") << "the invoice's customer stays";
  // The quote's four-decimal price stands; the amount is worked out from it, never the price
  // again from the amount rounded to cents (3 at 12.9950 is 38.99, which would give 12.9967).
  EXPECT_EQ(text(up, 2), "129950");
  EXPECT_EQ(text(am, 2), "3899");
}

TEST_F(OrderPull, CompletedOrdersAndExpiredQuotesAreToldOfAndStillPulled) {
  change_order("SO1001", so::status, so::status_bit::closed);
  pull("SO1001");
  EXPECT_THAT(told(), ElementsAre("800 This sales order has been completed"));
  EXPECT_EQ(text(zr), "SO1001");
  // Q2001 expires on 02/28/2026: still good that day, expired the day after. Q2002 has no
  // expiry date.
  const struct {
    const char *quote, *date, *message;
  } cases[] = {{"Q2001", "02/28/2026", ""},
               {"Q2001", "03/01/2026", "800 This quote has expired"},
               {"Q2002", "12/31/2030", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.quote, " ", c.date));
    invoicing::clear();
    block()->doc_date = text::text_to_date(c.date);
    pull(c.quote);
    texts expected = c.message[0] ? texts{c.message} : texts{};
    const texts said = told();
    if (std::string_view(c.quote) == "Q2001") {  // its CORN-101 line asks for its lot
      ASSERT_EQ(said.size(), expected.size() + 2);
      EXPECT_THAT(said[expected.size()], StartsWith(lot_box));
      EXPECT_THAT(said.back(), HasSubstr("Auxiliary record required"));
      expected.insert(expected.end(), said.end() - 2, said.end());
    }
    EXPECT_EQ(said, expected);
    EXPECT_EQ(text(zr), c.quote) << "pulled all the same";
  }
}

TEST_F(OrderPull, DeliveredLinesStayAndAnInvoiceWithLinesTakesOnlyTheHeader) {
  {
    const unique_buf order(record::rcredl(db, order_at("Q2001")));
    field::fld_put(order.get(), so::qty_remaining, 1, "0");
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  }
  block()->doc_date = text::text_to_date("02/02/2026");  // before Q2001 expires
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

// What a pulled line takes besides the order's texts: the cost its quantity leaves stock at, the
// item's cost and inventory accounts, the sales account (the order's when it names one whole, else
// as item entry finds it) and the centre of its lot, which wins over every other.
TEST_F(OrderPull, APulledLineTakesItsCostAccountsAndCentreFromTheOrderItsItemAndLot) {
  const dma corn = best(file_kind::inventory, "CORN-101");
  const dma lot = best(file_kind::inventory_aux, "L2401");
  const dma order = order_at("SO1001");
  const auto ledger = [&](std::string_view number) { return best(file_kind::ledger, number); };
  struct change {
    dma address;
    int field, occurrence;
    int64_t value;
  };
  // Writes each change and gives back what was there before.
  const auto apply = [&](const std::vector<change>& changes) {
    std::vector<change> before;
    for (const change& each : changes) {
      const unique_buf record(record::rcredl(db, each.address));
      before.push_back({each.address, each.field, each.occurrence,
                        field::fld_num(record.get(), each.field, each.occurrence)});
      field::fld_put_num(record.get(), each.field, each.occurrence, each.value);
      EXPECT_NE(record::rcwrtd(db, record.get()), 0);
    }
    return before;
  };
  const struct {
    const char* what;
    std::vector<change> changes;
    const char *ac, *hc, *hi;
  } cases[] = {
      {"the item's pairs", {}, "4010.10", "5010.10", "1300"},
      {"the lot's centre wins", {{lot, 3, 1, ledger(".20")}}, "4010.20", "5010.20", "1300.20"},
      {"the price row's account", {{corn, 4, 1, ledger("4900")}}, "4900.10", "5010.10", "1300"},
      {"the order's whole line account",
       {{order, so::line_accounts, 1, ledger("4800")}, {order, so::line_accounts, 2, ledger(".5")}},
       "4800.5",
       "5010.10",
       "1300"},
      {"an order's account without a centre is found again",
       {{order, so::line_accounts, 1, ledger("4800")}},
       "4010.10",
       "5010.10",
       "1300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    invoicing::clear();
    const std::vector<change> before = apply(c.changes);
    pull("SO1001");
    apply(before);
    EXPECT_EQ(text(ac), c.ac);
    EXPECT_EQ(text(hc), c.hc);
    EXPECT_EQ(text(hi), c.hi);
    // Costing mode 3 of the demo: the item's average over its rows, 120 at 180.00 and 50 at
    // 185.00 as the demo's invoices left them.
    EXPECT_EQ(text(uc), "1814706");
    EXPECT_EQ(text(am), "735000");
    EXPECT_THAT(told(), IsEmpty());
  }
}

// A break of the price table is in hundredths of a unit: "2000" is 20, which the order's 30 reach,
// and "5000" is 50, which they do not. The last row of the line's code (A, the customer's) or of
// no code that is reached gives the line its sales account; row 1 (A, no break) is always reached.
TEST_F(OrderPull, ThePriceRowTheLinesQuantityReachesGivesItsAccount) {
  const dma corn = best(file_kind::inventory, "CORN-101");
  const struct {
    const char *break_text, *code, *ac;
  } cases[] = {{"2000", "A", "4900.10"}, {"3000", "A", "4900.10"}, {"3001", "A", "4010.10"},
               {"5000", "A", "4010.10"}, {"2000", "", "4900.10"},  {"2000", "B", "4010.10"},
               {"20x", "A", "4010.10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.break_text, " ", c.code));
    {
      const unique_buf item(record::rcredl(db, corn));
      field::fld_put(item.get(), sales::price_field::prices, 2, "2400000");
      field::fld_put(item.get(), sales::price_field::breaks, 2, c.break_text);
      field::fld_put(item.get(), sales::price_field::codes, 2, c.code);
      field::fld_put_num(item.get(), sales::price_field::row_account, 2,
                         best(file_kind::ledger, "4900"));
      ASSERT_NE(record::rcwrtd(db, item.get()), 0);
    }
    invoicing::clear();
    pull("SO1001");
    EXPECT_EQ(text(ac), c.ac);
    EXPECT_EQ(text(up), "2450000") << "the order's price stands";
    EXPECT_THAT(told(), IsEmpty());
  }
}

TEST_F(OrderPull, ALineWithoutAPriceIsPricedFromItsItemUnlessItHasALineCode) {
  const auto price_out = [&](std::string_view line_code) {
    const unique_buf order(record::rcredl(db, order_at("Q2002")));
    field::fld_put(order.get(), so::unit_price, 1, "");
    field::fld_put(order.get(), so::line_code, 1, line_code);
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  };
  price_out("");
  pull("Q2002");
  EXPECT_EQ(text(up), "620000") << "SOY-220's price";
  EXPECT_EQ(text(am), "155000") << "25 at 62.00";
  EXPECT_EQ(text(ds), "Soybean seed quote") << "the order's description stays";
  EXPECT_EQ(text(tx), "Y");
  invoicing::clear();
  price_out("1");
  pull("Q2002");
  EXPECT_EQ(text(up), "") << "a kit line is priced by its parts";
  EXPECT_EQ(text(am), "");
  EXPECT_THAT(told(), IsEmpty());
}

TEST_F(OrderPull, AForeignCurrencyInvoiceShowsTheOrdersPriceConvertedAndKeepsItInTheTwin) {
  settings("EXCHANGE RATE = 1250000\n");
  customer("C100");
  set_flag(task, multi_currency);
  pull("SO1001");
  clear_flag(task, multi_currency);
  EXPECT_EQ(text(up), "1960000") << "245.0000 at 1.25 home units to one";
  EXPECT_EQ(field::fld_text(0, prompt(up) + 1, 1), std::to_string(int64_t{2450000} * 1'000'000));
  EXPECT_EQ(text(am), "588000");
  EXPECT_EQ(text(uc), "1451765") << "181.4706 converted too";
  EXPECT_EQ(field::fld_text(0, prompt(uc) + 1, 1), "1814706000000");
  EXPECT_THAT(told(), IsEmpty());
}

// Each line's three references: the order line's number fields 12, 13 and 15 onto the screen's
// 46, 48 and 47 with the linked names; the standard build takes none of them.
TEST_F(OrderPull, ThePulledLinesReferencesComeWithTheirNames) {
  {
    const unique_buf order(record::rcredl(db, order_at("SO1001")));
    field::fld_put_num(order.get(), 12, 1, best(file_kind::name, "E100"));
    field::fld_put_num(order.get(), 13, 1, best(file_kind::name, "C200"));
    field::fld_put_num(order.get(), 15, 1, best(file_kind::name, "C300"));
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  }
  pull("SO1001");
  const struct {
    int screen_field;
    const char* name;
  } refs[] = {{46, "E100"}, {48, "C200"}, {47, "C300"}};
  for (const auto& r : refs) {
    SCOPED_TRACE(r.screen_field);
    EXPECT_EQ(field::fld_text(0, r.screen_field, 1), standard_build ? "" : r.name);
    EXPECT_EQ(field::fld_num(0, r.screen_field, 1),
              standard_build ? 0 : best(file_kind::name, r.name));
  }
  EXPECT_THAT(told(), IsEmpty());
}

// A line whose item needs a serial and whose order names none asks for it as item entry does; a
// line still without one is marked, so the invoice cannot be filed so.
TEST_F(OrderPull, ASerialLineWithoutItsSerialAsksForOne) {
  const dma sprayer = best(file_kind::inventory, "SPRAY-300");
  {
    const unique_buf item(record::rcredl(db, sprayer));
    field::fld_put_num(item.get(), -2, 2, 0x400);
    ASSERT_NE(record::rcwrtd(db, item.get()), 0);
    const unique_buf order(record::rcredl(db, order_at("Q2002")));
    field::fld_put_num(order.get(), so::item_links, 1, sprayer);
    field::fld_put(order.get(), so::qty_remaining, 1, "1");
    field::fld_put(order.get(), so::unit_price, 1, "42000000");
    ASSERT_NE(record::rcwrtd(db, order.get()), 0);
  }
  dbselect::clear_picks();
  dbselect::script_pick({dbselect::pick_kind::mark, 1, "", "1"});
  dbselect::script_pick({dbselect::pick_kind::done});
  pull("Q2002");
  dbselect::take_pick_lists();
  const dma serial = field::fld_num(0, prompt(in) + 1, 1);
  EXPECT_NE(serial, 0) << "a serial of SPRAY-300 was chosen";
  EXPECT_THAT(text(in), StartsWith("SPRAY-300.SN8841"));
  EXPECT_EQ(block()->item_error_line, 0);
  EXPECT_THAT(told(), Not(Contains(HasSubstr("Auxiliary record required"))));

  invoicing::clear();
  dbselect::clear_picks();
  dbselect::script_pick({dbselect::pick_kind::none});
  pull("Q2002");
  dbselect::take_pick_lists();
  dbselect::clear_picks();
  EXPECT_EQ(field::fld_num(0, prompt(in) + 1, 1), 0);
  EXPECT_THAT(told(), Contains(join(standard_build ? "44" : "4", " Auxiliary record required")));
  EXPECT_EQ(block()->item_error_line, 1);
  EXPECT_EQ(block()->item_error_prompt, prompt(zr));
}

// CORN-101 of the demo must name its lot: SO1001's line names L2401, so nothing is asked and the
// line keeps its lot.
TEST_F(OrderPull, ALotLineThatNamesItsLotIsNotAskedAgain) {
  dbselect::clear_picks();
  pull("so1001");
  EXPECT_EQ(dbselect::take_pick_lists().size(), 0u) << "no pick list opened";
  EXPECT_EQ(text(in), "CORN-101.L2401");
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), best(file_kind::inventory_aux, "L2401"));
  EXPECT_THAT(shown(), Not(Contains(HasSubstr("Select 30 Items"))));
  EXPECT_THAT(told(), Not(Contains(HasSubstr("Auxiliary record required"))));
  EXPECT_EQ(block()->item_error_line, 0);
}

// With the customer already on the invoice the order still sets its tax: the customer's rate at
// the order's ship-to, and the defaults' tax account when the rates name no authority.
TEST_F(OrderPull, TheOrdersHeaderSetsTheTaxOfTheCustomerAtItsShipTo) {
  customer("C100");
  block()->tax_rate = 0;
  put_slot(*block(), xr, "");
  put_slot(*block(), tc, "6010");
  block()->tax_account_source = 1;
  pull("SO1001");
  EXPECT_EQ(block()->tax_rate, 65000);
  EXPECT_EQ(text(xr), "65000");
  EXPECT_EQ(text(tc), "2200");
  EXPECT_EQ(block()->tax_account_source, 0);
  EXPECT_THAT(told(), IsEmpty());
}

// The demo's cases of the pull: the number 5004 of an order and of a quote, the completed SO1002
// and the monthly SO1003, whose line is delivered and has no ordered quantity.
TEST_F(OrderPull, TheDemosOrdersShowEachCaseOfThePull) {
  const struct {
    const char* typed;
    const char* zr;
    bool quote;
    const char *qo, *ds, *od, *message;
    texts line;  // UP, AM, UC, AC, HC, HI
  } cases[] = {
      {"5004",
       "5004",
       false,
       "2",
       "Starter Fertilizer 10-20-20",
       "02032026",
       "",
       {"450000", "9000", "300000", "4010.20", "5010.20", "1300"}},
      {"5004/O",
       "5004",
       false,
       "2",
       "Starter Fertilizer 10-20-20",
       "02032026",
       "",
       {"450000", "9000", "300000", "4010.20", "5010.20", "1300"}},
      {"5004/Q",
       "5004",
       true,
       "4",
       "Fertilizer quote",
       "02032026",
       "",
       {"440000", "17600", "300000", "4010.20", "5010.20", "1300"}},
      // Its line is delivered: the header alone comes.
      {"SO1002",
       "SO1002",
       false,
       "",
       "",
       "01252026",
       "800 This sales order has been completed",
       {"", "", "", "", "", ""}},
      // Each cycle delivers the line again; a recurring order leaves the invoice's order date.
      // C200's account mask is not laid over the order's accounts.
      {"SO1003",
       "SO1003",
       false,
       "0",
       "Monthly inoculant",
       nullptr,
       "",
       {"120000", "", "80000", "4010.10", "5010.10", "1300"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    invoicing::clear();
    const std::string od_before = text(od);
    pull(c.typed);
    EXPECT_EQ(told(), c.message[0] ? texts{c.message} : texts{});
    EXPECT_EQ(text(zr), c.zr);
    const unique_buf pulled(record::rcred(db, link(zr)));
    ASSERT_TRUE(pulled);
    const int64_t status = field::fld_num(pulled.get(), so::status, so::header_width);
    EXPECT_EQ((status & so::status_bit::quote) != 0, c.quote);
    EXPECT_EQ(text(qo), c.qo);
    EXPECT_EQ(text(ds), c.ds);
    EXPECT_EQ(text(od), c.od ? c.od : od_before);
    EXPECT_EQ(text(qo, 2), "");
    EXPECT_EQ((texts{text(up), text(am), text(uc), text(ac), text(hc), text(hi)}), c.line);
  }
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
