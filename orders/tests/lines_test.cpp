// The order lines on the demo company's "ZR": items priced through the sales library at the
// order's rule, kits and their parts, the remaining quantity, extensions, totals with their tax,
// the credit warning and the unit-price texts.
#include <cstring>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "orders/lines.h"
#include "orders/tests/order_fixture.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/locks.h"
#include "record/records.h"
#include "platform/acctutil/documents.h"
#include "sales/kit_lines.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace {

using namespace orders;

constexpr int64_t unit = 10'000;
// Prefixes of the boxes that messages() leaves out, so that tests can compare the remaining
// messages exactly.
constexpr char name_box[] = "2c02 ";
constexpr char info_box[] = "2c00 ";
constexpr char item_box[] = "80002c02 ";

// Fixture with an order opened, dated and given customer C100, ready for its lines. Tests usually
// enter a quantity, type an item through type_item(), then read the line's slots, its links and
// the messages.
struct OrderLines : order_test {
  OrderLines() {
    settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n");  // 8,11: lots by number
    start();
    put_slot(wb(), dt, "03/15/2026");
    customer("C100");
    gbl().lookup_result.store(0);
  }
  // The bit is held in gbl() and not in the order, so it is put back here, where it happens even
  // when a test stops at a failed assertion.
  ~OrderLines() override { gbl().option_bits.assign(check_stock, false); }

  // The messages of the customer entry are read and dropped, so a test sees just those its own
  // steps cause.
  void customer(std::string_view id) {
    enter(nm, id);
    orders::name();
    messages();
  }
  // The messages besides the name, account and item boxes.
  texts messages() {
    // Reading also empties the list: a second call returns what was shown since the first. Many
    // tests end with a bare messages() call for that reason.
    texts kept;
    for (const std::string& each : shown()) {
      if (!each.starts_with(name_box) && !each.starts_with(info_box) &&
          !each.starts_with(item_box)) {
        kept.push_back(each);
      }
    }
    return kept;
  }
  // Enter the quantity before calling this, since the item is priced at the break that the
  // quantity reaches. The text is put into both input_text and the slot.
  void type_item(std::string_view typed, int line = 1) {
    task.cur_prompt = prompt(in);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = 1;
    task.last_key = 0;
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                  typed.data());
    put_slot(wb(), in, typed, line);
    set_flag(task, data_changed);  // as the runtime marks a typed prompt
    orders::inventory();
    // Cleared again so that a later direct call to inventory() counts as a prompt passed through
    // without typing.
    clear_flag(task, data_changed);
  }
  // A prompt of the line typed and left: `before` is the text it held.
  void leave(slot s, std::string_view typed, int line = 1, std::string_view before = "") {
    enter(s, typed, line);
    // quantity() works out how far the ordered quantity moved from old_input, so the earlier text
    // matters to the remaining quantity.
    std::snprintf(task.old_input, sizeof task.old_input, "%.*s", static_cast<int>(before.size()),
                  before.data());
    orders::quantity();
  }
};

// Items and prices.

TEST_F(OrderLines, AnItemIsPricedAndExtendedAtItsBreak) {
  enter(qo, "120");
  type_item("SOY-220");
  EXPECT_EQ(text(up), "590000");
  EXPECT_EQ(text(xp), "708000");
  EXPECT_EQ(text(pc), "A");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  EXPECT_EQ(text(tx), "Y");
  EXPECT_EQ(text(su), "708000");
  // The rate is in millionths (72500 is 7.25 %), and adding half of the divisor rounds the tax to
  // the nearest hundredth.
  EXPECT_EQ(text(sx), std::to_string((708000 * wb().tax_rate + 500000) / 1000000));
  EXPECT_EQ(task.cur_line, 2);  // priced, described and accounted: on to the next line
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_THAT(messages(), IsEmpty());
}

