// Filling and recalculating invoice lines on the "ZB" screen: the prices of an item's table with
// the customer's special rows and discounts, the amounts, the totals and the credit test, the kit
// price and the rule against selling more than is on hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "invoicing/line_flags.h"
#include "invoicing/lines.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/price_fields.h"

namespace {

using namespace invoicing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs fill_line_from_item, recalc_line and check_credit_limit against real records in the test
// database. A test writes an item and perhaps a customer, puts the typed values into the invoice's
// slots, calls one of the three and compares slot texts and messages. Prices are whole numbers in
// ten-thousandths, amounts in hundredths: 125000 is 12.5000 and 6250 is 62.50. The block and the
// task keep their state between calls within a test, so loops set again what an earlier case
// changed. The date here decides which sale windows and special rows are in force.
constexpr const char* document_date = "03/15/2026";

struct line_test : invoice_test {
  void SetUp() override {
    start();
    put_slot(*block(), dt, document_date);
    task.cur_line = 1;
    task.cur_prompt = prompt(in);
    shown();
  }

  int file(file_kind kind) const { return gbl().file_tables[db].of(kind).file_number; }

  // Item T of the pricing table: rows A 0 12.5000; A 10 11.0000; B 0 11.8000; B 5 10.5000.
  dma item_t(const std::function<void(buf_block*)>& edit = nullptr) {
    unique_buf item(record::rcalc(db, file(file_kind::inventory)));
    field::fld_put(item.get(), 1, 1, "T");
    field::fld_put(item.get(), 2, 1, "Test item T");
    field::fld_put(item.get(), sales::price_field::category, 1, "SEED");
    const char* codes[] = {"A", "A", "B", "B"};
    // Breaks are in hundredths of a unit and prices in ten-thousandths: "1000" is a break at 10
    // and "110000" a price of 11.0000.
    const char* breaks[] = {"0", "1000", "0", "500"};
    const char* prices[] = {"125000", "110000", "118000", "105000"};
    for (int row = 1; row <= 4; ++row) {
      field::fld_put(item.get(), sales::price_field::codes, row, codes[row - 1]);
      field::fld_put(item.get(), sales::price_field::breaks, row, breaks[row - 1]);
      field::fld_put(item.get(), sales::price_field::prices, row, prices[row - 1]);
    }
    // The edit runs after the standard values and before the write, so it can overwrite any of
    // them and its changes reach the stored record.
    if (edit) edit(item.get());
    return record::rcwrt(db, item.get());
  }

  // A customer whose name record the invoice's "NM" links, with special rows made by `edit`.
  void customer(const std::function<void(buf_block*)>& edit) {
    unique_buf customer(record::rcalc(db, file(file_kind::customer)));
    edit(customer.get());
    // The customer is written first, because the name record stores the address that this write
    // returns.
    const dma customer_at = record::rcwrt(db, customer.get());
    unique_buf name(record::rcalc(db, file(file_kind::name)));
    field::fld_put(name.get(), 1, 1, "CT1");
    field::fld_put_num(name.get(), 1, 1, customer_at);
    put_slot_link(*block(), nm, record::rcwrt(db, name.get()));
  }

  // Ordered and shipped start out equal, so a later difference comes from the filling. UP and AM
  // are not cleared: a price put there beforehand is still present when the line is filled.
  void fill(dma item, std::string_view ordered, std::string_view code = "A", int line = 1) {
    task.cur_line = static_cast<uint16_t>(line);
    put_slot_link(*block(), in, item, line);
    put_slot(*block(), in, "T", line);
    put_slot(*block(), qo, ordered, line);
    put_slot(*block(), qs, ordered, line);
    put_slot(*block(), pc, code, line);
    fill_line_from_item(task, db, nullptr);
  }

