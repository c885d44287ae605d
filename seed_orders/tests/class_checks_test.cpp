// The item class checks of a line: authorised buyers, the customer's allocation and the season's
// volume of a class; an allocation drawn on by another station's order.
#include <atomic>
#include <cstdlib>
#include <thread>

#include "common/customer_record.h"
#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/journal/transactions.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

constexpr char not_authorised[] = " is NOT AUTHORIZED to purchase this product";
constexpr char over_allocation[] = "1000044 Quantity ordered will exceed allocation";

struct SeedClassChecks : seed_test {
  void SetUp() override {
    start();
    shown();
    hybrid = find(file_kind::inventory, "CN-8120");
    soybean = find(file_kind::inventory, "SB-2950");
    c100 = find(file_kind::name, "C100");
    c200 = find(file_kind::name, "C200");
    e100 = find(file_kind::name, "E100");
    const unique_buf stored(record::rcred(db, order("7000")));
    l601 = field::fld_num(stored.get(), seed_order::lot, 1);
  }
  void set_classes(dma item, const char* classes) {
    change(item, [&](buf_block* r) { field::fld_put(r, seed_item::item_class, 1, classes); });
  }
  void line(int k, dma item, const char* quantity, const char* unit, dma lot = 0) {
    put_slot_link(wb(), in, item, k);
    put_slot_link(wb(), in, lot, k, 1);
    put_slot(wb(), qo, quantity, k);
    put_slot(wb(), um, unit, k);
  }
  void check(dma item, int k = 1) {
    task.cur_line = static_cast<uint16_t>(k);
    const unique_buf record(record::rcred(db, item));
    class_checks(task, db, record.get(), item, slot_link(wb(), in, k, 1));
  }
  dma hybrid = 0, soybean = 0, c100 = 0, c200 = 0, e100 = 0, l601 = 0;
};