// Each case takes away one more source, so the next in order has to answer: the price row, the
// price record's pair, the customer's line account, then the defaults. The last case shows that
// account and centre fall back separately: the row gives the account while the customer gives the
// centre.
TEST_F(OrderLines, TheLineAccountFallsBackInItsOrder) {
  const dma soy = item_address("SOY-220");
  const dma seed = ledger(".10"), chemical = ledger(".20");
  const dma sales = ledger("4010"), old_crop = ledger("4800"), discounts = ledger("4900"),
            revenue = ledger("4000");
  ASSERT_NE(sales * old_crop * discounts * revenue * seed * chemical, 0);
  const struct {
    const char* name;
    dma row_account, row_center, pair_account, pair_center;
    bool customer_account;
    dma want_account, want_center;
  } cases[] = {
      {"the price row's account and centre", sales, seed, old_crop, chemical, true, sales, seed},
      {"the price record's sales pair", 0, 0, old_crop, chemical, true, old_crop, chemical},
      {"the customer's line account", 0, 0, 0, 0, true, discounts, chemical},
      {"the defaults' line account", 0, 0, 0, 0, false, revenue, seed},
      {"a row's account with the customer's centre", sales, 0, 0, 0, true, sales, chemical},
  };
  for (const auto& each : cases) {
    change(soy, [&](buf_block* record) {
      // All three rows get the same pair, so the result does not depend on which row prices the
      // line.
      for (int row = 1; row <= 3; ++row) {
        field::fld_put_num(record, sales::price_field::row_account, row, each.row_account);
        field::fld_put_num(record, sales::price_field::row_center, row, each.row_center);
      }
      // Elements 5 and 6 of the record's accounts are the sales account and its centre.
      field::fld_put_num(record, sales::price_field::accounts, 5, each.pair_account);
      field::fld_put_num(record, sales::price_field::accounts, 6, each.pair_center);
    });
    // Both fallbacks are emptied before they are filled, or a value from the case before could
    // answer for this one.
    wb().customer_line_account = {};
    if (each.customer_account) {
      wb().customer_line_account.value.main = discounts;
      wb().customer_line_account.value.levels[0] = chemical;
    }
    wb().default_line_account = {};
    wb().default_line_account.value.main = revenue;
    wb().default_line_account.value.levels[0] = seed;
    put_slot(wb(), up, "");  // priced again
    enter(qo, "1");
    type_item("SOY-220");
    EXPECT_EQ(link(ac), each.want_account) << each.name;
    EXPECT_EQ(link(ac, 1, 1), each.want_center) << each.name;
    messages();
  }
}

TEST_F(OrderLines, ALotsCentreIsTheLastFallbackBeforeTheDefaults) {
  // Every other source of a centre is emptied: the customer's account, the price rows and the
  // record's pair. The default gets a main account without a centre, so a centre on the line can
  // come only from the lot.
  wb().customer_line_account = {};
  wb().default_line_account = {};
  wb().default_line_account.value.main = ledger("4030");
  const dma corn = item_address("CORN-101");
  change(corn, [](buf_block* record) {
    for (int row = 1; row <= 3; ++row) {
      field::fld_put_num(record, sales::price_field::row_center, row, 0);
    }
    field::fld_put_num(record, sales::price_field::accounts, 6, 0);
  });
  enter(qo, "5");
  type_item("CORN-101.L2401");
  const dma lot = link(in, 1, 2);
  ASSERT_NE(lot, 0);
  // With no centre on the lot yet, the line has none; this shows that the centre found further
  // down comes from the change to the lot.
  EXPECT_EQ(link(ac, 1, 1), 0);
  change(lot, [&](buf_block* record) { field::fld_put_num(record, 3, 1, ledger(".20")); });
  // Emptying the unit price lets the same line be priced, and its account looked up, a second
  // time.
  put_slot(wb(), up, "");
  type_item("CORN-101.L2401");
  EXPECT_EQ(link(ac, 1, 1), ledger(".20"));
  messages();
}

TEST_F(OrderLines, TheCustomersMaskAndTheTaxMark) {
  // The mask puts its ".20" in place of the ending of the account found for the line.
  std::snprintf(wb().account_mask, sizeof wb().account_mask, "????.20");
  enter(qo, "2");
  type_item("LABOR1");  // its row's tax code is "N"
  EXPECT_EQ(text(tx), "N");
  EXPECT_THAT(text(ac), EndsWith(".20"));
  // The customer's flag wins over the item: SOY-220 is marked "Y" in the first test of these
  // lines, and "N" here.
  wb().taxable_flag = 'N';
  enter(qo, "1", 2);
  type_item("SOY-220", 2);
  EXPECT_EQ(text(tx, 2), "N");
  messages();
}

TEST_F(OrderLines, MoreThanOnHandIsToldWithTheOption) {
  gbl().option_bits.assign(check_stock, true);
  wb().credit_limit = 0;
  enter(qo, "301");
  type_item("SOY-220");  // 300 on hand
  EXPECT_THAT(messages(), Contains("3000000 Insufficient quantity on hand"));
  enter(qo, "300", 2);
  type_item("SOY-220", 2);
  EXPECT_THAT(messages(), IsEmpty());
  gbl().option_bits.assign(check_stock, false);
  enter(qo, "301", 3);
  type_item("SOY-220", 3);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OrderLines, AnItemRetypedWithoutChangeKeepsItsPrice) {
  enter(qo, "1");
  type_item("SOY-220");
  // A price that differs from the item's 62.0000, so pricing the line again would show.
  put_slot(wb(), up, "555000");
  task.cur_prompt = prompt(in);
  task.cur_line = 1;
  // The prompt is set up by hand because type_item() would raise data_changed, and the line would
  // then count as typed.
  std::snprintf(task.input_text, sizeof task.input_text, "SOY-220");
  orders::inventory();  // not typed again: the line is not newly filled
  EXPECT_EQ(text(up), "555000");
  // The extension is still worked out from the kept price: 1 x 55.50 = 55.50.
  EXPECT_EQ(text(xp), "5550");
  messages();
}