  // The line recalculated on its own, from its unit price and shipped quantity.
  std::string recalculated_amount(int line = 1) {
    // With the amount blank, the result has to come from the unit price and the quantity. A filled
    // amount can work the other way round and set the price, as TypedAmountGivesTheUnitPrice
    // shows.
    put_slot(*block(), am, "", line);
    task.cur_line = static_cast<uint16_t>(line);
    task.cur_prompt = prompt(qs);
    recalc_line(task, db);
    return text(am, line);
  }
};

struct pricing_case {
  const char* name;
  const char* code;
  const char* ordered;
  int64_t customer_discount;
  const char* unit_price;
  const char* amount;
};

// Twelve of code A reach the break of 10: 12 x 11.0000 = 132.00. Code C matches no row and is
// expected at 10.5000, which is both the last and the lowest price of the table.
TEST_F(line_test, PricingTable) {
  const dma plain = item_t();
  const pricing_case cases[] = {
      {"code A, 12: the break of 10", "A", "12", 0, "110000", "13200"},
      {"code A, 5: under the break", "A", "5", 0, "125000", "6250"},
      {"code C has no row", "C", "12", 0, "105000", "12600"},
      {"code B, 3", "B", "3", 0, "118000", "3540"},
  };
  for (const pricing_case& each : cases) {
    block()->customer_discount = each.customer_discount;
    fill(plain, each.ordered, each.code);
    EXPECT_EQ(text(up), each.unit_price) << each.name;
    EXPECT_EQ(text(am), each.amount) << each.name;
    // Filling and recalculating must agree on the amount, or it would change when the user merely
    // passes over the line.
    EXPECT_EQ(recalculated_amount(), each.amount) << each.name;
  }
}

// The rest of the table: the item's own adjustments, through both callers.
TEST_F(line_test, PricingTableOfAdjustments) {
  using edit = std::function<void(buf_block*)>;
  // The window encloses the document date, so 10.0000 replaces the table's 12.5000.
  const edit on_sale = [](buf_block* item) {
    field::fld_put(item, sales::price_field::sale_from, 1, "03/01/2026");
    field::fld_put(item, sales::price_field::sale_to, 1, "03/31/2026");
    field::fld_put(item, sales::price_field::sale_price, 1, "100000");
  };
  // The price is the cost divided by one less the factor, which is in hundredths of a percent.
  // Cost 7.5000 at 2500 gives 7.5 / 0.75 = 10.0000, and at 3000 it gives 7.5 / 0.70 = 10.7143. At
  // 10000 the divisor would be zero, so the table price stands. The factor is captured by value
  // because the edit runs after this function has returned.
  const auto cost_based = [](const char* factor) {
    return edit([factor](buf_block* item) {
      field::fld_put_num(item, sales::price_field::cost_b, 8, sales::cost_based_mark);
      field::fld_put_num(item, sales::price_field::cost, 8, 75000);
      field::fld_put(item, sales::price_field::factor, 1, factor);
    });
  };
  const edit no_discounts = [](buf_block* item) {
    field::fld_put_num(item, sales::price_field::price_flags, 4, sales::price_bit::no_discounts);
  };
  // 9.9990 less 5 % is 9.49905, which rounds up to 9.4991; the amount is then rounded from that
  // price to 9.50.
  const edit odd_price = [](buf_block* item) {
    field::fld_put(item, sales::price_field::prices, 1, "99990");
  };
  // The cases with a customer discount of 50000, which is 5 %, show where it counts: it leaves the
  // flagged item at 12.5000 and the cost-based one at 10.0000, but lowers the odd price.
  struct adjustment_case {
    const char* name;
    edit change;
    const char* ordered;
    int64_t customer_discount;
    const char *unit_price, *amount;
  } const cases[] = {
      {"sale in its window", on_sale, "5", 0, "100000", "5000"},
      {"no discounts", no_discounts, "5", 50000, "125000", "6250"},
      {"cost-based at 2500, the customer's discount too", cost_based("2500"), "5", 50000, "100000",
       "5000"},
      {"cost-based at 3000", cost_based("3000"), "5", 0, "107143", "5357"},
      {"cost-based at 10000 keeps the price", cost_based("10000"), "5", 0, "125000", "6250"},
      {"9.9990 less 5 %", odd_price, "1", 50000, "94991", "950"},
  };
  for (const adjustment_case& each : cases) {
    block()->customer_discount = each.customer_discount;
    fill(item_t(each.change), each.ordered);
    EXPECT_EQ(text(up), each.unit_price) << each.name;
    EXPECT_EQ(text(am), each.amount) << each.name;
    EXPECT_EQ(recalculated_amount(), each.amount) << each.name;
  }
}

// The customer's own price of 9.9000 wins over the 11.0000 that twelve pieces would get from the
// table. The customer discount still comes off it: 9.9000 less 5 % is 9.4050, and twelve make
// 112.86.
TEST_F(line_test, SpecialPriceAndCustomerDiscount) {
  const dma plain = item_t();
  customer([&](buf_block* record) {
    field::fld_put(record, sales::special_field::kind, 1, "I");
    field::fld_put_num(record, sales::special_field::item, 1, plain);
    field::fld_put(record, sales::special_field::price, 1, "99000");
  });
  fill(plain, "12");
  EXPECT_EQ(text(up), "99000");
  EXPECT_EQ(text(am), "11880");
  EXPECT_EQ(std::string(block()->special_price), "99000");
  block()->customer_discount = 50000;
  fill(plain, "12");
  EXPECT_EQ(text(up), "94050");
  EXPECT_EQ(text(am), "11286");
}

TEST_F(line_test, SpecialDiscountThenCustomerDiscount) {
  const dma plain = item_t();
  customer([&](buf_block* record) {
    field::fld_put(record, sales::special_field::kind, 1, "C");
    field::fld_put(record, sales::special_field::code, 1, "SEED");
    // This row ended before the document date, so its 10 % is passed over and the search goes on
    // to the second row, which has no last date. Its 5 % gives 11.8750, and five make 59.375,
    // rounded to 59.38.
    field::fld_put(record, sales::special_field::last_date, 1, "12/31/2025");
    field::fld_put(record, sales::special_field::discount, 1, "100000");
    field::fld_put(record, sales::special_field::kind, 2, "C");
    field::fld_put(record, sales::special_field::code, 2, "SEED");
    field::fld_put(record, sales::special_field::discount, 2, "50000");
  });
  fill(plain, "5");
  EXPECT_EQ(text(up), "118750");
  EXPECT_EQ(text(am), "5938");
  EXPECT_EQ(block()->special_discount, 50000);
}

TEST_F(line_test, CostBasedPriceAndTheUnitCost) {
  const dma based = item_t([](buf_block* item) {
    field::fld_put_num(item, sales::price_field::cost_b, 8, sales::cost_based_mark);
    field::fld_put_num(item, sales::price_field::cost, 8, 75000);
    field::fld_put(item, sales::price_field::factor, 1, "3000");
  });
  fill(based, "5");
  EXPECT_EQ(text(up), "107143");
  EXPECT_EQ(text(am), "5357");
}

TEST_F(line_test, TwoDecimalUnitPrices) {
  // The slot now holds hundredths, so 12.5000 appears as 1250. The amount keeps its own scale and
  // stays 62.50.
  block()->up_decimals = 2;
  const dma plain = item_t();
  fill(plain, "5");
  EXPECT_EQ(text(up), "1250");
  EXPECT_EQ(text(am), "6250");
}

TEST_F(line_test, TypedAmountGivesTheUnitPrice) {
  struct typed_case {
    const char *amount, *shipped, *unit_price;
  } const cases[] = {{"3000", "4", "75000"}, {"1000", "3", "33333"}};
  // The amount wins over the unit price of "1" already in the slot: 30.00 / 4 = 7.5000, and 10.00
  // / 3 is rounded to 3.3333.
  for (const typed_case& each : cases) {
    put_slot(*block(), am, each.amount);
    put_slot(*block(), qs, each.shipped);
    put_slot(*block(), up, "1");
    recalc_line(task, db);
    EXPECT_EQ(text(up), each.unit_price) << each.amount;
    EXPECT_EQ(text(tx), "Y");
  }
}

TEST_F(line_test, TotalsWalkPastCommentLines) {
  block()->tax_rate = 65000;
  put_slot(*block(), am, "2500", 1);
  put_slot(*block(), tx, "Y", 1);
  put_slot(*block(), ds, "Delivered Tuesday", 2);  // a comment line
  put_slot(*block(), am, "1000", 3);
  put_slot(*block(), tx, "N", 3);
  put_slot(*block(), uc, "180000", 1);
  put_slot(*block(), qs, "2", 1);
  put_slot(*block(), uc, "61000", 3);
  check_credit_limit(db, 0);
  EXPECT_EQ(text(ta), "163");
  EXPECT_EQ(text(gt), "3663");
  EXPECT_EQ(text(zw), "3663");
  EXPECT_EQ(text(ct), "4210");

  // Cash terms move the whole total from ZW to CA and leave ZW blank.
  block()->document.terms_block.flags = 0x1;  // cash terms
  check_credit_limit(db, 0);
  EXPECT_EQ(text(ca), "3663");
  EXPECT_EQ(text(zw), "");

  block()->document.terms_block.flags = 0;
  put_slot(*block(), ca, "");
  // A return mirrors a sale: -1.625 rounds away from zero to -1.63, so returning the goods gives
  // back exactly the tax that was charged.
  put_slot(*block(), am, "-2500", 1);
  put_slot(*block(), am, "", 3);
  put_slot(*block(), ds, "", 2);
  check_credit_limit(db, 0);
  EXPECT_EQ(text(ta), "-163");
}

// Taxable lines on an invoice without a tax rate: the standard build takes the default rate
// (6.5 %) and shows it in XR; the customer build taxes nothing and leaves XR. Without a taxable
// amount neither build changes the rate.
TEST_F(line_test, ATaxableInvoiceWithoutARateTakesTheDefaultRateOnTheStandardBuild) {
  const struct {
    const char* taxable;
    const char* rate;
    const char* tax;
  } cases[] = {
      {"Y", standard_build ? "65000" : "0", standard_build ? "650" : "0"},
      {"N", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taxable);
    // On the standard build the check writes the default rate into the block and XR, so both go
    // back to zero before each case; otherwise the second would start with the first one's rate.
    block()->tax_rate = 0;
    put_slot(*block(), xr, "0", 0);
    put_slot(*block(), am, "10000", 1);
    put_slot(*block(), tx, c.taxable, 1);
    check_credit_limit(db, 0);
    EXPECT_EQ(text(xr), c.rate);
    EXPECT_EQ(text(ta), c.tax);
    EXPECT_EQ(block()->tax_rate, std::stoi(c.rate));
  }
}

TEST_F(line_test, CreditLimitWarnsOnce) {
  // Limit and balance are in hundredths. 4,800.00 owed plus 200.00 meets the limit of 5,000.00
  // exactly and is allowed; one hundredth more gives the warning, and the repeated check adds no
  // second one.
  block()->credit_limit = 500000;
  block()->customer_balance = 480000;
  block()->document.dirty_flag = 1;
  put_slot(*block(), am, "20000");
  put_slot(*block(), tx, "N");
  check_credit_limit(db, 0);
  EXPECT_THAT(shown(), IsEmpty());
  put_slot(*block(), am, "20001");
  check_credit_limit(db, 0);
  check_credit_limit(db, 0);
  EXPECT_THAT(shown(), ElementsAre("10 Customer exceeds credit limit. Redo as CASH sale"));

  // Cleared so that the silence below comes from the zero limit and not from the warning already
  // given.
  block()->over_limit = 0;
  block()->credit_limit = 0;  // no limit: never tested
  put_slot(*block(), am, "99999999");
  check_credit_limit(db, 0);
  EXPECT_THAT(shown(), IsEmpty());
}

// A changed stored invoice does not count its own receivable twice against the limit.
TEST_F(line_test, ALoadedInvoiceTakesItsOwnReceivableOffTheBalance) {
  show_invoice("1001");
  ASSERT_NE(block()->document.tx_record, nullptr);
  block()->document.change_mode = 1;
  block()->credit_limit = 500000;
  block()->over_limit = 0;
  block()->document.terms_block.flags = 0;
  put_slot(*block(), am, "392985");  // the invoice's total, which its receivable entry carries
  put_slot(*block(), am, "", 2);
  put_slot(*block(), ta, "");
  put_slot(*block(), tx, "N");
  // The customer's balance holds this invoice's receivable and 1,000.00 more.
  block()->customer_balance = 392985 + 100000;
  // The receivable comes off before the total goes on: 4,929.85 - 3,929.85 + 3,929.85 stays under
  // 5,000.00. Counted twice it would be 8,859.70. The second check sets the limit one hundredth
  // below 4,929.85 and must warn.
  check_credit_limit(db, 1);
  EXPECT_EQ(text(zw), "392985");
  EXPECT_THAT(shown(), IsEmpty());
  block()->credit_limit = 392985 + 100000 - 1;
  check_credit_limit(db, 1);
  EXPECT_THAT(shown(), ElementsAre("10 Customer exceeds credit limit. Redo as CASH sale"));
}

// The kit's unit price is the sum of its components' prices times their quantities, divided by the
// kits ordered: (2 x 1.2345 + 1 x 1.0001) / 2 = 1.73455. That rounds to 1.7346 with four decimals
// and to 1.73 with two.
TEST_F(line_test, KitPricedByItsComponents) {
  for (const uint16_t decimals : {4, 2}) {
    block()->up_decimals = decimals;
    put_slot(*block(), kt, "1", 1);
    put_slot(*block(), qo, "2", 1);
    put_slot(*block(), qs, "2", 1);
    put_slot(*block(), up, "", 1);
    put_slot(*block(), am, "", 1);
    put_slot(*block(), kt, "4", 2);
    put_slot(*block(), kp, "12345", 2);
    put_slot(*block(), qo, "2", 2);
    put_slot(*block(), kt, "4", 3);
    put_slot(*block(), kp, "10001", 3);
    put_slot(*block(), qo, "1", 3);
    task.cur_line = 1;
    task.cur_prompt = prompt(in);
    recalc_line(task, db);
    EXPECT_EQ(text(up, 1), decimals == 4 ? "17346" : "173");

    // The same price when line filling prices the last component.
    put_slot(*block(), up, "", 1);
    const dma part = item_t([](buf_block* item) {
      field::fld_put(item, sales::price_field::prices, 1, "10001");
      field::fld_put(item, sales::price_field::codes, 1, "");
    });
    put_slot_link(*block(), in, part, 3);
    task.cur_line = 3;
    fill_line_from_item(task, db, nullptr);
    EXPECT_EQ(text(kp, 3), "10001");
    EXPECT_EQ(text(up, 1), decimals == 4 ? "17346" : "173") << decimals;
    // A component's price belongs in KP; its own unit price stays blank, and only the kit's line
    // shows one.
    EXPECT_EQ(text(up, 3), "");
  }
}

TEST_F(line_test, NegativeStockShipsWhatIsOnHand) {
  settings("STOP NEGATIVE INVENTORY = Y\n");
  // On hand is in ten-thousandths, so "30000" is 3 pieces. Three of the five ordered are shipped
  // and charged, 3 x 12.5000 = 37.50, while the ordered quantity stays as typed.
  const dma three = item_t([](buf_block* item) { field::fld_put(item, 8, 1, "30000"); });
  fill(three, "5");
  EXPECT_THAT(shown(), ElementsAre(build_message(4,
                                                 "Insufficient quantity on hand\rCan't sell "
                                                 "negative quantity\rQuantity Shipped will "
                                                 "be adjusted")));
  EXPECT_EQ(text(qs), "3");
  EXPECT_EQ(text(qo), "5");
  EXPECT_EQ(text(up), "125000");
  EXPECT_EQ(text(am), "3750");

  // With -2 on hand the shipped quantity stops at 0 and does not turn into a return of 2.
  const dma short_of = item_t([](buf_block* item) { field::fld_put(item, 8, 1, "-20000"); });
  fill(short_of, "5");
  // Takes away this message so that the check after the return sees only what the return itself
  // shows.
  shown();
  EXPECT_EQ(text(qs), "0");
  EXPECT_EQ(text(qo), "5");

  // A return is never short.
  fill(short_of, "-5");
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(qs), "-5");
}