TEST_F(SeedClassChecks, TheFirstPartyThatCanBeReadIsTheBuyer) {
  set_classes(hybrid, "ATH");
  const struct {
    dma end_user, ship_to, customer;
    const char* label;  // null: authorised
  } cases[] = {
      {0, 0, c100, nullptr},     // C100 may buy it
      {0, 0, c200, "Customer"},  // C200 is listed without the mark
      {0, c200, c100, "Ship To"},
      {e100, 0, c100, "End User"},  // an end user without a customer record
      {0, 0, 0, "Customer"},        // no party at all
      {0, c100, c200, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label ? c.label : "authorised");
    put_slot_link(wb(), eu, c.end_user, 1);
    put_slot_link(wb(), st, c.ship_to);
    put_slot_link(wb(), na, c.customer);
    line(1, hybrid, "1", "80M");
    check(hybrid);
    if (c.label) {
      EXPECT_THAT(shown(), ElementsAre(join("4 ", c.label, not_authorised)));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
}

TEST_F(SeedClassChecks, TheAllocationCountsTheStoredOrdersAndTheScreen) {
  set_classes(hybrid, "ALC");
  // C100's 50 units of 80M; its stored order 7000 holds 4, the voided 6999 none.
  put_slot_link(wb(), na, c100);
  const struct {
    const char* first;
    const char* second;
    bool over;
  } cases[] = {{"40", "", false},
               {"46", "", false},
               {"47", "", true},
               {"20", "27", true},
               {"20", "26", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "+" + c.second);
    line(1, hybrid, c.first, "80M");
    if (*c.second) {
      line(2, hybrid, c.second, "80M");
    } else {
      line(2, 0, "", "");
    }
    check(hybrid);
    if (c.over) {
      EXPECT_THAT(shown(), ElementsAre(over_allocation));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
  // A customer without an allocation of the item: nothing.
  put_slot_link(wb(), na, c200);
  line(1, hybrid, "400", "80M");
  check(hybrid);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedClassChecks, TheScreensLinesCountInTheAllocationsUnit) {
  set_classes(soybean, "ALC");
  // C300, without orders, may order 10 of 80M of the soybean.
  const dma c300 = find(file_kind::name, "C300");
  const unique_buf name(record::rcred(db, c300));
  change(field::fld_num(name.get(), 1, 1), [&](buf_block* r) {
    const int at = field::fld_count_num(r, customer::special_prices) + 1;
    field::fld_put_num(r, customer::special_prices, at, soybean);
    field::fld_put(r, seed_customer::allocation_quantity, at, "10");
    field::fld_put(r, seed_customer::allocation_unit, at, "80M");
  });
  put_slot_link(wb(), na, c300);
  // A unit of L601 is 50 lb at 2,800 seeds a pound: 5 units are 8.75 of 80M, 6 are 10.5.
  for (const auto& [quantity, over] : {std::pair{"5", false}, std::pair{"6", true}}) {
    SCOPED_TRACE(quantity);
    line(1, soybean, quantity, "U", l601);
    check(soybean);
    if (over) {
      EXPECT_THAT(shown(), ElementsAre(over_allocation));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
}

TEST_F(SeedClassChecks, AStoredOrderOnTheScreenIsNotCountedTwice) {
  set_classes(hybrid, "ALC");
  show_order("7000", true);
  shown();
  // Its stored 4 on line 2 is taken out: 50 on the screen is 50 in all, 51 is over.
  for (const auto& [quantity, over] : {std::pair{"50", false}, std::pair{"51", true}}) {
    SCOPED_TRACE(quantity);
    put_slot(wb(), qo, quantity, 2);
    check(hybrid, 2);
    if (over) {
      EXPECT_THAT(shown(), ElementsAre(over_allocation));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
}

TEST_F(SeedClassChecks, AQuotationOnTheScreenIsNotTakenOutOfTheAllocation) {
  set_classes(hybrid, "ALC");
  const std::string quotation(1, seed_order::letter::quotation);
  change(order("7000"), [&](buf_block* r) { field::fld_put(r, seed_order::status, 1, quotation); });
  show_order("7000", true);
  shown();
  // Its 4 is not in "used": 50 on the screen is 50 in all, 51 is over.
  for (const auto& [quantity, over] : {std::pair{"50", false}, std::pair{"51", true}}) {
    SCOPED_TRACE(quantity);
    put_slot(wb(), qo, quantity, 2);
    check(hybrid, 2);
    if (over) {
      EXPECT_THAT(shown(), ElementsAre(over_allocation));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
}

TEST_F(SeedClassChecks, TheSeasonVolume) {
  const auto notice = [](const char* total) {
    return join("0 Including this order, customer has purchased\r", total,
                " units of this product class this season");
  };
  set_classes(hybrid, "VOLCORN80M");
  put_slot_link(wb(), na, c100);
  put_slot(wb(), od, "03/10/2026");
  line(1, hybrid, "10", "80M");
  check(hybrid);
  // This order's 10 and 7000's 4; the voided 6999 adds nothing.
  EXPECT_THAT(shown(), ElementsAre(notice("14")));

  // 6999 un-voided counts, unless it is dated before the season's first day.
  change(order("6999"), [](buf_block* r) { field::fld_put(r, seed_order::status, 1, ""); });
  check(hybrid);
  EXPECT_THAT(shown(), ElementsAre(notice("16")));
  settings("SEASON START = 03/01\n");
  check(hybrid);
  EXPECT_THAT(shown(), ElementsAre(notice("14")));
  settings("");

  // The order on the screen counts from the screen, not from its stored copy.
  show_order("7000", true);
  shown();
  put_slot(wb(), qo, "10", 2);
  check(hybrid, 2);
  EXPECT_THAT(shown(), ElementsAre(notice("12")));  // 10 here and the un-voided 6999's 2
}

TEST_F(SeedClassChecks, PostedSalesOfTheSeasonCount) {
  set_classes(hybrid, "VOLCORN80M");
  const dma c300 = find(file_kind::name, "C300");  // a customer without orders
  put_slot_link(wb(), na, c300);
  put_slot(wb(), od, "03/10/2026");
  line(1, hybrid, "1", "80M");
  namespace tf = journal::transaction_field;
  const auto post = [&](dma customer, int64_t kind, const char* date, const char* quantity) {
    const int invoices = gbl().file_tables[db].of(file_kind::sales_invoice).file_number;
    unique_buf invoice(record::rcalc(db, invoices));
    field::fld_put(invoice.get(), 1, 1, "S1");
    field::fld_put_num(invoice.get(), seed_invoice_line::item, 1, hybrid);
    field::fld_put(invoice.get(), seed_invoice_line::quantity, 1, quantity);
    field::fld_put(invoice.get(), seed_invoice_line::unit, 1, "80M");
    field::fld_put_num(invoice.get(), seed_invoice_line::item, 2, soybean);  // not of the class
    field::fld_put(invoice.get(), seed_invoice_line::quantity, 2, "100");
    const dma document = record::rcwrt(db, invoice.get());
    ASSERT_NE(document, 0);
    const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
    unique_buf transaction(record::rcalc(db, transactions));
    field::fld_put_num(transaction.get(), tf::source_kind, tf::header_width, kind);
    field::fld_put_num(transaction.get(), tf::date, tf::header_width, text::text_to_date(date));
    field::fld_put_num(transaction.get(), tf::name_link, 1, customer);
    field::fld_put_num(transaction.get(), tf::document_link, 1, document);
    ASSERT_NE(record::rcwrt(db, transaction.get()), 0);
  };
  post(c300, 4, "02/01/2026", "5");   // counts
  post(c300, 4, "08/15/2025", "7");   // before the season's first day, 09/01/2025
  post(c300, 2, "02/01/2026", "11");  // a receipt
  post(c200, 4, "02/01/2026", "13");  // another customer's
  check(hybrid);
  EXPECT_THAT(shown(), ElementsAre(join("0 Including this order, customer has purchased\r", "6",
                                        " units of this product class this season")));
}

TEST_F(SeedClassChecks, TheFirstVolumeClassOfTheTableWins) {
  // 10 units of 50 lb at 2,800 seeds a pound: 17.5 of 80M, 10 of 140M.
  const struct {
    const char* classes;
    const char* total;
  } cases[] = {{"VOLSOY140M,VOLCORN80M", "17.5"},
               {"VOLCORN80M VOLSOY140M", "17.5"},
               {"VOLSOY140M", "10"},
               {"VOL", nullptr},
               {"VOLCORN80", nullptr},
               {"XVOLCORN80M", nullptr}};
  put_slot_link(wb(), na, find(file_kind::name, "C300"));  // a customer without orders
  put_slot(wb(), od, "03/10/2026");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classes);
    set_classes(soybean, c.classes);
    line(1, soybean, "10", "U", l601);
    check(soybean);
    if (c.total) {
      EXPECT_THAT(shown(), ElementsAre(join("0 Including this order, customer has purchased\r",
                                            c.total, " units of this product class this season")));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
}

}  // namespace

namespace {

using namespace seed_orders;

// Station B, a process of its own, files an order of 30 CN-8120 for C100 through the screen.
constexpr char station_b_script[] = R"(expect 0x2c00 "{{c=blue,a=0,s=16}}Miller Family Farms"
expect 0x2000000 "Customer requires ORGANIC seed when available"
click NA
type "C100"
key Enter
click QO 1
type "30"
key Enter
click IN 1
type "CN-8120"
key Enter
key F2
key Esc
)";

struct SeedAllocationStations : SeedClassChecks {
  ~SeedAllocationStations() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_SEED_EDITION");
  }
  program_result station_b_files() {
    const std::string script = path_of("station_b.script");
    write_whole_file(script, station_b_script);
    setenv("OMBRIX_USER", "ANN", 1);  // the user of the test's settings
    setenv("OMBRIX_SEED_EDITION", "1", 1);
    return run_program(
        {"ombrix", "--company", company, "--screen", "ZR", "--script", script, "--timeout", "60"});
  }
};

TEST_F(SeedAllocationStations, AnotherStationsOrderCountsOnceItIsStored) {
  set_classes(hybrid, "ALC");
  put_slot_link(wb(), na, c100);
  line(1, hybrid, "30", "80M");
  // The 4 of order 7000 and these 30 are within C100's 50.
  check(hybrid);
  EXPECT_THAT(shown(), IsEmpty());

  // While B types and files, A's line is checked again and again: the notice comes only with B's
  // order stored.
  std::atomic<bool> b_ended{false};
  program_result b;
  std::thread station_b([&] {
    b = station_b_files();
    b_ended = true;
  });
  int checks = 0;
  while (!b_ended) {
    check(hybrid);
    ++checks;
    const texts told = shown();
    if (!told.empty()) {
      EXPECT_THAT(told, ElementsAre(over_allocation));
      EXPECT_NE(order("7002"), 0) << "the notice came before B's order was stored";
    }
  }
  station_b.join();
  ASSERT_EQ(b.status, 0) << b.output;
  EXPECT_GT(checks, 0);
  EXPECT_NE(order("7002"), 0);
  // B's 30 stored: 64 in all.
  check(hybrid);
  EXPECT_THAT(shown(), ElementsAre(over_allocation));
}

}  // namespace