// An empty item prompt makes a line of text. It still needs an account and a tax mark, which come
// from the defaults, and the cursor goes to the description as the next thing to type.
TEST_F(OrderLines, ATextLineTakesTheDefaultAccountAndTheCursorGoesToItsDescription) {
  wb().default_line_account = {};
  wb().default_line_account.value.main = ledger("4030");
  std::snprintf(wb().default_line_account.text, sizeof wb().default_line_account.text, "4030");
  task.cur_prompt = prompt(in);
  task.cur_line = 1;
  task.exit_code = 1;
  task.input_text[0] = 0;
  orders::inventory();
  EXPECT_EQ(link(ac), ledger("4030"));
  EXPECT_EQ(text(tx), "Y");
  EXPECT_EQ(task.cur_prompt, prompt(ds));
  messages();
}

TEST_F(OrderLines, ARefusedItemKeepsTheCursorOnTheItem) {
  type_item("NOSUCH-ITEM");
  // The prompt number itself is stored as the error, and goto_prompt holds the cursor there.
  EXPECT_EQ(wb().inventory_error, prompt(in));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(up), "");
  messages();
}

TEST_F(OrderLines, ASpecialPriceIsNoticed) {
  customer("C500");  // an item row of HERB-25 at 85.0000, and a discount of 2 %
  enter(qo, "1");
  type_item("HERB-25");
  // 85.0000 less 2 % is 83.3000.
  EXPECT_EQ(text(up), "833000");
  EXPECT_THAT(messages(), Contains("800 Using Special Price for this customer."));
}

// One bad text stops the pricing of its line: a single message names the place and the text, what
// was typed stays, and the price stays empty.
TEST_F(OrderLines, BadInputIsNamedAndTheLineKeptAsTyped) {
  change(item_address("SOY-220"), [](buf_block* record) {
    // The bad break is in row 2 of the item's record, which is the row the message names.
    field::fld_put(record, sales::price_field::breaks, 2, "abc");
  });
  enter(qo, "120");
  type_item("SOY-220");
  EXPECT_THAT(messages(), ElementsAre("4 Item SOY-220 row 2: \"abc\" is not a quantity break"));
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(qo), "120");
  EXPECT_EQ(text(in), "SOY-220");

  enter(qo, "--2", 2);
  type_item("HERB-25", 2);
  EXPECT_THAT(messages(), ElementsAre("4 Line 2: \"--2\" is not a quantity"));
  EXPECT_EQ(text(qo, 2), "--2");
  EXPECT_EQ(text(up, 2), "");
  EXPECT_EQ(text(su), "");  // no total is made of lines that are not all read
  // Leaving the quantity itself names the same fault again, and neither the remaining quantity nor
  // the total is filled from it.
  leave(qo, "--2", 2, "");
  EXPECT_THAT(messages(), ElementsAre("4 Line 2: \"--2\" is not a quantity"));
  EXPECT_EQ(text(nd, 2), "");
  EXPECT_EQ(text(su), "");
}

TEST_F(OrderLines, AnItemWhosePriceIsTypedTakesTheCursorToTheUnitPrice) {
  change(item_address("SOY-220"), [](buf_block* record) {
    field::fld_put_num(record, sales::price_field::flags, sales::price_field::narrow,
                       sales::item_bit::price_typed);
  });
  enter(qo, "1");
  type_item("SOY-220");
  EXPECT_EQ(task.cur_prompt, prompt(up));
  EXPECT_EQ(task.cur_line, 1);
  messages();
}

// Kits.

TEST_F(OrderLines, AKitWithoutPriceGivesItsPartsCodedFourAndTheirSum) {
  enter(qo, "2");
  type_item("SPRAY-KIT");
  EXPECT_EQ(text(kt, 1), "1");
  EXPECT_EQ(text(in, 2), "HERB-25");
  EXPECT_EQ(text(qo, 2), "4");
  EXPECT_EQ(text(nd, 2), "4");
  EXPECT_EQ(text(kt, 2), "4");
  EXPECT_EQ(text(kp, 2), "890000");
  EXPECT_EQ(text(in, 3), "LABOR1");
  EXPECT_EQ(text(qo, 3), "2");
  EXPECT_EQ(text(kt, 3), "4");
  EXPECT_EQ(text(kp, 3), "450000");
  // The price of one kit is the sum of its parts over the kit quantity: (4 x 89.00 + 2 x 45.00) /
  // 2 = 223.00, and 2 x 223.00 = 446.00.
  EXPECT_EQ(text(up, 1), "2230000");
  EXPECT_EQ(text(xp, 1), "44600");
  // The parts keep their prices in the kp column and leave the unit price empty, so the order
  // total counts the kit once.
  EXPECT_EQ(text(up, 2), "");
  EXPECT_EQ(text(su), "44600");
  // The cursor passes over the inserted parts to the first line after them.
  EXPECT_EQ(task.cur_line, 4);
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  messages();
}