TEST_F(line_test, OptionBitAloneOnlyWarns) {
  gbl().option_bits.set(check_stock);
  const dma three = item_t([](buf_block* item) { field::fld_put(item, 8, 1, "30000"); });
  fill(three, "5");
  // The bit lives in gbl() and not in the fixture, so it is taken back by hand, before the checks.
  gbl().option_bits.clear(check_stock);
  EXPECT_THAT(shown(), ElementsAre("2000000 Insufficient quantity on hand"));
  EXPECT_EQ(text(qs), "5");
}

TEST_F(line_test, BadInputLeavesTheLineAsTyped) {
  const dma bad_price =
      item_t([](buf_block* item) { field::fld_put(item, sales::price_field::prices, 2, "12.5x"); });
  // Twelve pieces need the row with the unreadable price. The filling gives one message and leaves
  // price and description blank, so no half-filled line remains.
  fill(bad_price, "12");
  EXPECT_THAT(shown(), ElementsAre("4 Item T row 2: \"12.5x\" is not a price"));
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(ds), "");

  // February 30 has the form of a date but is not in the calendar. The item is refused with a
  // message and not sold at its table price as if it had no sale.
  const dma bad_date = item_t([](buf_block* item) {
    field::fld_put(item, sales::price_field::sale_from, 1, "02/30/2026");
    field::fld_put(item, sales::price_field::sale_to, 1, "03/31/2026");
    field::fld_put(item, sales::price_field::sale_price, 1, "100000");
  });
  fill(bad_date, "5");
  EXPECT_THAT(shown(), ElementsAre("4 Item T: \"02/30/2026\" is not a sale date"));
  EXPECT_EQ(text(up), "");

  const dma plain = item_t();
  // The quantity is refused before a price is written, and the typed text stays in QO for the user
  // to correct.
  fill(plain, "--3");
  EXPECT_THAT(shown(), ElementsAre("4 Item T line 1: \"--3\" is not a quantity"));
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(qo), "--3");
}