// The code on the parts tells how their kit is priced: "2" with a price, "4" without one, "3" with
// a price of zero. A zero price and an empty one are thus different cases.
TEST_F(OrderLines, KitKindsGiveTheirCodesAndTheLaterLinesMoveWhole) {
  const dma kit = item_address("SPRAY-KIT");
  const struct {
    const char* name;
    const char* kit_price;  // empty: no price row
    const char* code;
  } cases[] = {{"a kit with a price", "1500000", "2"},
               {"a kit without a price", "", "4"},
               {"a kit whose price is zero", "0", "3"}};
  for (const auto& each : cases) {
    change(kit, [&](buf_block* record) {
      field::fld_put(record, sales::price_field::prices, 1, each.kit_price);
      // The row gets its code whenever the price text is not empty, so a price of "0" still counts
      // as a row with a price.
      field::fld_put(record, sales::price_field::codes, 1, *each.kit_price ? "A" : "");
    });
    // The order is cleared and begun again for each case, which is why the date and the customer
    // are entered once more.
    record::rcclr(0);
    put_slot(wb(), dt, "03/15/2026");
    customer("C100");
    // A later line with its job and its first column, which must move with it.
    put_slot(wb(), ds, "Deliver to the north field", 2);
    put_slot_link(wb(), ac, 777, 2, 5);
    put_slot(wb(), col0, "P0009", 2);
    enter(qo, "3");
    type_item("SPRAY-KIT");
    EXPECT_EQ(text(kt, 2), each.code) << each.name;
    EXPECT_EQ(text(kt, 3), each.code) << each.name;
    EXPECT_EQ(text(qo, 2), "6") << each.name;  // 2 a kit times 3
    EXPECT_EQ(text(qo, 3), "3") << each.name;
    EXPECT_EQ(text(ds, 4), "Deliver to the north field") << each.name;
    EXPECT_EQ(link(ac, 4, 5), 777) << each.name;
    EXPECT_EQ(text(col0, 4), "P0009") << each.name;
    // The price of such a kit covers its parts, so they carry no price, no tax mark and no account
    // of their own.
    if (*each.code == '2') {
      EXPECT_EQ(text(up, 2), "") << each.name;
      EXPECT_EQ(text(tx, 2), "") << each.name;
      EXPECT_EQ(link(ac, 2), 0) << each.name;
      EXPECT_EQ(text(up, 1), "1500000") << each.name;
    }
    messages();
  }
}

// The kit has two parts, and moving line max_lines - 1 down by two would take it past max_lines.
// The insertion is refused as a whole: the last line stays where it was and not even the first
// part is placed.
TEST_F(OrderLines, AKitPastTheLastLineInsertsNothing) {
  put_slot(wb(), ds, "The last line", max_lines - 1);
  enter(qo, "1");
  type_item("SPRAY-KIT");
  EXPECT_THAT(messages(), Contains("800 Order can't have more than 500 lines"));
  EXPECT_EQ(text(ds, max_lines - 1), "The last line");
  EXPECT_EQ(text(in, 2), "");
}

TEST_F(OrderLines, AKitWithoutPartsIsNotAKit) {
  const dma kit = item_address("SPRAY-KIT");
  change(kit, [](buf_block* record) {
    // Each component is emptied in its link, its quantity and its text, so nothing of a part is
    // left in the record.
    for (int k = 1; k <= 3; ++k) {
      field::fld_put_num(record, sales::kit_field::components, k, 0);
      field::fld_put(record, sales::kit_field::component_qty, k, "");
      field::fld_put(record, sales::kit_field::component_text, k, "");
    }
  });
  enter(qo, "1");
  type_item("SPRAY-KIT");
  EXPECT_THAT(messages(), Contains("800 Not a kit"));
  EXPECT_EQ(text(in, 2), "");
}

// A part coded "2" is already paid for in its kit's price, so typing an item there asks first. "N"
// fills in the description and leaves price and code alone; "Y" removes the code, and the line is
// priced like any other.
TEST_F(OrderLines, APartOfAPricedKitAsksBeforeItIsPriced) {
  put_slot(wb(), kt, "2");
  enter(qo, "1");
  error::script_answer("Price the components too", "N");
  type_item("SOY-220");
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(kt), "2");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  error::script_answer("Price the components too", "Y");
  type_item("SOY-220");
  EXPECT_EQ(text(kt), "");
  EXPECT_EQ(text(up), "620000");
  messages();
}

// Unlike code "2", code "5" asks no question: the line stays without a price and keeps its code.
TEST_F(OrderLines, ALineCodedFiveIsNotPriced) {
  put_slot(wb(), kt, "5");
  enter(qo, "1");
  type_item("SOY-220");
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(kt), "5");
  messages();
}

// Quantities, prices and amounts.

TEST_F(OrderLines, AnAmountTypedGivesTheUnitPrice) {
  enter(qo, "4");
  type_item("SOY-220");
  leave(xp, "10000");
  // 100.00 over 4 is 25.0000 a unit. The amount typed is the fixed value here, and the unit price
  // follows from it.
  EXPECT_EQ(text(up), "250000");
  leave(qo, "0", 1, "4");
  EXPECT_EQ(text(xp), "2500");  // 0 counts 1
  messages();
}

// The remaining quantity moves by the change in the ordered one: from 5 to 8 with 2 remaining
// gives 2 + 3 = 5. From 5 to 3 with 1 remaining would give -1, which is held at 0. An empty
// earlier text counts as 0.
TEST_F(OrderLines, TheRemainingQuantityFollowsTheOrderedOne) {
  const struct {
    const char *before, *now, *remaining, *want;
  } cases[] = {
      {"5", "3", "5", "3"},
      {"5", "8", "2", "5"},
      {"5", "3", "1", "0"},  // never below 0
      {"", "10", "", "10"},
      {"10", "6", "10", "6"},
  };
  for (const auto& each : cases) {
    put_slot(wb(), nd, each.remaining);
    leave(qo, each.now, 1, each.before);
    EXPECT_EQ(text(nd), each.want) << each.before << " -> " << each.now << " with " << each.remaining;
  }
  messages();
}

TEST_F(OrderLines, APriceCodeTypedPricesTheLineAgain) {
  enter(qo, "1");
  type_item("SOY-220");
  EXPECT_EQ(text(up), "620000");
  // The new code picks another row of the same item, 60.0000 in place of 62.0000, and the
  // extension and the total follow.
  leave(pc, "B");
  EXPECT_EQ(text(up), "600000");
  EXPECT_EQ(text(xp), "6000");
  EXPECT_EQ(text(su), "6000");
  messages();
}