// The customer's account mask over the line's accounts: "4?00" makes 4010 (and 5010) into 4000,
// whose centre stays; a mask that names no account changes nothing.
TEST_F(line_test, TheAccountMaskMergesTheSalesAccount) {
  const index_handle items = gbl().file_tables[db].of(file_kind::inventory).index(1);
  index_key key = key_of("SOY-220");
  // An exact key search for an item that is already in the test database, with accounts of its
  // own.
  const dma soy = record::ixexac(db, items, key);
  struct mask_case {
    const char *mask, *account, *cost_account;
  } const cases[] = {
      {"", "4010.10", "5010.10"}, {"4?00", "4000.10", "4000.10"}, {"9*", "4010.10", "5010.10"}};
  // A question mark keeps the account's own digit and the other characters replace theirs: with
  // "4?00" both 4010 and 5010 keep only their second digit, 0, and become 4000.
  for (const mask_case& each : cases) {
    std::snprintf(block()->account_mask, sizeof block()->account_mask, "%s", each.mask);
    // Without the sales account of the case before, the filling has to work it out again under the
    // new mask.
    put_slot_link(*block(), ac, 0);
    fill(soy, "1");
    EXPECT_EQ(text(ac), each.account) << each.mask;
    EXPECT_EQ(text(hc), each.cost_account) << each.mask;
  }
  shown();
}