// A line whose price rows have no price is priced from the item's costs and each row's factor
// (ten-thousandths): under flag 0x100 the product rounded down to whole hundredths, under 0x10 or
// a factor of 0 the third cost times the factor, else the margin form cost x 10,000 /
// (10,000 - factor); of the rows of the line's code, the lowest that derives a price. An item
// whose cost b is all ones is priced cost x 10,000 / (10,000 - factor) whatever its rows say.
TEST_F(OrderLines, ALineWithoutPriceIsPricedFromTheItemsCosts) {
  // The texts of one row as the item's record stores them: breaks in hundredths, so "500" is a
  // break of 5, prices and factors in ten-thousandths. An empty price is what sends a row to its
  // factor.
  struct price_row {
    const char *code, *brk, *price, *factor;
  };
  const struct cost_case {
    const char* name;
    uint32_t price_flags;
    // A cost b of -1 sets all bits of the field, the mark that overrules the prices in the rows.
    int64_t cost, cost_b, cost_c;
    std::vector<price_row> rows;
    const char* quantity;
    const char *unit_price, *extension;
  } cases[] = {
      // 7.5000 x 10,000 / 7,500 = 10.0000; 2 x 10.0000 = 20.00.
      {"margin form", 0, 75000, 0, 0, {{"A", "0", "", "2500"}}, "2", "100000", "2000"},
      // 6.0000 x 10,000 / 7,500 = 8.0000.
      {"margin form on cost b", 0, 75000, 60000, 0, {{"A", "0", "", "2500"}}, "1", "80000", "800"},
      // 3.3333 x 1.2 = 3.99996, cut to 3.9999, down to 3.99; 3 x 3.99 = 11.97.
      {"0x100 above 10,000 on the cost", 0x100, 33333, 0, 0, {{"A", "0", "", "12000"}}, "3",
       "39900", "1197"},
      // 1.2345 x 0.8 = 0.9876, down to 0.98; 10 x 0.98 = 9.80.
      {"0x100 at 10,000 or less on cost c", 0x100, 90000, 0, 12345, {{"A", "0", "", "8000"}}, "10",
       "9800", "980"},
      // 2.0000 x 1.5 = 3.0000.
      {"0x10 on cost c", 0x10, 90000, 0, 20000, {{"A", "0", "", "15000"}}, "1", "30000", "300"},
      // Factor 0 counts 10,000: 6.1234; its extension 6.1234 rounds to 6.12.
      {"factor 0 on cost c", 0, 90000, 0, 61234, {{"A", "0", "", "0"}}, "1", "61234", "612"},
      // 10.0000, 9.3750 and 8.3333 (7.5000 x 10,000 / 9,000): the lowest.
      {"three rows of the code: the lowest", 0, 75000, 0, 0,
       {{"A", "0", "", "2500"}, {"A", "0", "", "2000"}, {"A", "0", "", "1000"}}, "1", "83333",
       "833"},
      // Row B's 8.3333 is not of the line's code: 9.3750; 2 x 9.3750 = 18.75.
      {"a row of another code is passed over", 0, 75000, 0, 0,
       {{"A", "0", "", "2000"}, {"B", "0", "", "1000"}, {"A", "0", "", "2500"}}, "2", "93750",
       "1875"},
      // A margin of 100 % derives nothing; the other row's 10.0000 holds.
      {"a row that derives nothing is no price", 0, 75000, 0, 0,
       {{"A", "0", "", "10000"}, {"A", "0", "", "2500"}}, "1", "100000", "1000"},
      {"no row derives a price: 0", 0, 75000, 0, 0, {{"A", "0", "", "10000"}}, "1", "0", "0"},
      // The break row of 5 has no price of its own: 9.3750 from its factor; 6 x 9.3750 = 56.25.
      {"a break row without price", 0, 75000, 0, 0,
       {{"A", "0", "", "2500"}, {"A", "500", "", "2000"}}, "6", "93750", "5625"},
      // 9.0000 at the break of 5 is below the derived 10.0000.
      {"a break row's price below the derived one", 0, 75000, 0, 0,
       {{"A", "0", "", "2500"}, {"A", "500", "90000", ""}}, "5", "90000", "4500"},
      {"a row price: nothing derived", 0, 75000, 0, 0, {{"A", "0", "125000", "2500"}}, "1",
       "125000", "1250"},
      // Code A has no price, row 1 has: its 12.5000.
      {"the code row without price takes row 1's", 0, 75000, 0, 0,
       {{"B", "0", "125000", "2500"}, {"A", "0", "", "2000"}}, "1", "125000", "1250"},
      // Cost b all ones: 7.5000 x 10,000 / 7,500 in place of the row's 12.5000.
      {"cost b all ones", 0, 75000, -1, 0, {{"A", "0", "125000", "2500"}}, "1", "100000", "1000"},
      // 7.5000 x 10,000 / 6,000 = 12.5000.
      {"cost b all ones on a row without price", 0, 75000, -1, 0, {{"A", "0", "", "4000"}}, "1",
       "125000", "1250"},
      {"cost b all ones at factor 10,000 keeps the price", 0, 75000, -1, 0,
       {{"A", "0", "125000", "10000"}}, "1", "125000", "1250"},
  };
  const dma soy = item_address("SOY-220");
  int line = 0;
  for (const cost_case& each : cases) {
    ++line;  // each case on a line of its own, priced as it is filled
    change(soy, [&](buf_block* record) {
      field::fld_put_num(record, sales::price_field::price_flags, sales::price_field::word,
                         each.price_flags);
      field::fld_put_num(record, sales::price_field::cost, sales::price_field::wide, each.cost);
      field::fld_put_num(record, sales::price_field::cost_b, sales::price_field::wide,
                         each.cost_b);
      field::fld_put_num(record, sales::price_field::cost_c, sales::price_field::wide,
                         each.cost_c);
      // All three rows are written even when a case lists fewer; the rest are made blank, or rows
      // from the case before would take part in the pricing.
      for (int row = 1; row <= 3; ++row) {
        const size_t at = static_cast<size_t>(row - 1);
        const price_row none{"", "", "", ""};
        const price_row& r = at < each.rows.size() ? each.rows[at] : none;
        field::fld_put(record, sales::price_field::codes, row, r.code);
        field::fld_put(record, sales::price_field::breaks, row, r.brk);
        field::fld_put(record, sales::price_field::prices, row, r.price);
        field::fld_put(record, sales::price_field::factor, row, r.factor);
      }
    });
    enter(qo, each.quantity, line);
    type_item("SOY-220", line);
    // The code comes from the customer and not from the rows, so even a case whose first row is
    // coded "B" is priced as "A".
    EXPECT_EQ(text(pc, line), "A") << each.name;
    EXPECT_EQ(text(up, line), each.unit_price) << each.name;
    EXPECT_EQ(text(xp, line), each.extension) << each.name;
    EXPECT_THAT(messages(), IsEmpty()) << each.name;
  }
}

// At the price code the code typed stays: the customer's row that names a code for the item
// does not put its own back, and the line is not marked as specially priced.
TEST_F(OrderLines, AtThePriceCodeTheTypedCodeStaysAgainstTheCustomersRow) {
  const dma soy = item_address("SOY-220");
  // A row of the customer's own for this one item, which names a price code in place of a price.
  change_customer("C100", [&](buf_block* customer) {
    field::fld_put(customer, sales::special_field::kind, 1, "I");
    field::fld_put_num(customer, sales::special_field::item, 1, soy);
    field::fld_put(customer, sales::special_field::price_code, 1, "B");
  });
  enter(qo, "1");
  type_item("SOY-220");
  EXPECT_EQ(text(pc), "B");  // the row's code
  EXPECT_EQ(text(up), "600000");
  EXPECT_THAT(messages(), Contains("800 Using Special Price for this customer."));
  leave(pc, "A", 1, "B");
  EXPECT_EQ(text(pc), "A");
  EXPECT_EQ(text(up), "620000");
  EXPECT_EQ(text(xp), "6200");
  // The mark left by the first pricing must be gone, as the line now has the ordinary price of
  // code A.
  EXPECT_NE(wb().special_price[0], '1');
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OrderLines, APriceTypedOnAPartOfAKitGoesToItsPartPrice) {
  enter(qo, "2");
  type_item("SPRAY-KIT");
  leave(up, "900000", 2);
  EXPECT_EQ(text(kp, 2), "900000");
  EXPECT_EQ(text(up, 2), "");
  // The kit's price is built again from its parts when the totals run at the item prompt.
  task.cur_prompt = prompt(in);
  order_totals(task, wb());
  EXPECT_EQ(text(up, 1), "2250000");  // (4 x 90 + 2 x 45) / 2
  // 2 kits x 225.00 = 450.00.
  EXPECT_EQ(text(su), "45000");
  messages();
}

TEST_F(OrderLines, TheTaxIsRoundedOnTheTaxableTotal) {
  wb().tax_rate = 72500;  // 7.25 %
  enter(qo, "3");
  type_item("HERB-25");  // 3 x 89.00 = 267.00, taxable
  enter(qo, "1", 2);
  type_item("LABOR1", 2);  // 45.00, not taxable
  EXPECT_EQ(text(su), "31200");
  EXPECT_EQ(text(sx), "1936");  // 19.3575
  EXPECT_EQ(text(gt), "33136");
  messages();
}

// The first line brings 1000.00 + 10 x 62.00 = 1620.00. A limit of exactly 1620.00 is not exceeded
// until the second line adds 62.00, while 1619.99 is exceeded at once and is not told again. Cash
// terms owe nothing later, so they are not warned even far over the limit.
TEST_F(OrderLines, TheCreditWarningComesOncePerOrder) {
  const struct {
    const char* name;
    int64_t balance, limit;
    const char* terms;
    bool warned, second_warned;
  } cases[] = {
      {"the limit exactly, then a line more", 1000'00, 1620'00, "NET 30", false, true},
      {"one unit more, and not again", 1000'00, 1619'99, "NET 30", true, false},
      {"cash terms", 1000'00, 100'00, "CASH", false, false},
  };
  for (const auto& each : cases) {
    wb().credit_warned = 0;
    wb().customer_balance = each.balance;
    wb().credit_limit = each.limit;
    // Without tax the sums above are exact, which the case at the limit needs.
    wb().tax_rate = 0;
    acctutil::parse_terms(0, each.terms, wb().document.terms_block);
    enter(qo, "10");
    type_item("SOY-220");  // 10 x 62.00
    const texts first = messages();
    // The warning is counted and not just looked for, so that one shown twice for a line would
    // fail too.
    EXPECT_EQ(std::count(first.begin(), first.end(),
                         "10 Customer exceeds credit limit. Redo as CASH sale"),
              each.warned ? 1 : 0)
        << each.name;
    enter(qo, "1", 2);
    type_item("SOY-220", 2);
    const texts second = messages();
    EXPECT_EQ(std::count(second.begin(), second.end(),
                         "10 Customer exceeds credit limit. Redo as CASH sale"),
              each.second_warned ? 1 : 0)
        << each.name;
    record::rcclr(0);
    put_slot(wb(), dt, "03/15/2026");
    customer("C100");
  }
}

TEST_F(OrderLines, AStoredOrderBeingChangedIsWarnedToo) {
  show_order("SO1001", true);
  ASSERT_EQ(wb().document.change_mode, 1);
  messages();
  // The warning is given once per order, so its mark is cleared and the balance and limit are set
  // to where the added line, at 62.00, must exceed the 1.00 allowed.
  wb().credit_warned = 0;
  wb().customer_balance = 0;
  wb().credit_limit = 1'00;
  acctutil::parse_terms(0, "NET 30", wb().document.terms_block);
  enter(qo, "1", 2);
  type_item("SOY-220", 2);
  EXPECT_THAT(messages(), Contains("10 Customer exceeds credit limit. Redo as CASH sale"));
  // An order opened for change is locked; the lock is given back here, and the check shows that it
  // was held.
  EXPECT_TRUE(record::rcdunlok(db, order("SO1001")));
}