TEST_F(line_test, ATypedPriceStaysWhenTheItemHasNone) {
  // All four rows lose their prices, so the table offers nothing to put over the typed 4.5000; two
  // pieces then make 9.00.
  const dma priceless = item_t([](buf_block* item) {
    for (int row = 1; row <= 4; ++row) field::fld_put(item, sales::price_field::prices, row, "");
  });
  put_slot(*block(), up, "45000");
  fill(priceless, "2", "");
  EXPECT_EQ(text(up), "45000");
  EXPECT_EQ(text(am), "900");
}

}  // namespace

namespace {

// A document in another currency shows the price at the exchange rate and keeps the price in the
// home currency, in millionths, in the prompt after UP; a home-currency document ignores the rate.
TEST_F(line_test, AForeignCurrencyDocumentShowsThePriceAtTheExchangeRate) {
  // The rate is in millionths of home currency for one foreign unit, so 1250000 is 1.25.
  settings("EXCHANGE RATE = 1250000\n");
  const dma plain = item_t();
  fill(plain, "5");
  EXPECT_EQ(text(up), "125000");
  const flag_scope foreign(task, multi_currency);
  fill(plain, "5");
  EXPECT_EQ(text(up), "100000");  // 12.5000 at 1.25 home units to one
  // The kept price is 12.5000 before the exchange, with six more places. The int64_t matters: the
  // product, 125000000000, does not fit in 32 bits.
  EXPECT_EQ(field::fld_text(0, prompt(up) + 1, 1), std::to_string(int64_t{125000} * 1'000'000));
}

}  // namespace