// A quantity of 0 counts as 1 when an amount is turned into a unit price, which avoids a division
// by zero: 45.50 becomes 45.5000.
TEST_F(OrderLines, AnAmountOnAQuantityOfZeroIsTheUnitPrice) {
  enter(qo, "0");
  type_item("SOY-220");
  leave(xp, "4550");
  EXPECT_EQ(text(up), "455000");
  EXPECT_EQ(text(su), "4550");
  messages();
}

// The unit-price texts.

TEST_F(OrderLines, UnitPriceTextsAtTwoDecimals) {
  wb().up_decimals = 2;
  const struct {
    const char* shown;
    const char* stored;
  } round_trips[] = {{"1250", "125000"}, {"-1250", "-125000"}};
  for (const auto& each : round_trips) {
    char text[32];
    std::snprintf(text, sizeof text, "%s", each.shown);
    // 12.50 typed at two decimals is "1250" and is stored as 12.5000, "125000". The second call
    // starts from the buffer the first one changed.
    EXPECT_STREQ(zr_getup(text), each.stored);
    EXPECT_STREQ(zr_putup(text, 20), each.shown);
  }
  char rounded[32] = "129950";
  // 12.9950 is rounded and not cut: at two decimals it is 13.00.
  EXPECT_STREQ(zr_putup(rounded, 20), "1300");
  char empty[32] = "";
  EXPECT_STREQ(zr_getup(empty), "");
  // A text that begins with a byte above 0x7F is not read as a number and passes through both
  // functions unchanged.
  char high[32] = "\x80\x31\x32";
  EXPECT_STREQ(zr_getup(high), "\x80\x31\x32");
  EXPECT_STREQ(zr_putup(high, 20), "\x80\x31\x32");
  // At four decimals the shown and the stored form are the same, so there is nothing to convert.
  wb().up_decimals = 4;
  char four[32] = "1250";
  EXPECT_STREQ(zr_getup(four), "1250");
}

TEST_F(OrderLines, TheTotalOfAStoredOrder) {
  const dma stored = order("SO1001");
  ASSERT_NE(stored, 0);
  // Both totals start at -1, a value no case expects, so a call that stores nothing would fail.
  int64_t total = -1;
  const unique_buf record(record::rcred(db, stored));
  // Works out the expected total apart from the function tested. Quantities are in hundredths and
  // prices in ten-thousandths, so a quantity of 2 at 62.0000 is 200 x 620000 / 10000 = 12400, or
  // 124.00. The first line without a unit price ends the order.
  const auto expected_at = [&](int64_t rate) {
    int64_t sum = 0;
    for (int line = 1; !field::fld_text(record.get(), sales_order::unit_price, line).empty();
         ++line) {
      const int64_t quantity =
          sales::quantity_of(field::fld_text(record.get(), sales_order::qty_ordered, line)).value();
      const int64_t amount =
          (quantity * std::stoll(field::fld_text(record.get(), sales_order::unit_price, line)) +
           5000) /
          10000;
      sum += amount;
      // Only a mark beginning with "N" frees a line from tax; an empty mark is taxed. The tax is
      // rounded line by line here, unlike the tax of the order on the screen, which is rounded
      // once on the taxable total.
      if (!field::fld_text(record.get(), sales_order::tax, line).starts_with('N')) {
        sum += (amount * rate + 500000) / 1000000;
      }
    }
    return sum;
  };
  // A task without an order of its own takes the defaults' rate.
  ASSERT_NE(wb().default_rate, 0);
  wb().tax_rate = 0;
  int64_t elsewhere = -1;
  as_other_task([&] {
    // The record's address is handed over as two 32-bit halves, the low one first.
    zr_total_price(static_cast<uint16_t>(db), static_cast<uint32_t>(stored),
                   static_cast<uint32_t>(stored >> 32), &elsewhere);
  });
  EXPECT_EQ(elsewhere, expected_at(wb().default_rate));
  // The same record again, now from the task that has an order: its own rate is used and the
  // defaults' rate is not.
  wb().tax_rate = 65000;
  zr_total_price(static_cast<uint16_t>(db), static_cast<uint32_t>(stored),
                 static_cast<uint32_t>(stored >> 32), &total);
  EXPECT_EQ(total, expected_at(65000));
  // An address of 0 names no order, and the total must be set to 0 and not keep the value of the
  // call before.
  zr_total_price(static_cast<uint16_t>(db), 0, 0, &total);
  EXPECT_EQ(total, 0);
}

}  // namespace
