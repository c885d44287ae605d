// The quote lines on the demo company's "QUOTE": items priced through the sales library at the
// quote's rule, their unit costs asked of the inventory without posting, kits and their parts,
// extensions and margins, and the quote's totals with its tax and its own margin.
#include <cstring>

#include "common/gbl.h"
#include "common/record_layout.h"
#include "get/inventory_fields.h"
#include "platform/basecore/dispatcher.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "quotes/tests/quote_fixture.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "sales/price_fields.h"

namespace {

using namespace quotes;

constexpr char name_box[] = "2c02 ";
constexpr char info_box[] = "2c00 ";
constexpr char item_box[] = "80002c02 ";

struct QuoteLines : quote_test {
  QuoteLines() {
    settings("", "RIGHT 4,42 = 1F\nRIGHT 8,11 = 1\n");  // 8,11: lots by number
    start();
    put_slot(wb(), dt, "03/15/2026");
    customer("C100");
    messages();
    gbl().lookup_result.store(0);
  }
  ~QuoteLines() override { gbl().option_bits.assign(check_stock, false); }

  // The messages besides the name, account and item boxes.
  texts messages() {
    texts kept;
    for (const std::string& each : shown()) {
      if (!each.starts_with(name_box) && !each.starts_with(info_box) &&
          !each.starts_with(item_box)) {
        kept.push_back(each);
      }
    }
    return kept;
  }
  std::string record_bytes(dma address) const {
    const unique_buf record(record::rcred(db, address));
    if (!record) return "";
    const auto bytes = bytes_of(record.get());
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(QuoteLines, AnItemIsPricedCostedExtendedAndTotalled) {
  type_line("SOY-220", "120", 1);
  EXPECT_EQ(text(up), "590000");  // the break row at 100
  EXPECT_EQ(text(uc), "440000");  // the cost its stock is held at
  EXPECT_EQ(text(lp), "708000");
  EXPECT_EQ(text(pp), "2542");  // (59 - 44) / 59
  EXPECT_EQ(text(pc), "A");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  EXPECT_EQ(text(tx), "Y");
  EXPECT_NE(link(ac), 0);
  EXPECT_EQ(text(zw), "46020");  // 6.5 % of 7,080.00
  EXPECT_EQ(text(gt), "754020");
  EXPECT_EQ(text(tp), "2542");  // (7,080.00 - 5,280.00) / 7,080.00
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_THAT(messages(), IsEmpty());
}

// Prices from the item's costs and rows at the quote's rule, as the sales library's pricing table
// gives them in its quote column: the 0x100 form rounds to the nearest hundredth, and only two
// rows of a code are looked at.
TEST_F(QuoteLines, TheQuotesRuleFromTheItemsRowsAndCosts) {
  struct row {
    const char *code, *brk, *price, *factor;
  };
  const struct {
    const char* name;
    uint32_t price_flags;
    int64_t cost, cost_b, cost_c;
    std::vector<row> rows;
    const char* quantity;
    const char* price;
  } cases[] = {
      {"margin form: factor 2500, cost 7.5000",
       0,
       75000,
       0,
       0,
       {{"A", "0", "", "2500"}},
       "1",
       "100000"},
      {"0x100 above 10,000: 3.99996 to 4.0000",
       0x100,
       33333,
       0,
       0,
       {{"A", "0", "", "12000"}},
       "1",
       "40000"},
      {"0x10: cost c times the factor",
       0x10,
       90000,
       0,
       20000,
       {{"A", "0", "", "15000"}},
       "1",
       "30000"},
      {"three rows of one code: the first two only",
       0,
       75000,
       0,
       0,
       {{"A", "0", "", "2500"}, {"A", "0", "", "2000"}, {"A", "0", "", "1000"}},
       "1",
       "93750"},
      {"break of 5 at 5 units",
       0,
       0,
       0,
       0,
       {{"A", "0", "200000", ""}, {"A", "500", "180000", ""}},
       "5",
       "180000"},
      {"break of 5 at 4.99 units",
       0,
       0,
       0,
       0,
       {{"A", "0", "200000", ""}, {"A", "500", "180000", ""}},
       "4.99",
       "200000"},
  };
  customer("C600");  // price code A, no special rows, no discount
  messages();
  const dma labour = item_address("LABOR1");
  int line = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    change(labour, [&](buf_block* record) {
      field::fld_put_num(record, sales::price_field::price_flags, sales::price_field::word,
                         c.price_flags);
      field::fld_put_num(record, sales::price_field::cost, sales::price_field::wide, c.cost);
      field::fld_put_num(record, sales::price_field::cost_b, sales::price_field::wide, c.cost_b);
      field::fld_put_num(record, sales::price_field::cost_c, sales::price_field::wide, c.cost_c);
      for (int at = 1; at <= 4; ++at) {
        const row each =
            at <= static_cast<int>(c.rows.size()) ? c.rows[at - 1] : row{"", "", "", ""};
        field::fld_put(record, sales::price_field::codes, at, each.code);
        field::fld_put(record, sales::price_field::breaks, at, each.brk);
        field::fld_put(record, sales::price_field::prices, at, each.price);
        field::fld_put(record, sales::price_field::factor, at, each.factor);
      }
    });
    type_line("LABOR1", c.quantity, line);
    EXPECT_EQ(text(up, line), c.price);
    EXPECT_EQ(text(pc, line), "A");
    messages();
    ++line;
  }
}

TEST_F(QuoteLines, TheUnitCostIsAPreviewThatChangesNothing) {
  const dma soy = item_address("SOY-220");
  const std::string before = record_bytes(soy);
  const dma corn = item_address("CORN-101");
  const std::string corn_before = record_bytes(corn);
  task.flag_word_1.store(0x40);
  type_line("SOY-220", "120", 1);
  type_line("CORN-101.L2401", "10", 2);
  EXPECT_EQ(text(uc), "440000");
  EXPECT_NE(text(uc, 2), "");
  EXPECT_EQ(record_bytes(soy), before);
  EXPECT_EQ(record_bytes(corn), corn_before);
  EXPECT_EQ(task.flag_word_1.bits(), 0x40u);  // the preview bit is given back
  messages();

  // A preview the inventory refuses (an item that is no stock record) leaves the bit as it was.
  put_slot_link(wb(), in, name_of("C100"), 3);
  put_slot(wb(), qo, "1", 3);
  EXPECT_EQ(preview_unit_cost(task, wb(), 3, 0), 0);
  EXPECT_EQ(task.flag_word_1.bits(), 0x40u);
  task.flag_word_1.store(0);
  messages();
}

TEST_F(QuoteLines, TheMarginTypedGivesTheCostOrThePrice) {
  const struct {
    const char* name;
    const char* price;
    const char* cost;
    const char* margin;
    const char* want_price;
    const char* want_cost;
    const char* want_margin;
  } cases[] = {
      // Without a cost the cost follows from the price, and the margin is worked out again.
      {"no cost", "800000", "0", "2500", "800000", "600000", "2500"},
      {"no cost, an odd margin", "333300", "0", "3333", "333300", "222211", "3333"},
      // With a cost the price follows, in whole hundredths.
      {"a cost", "800000", "610000", "2500", "813300", "610000", "2500"},
      {"a cost, margin 0", "800000", "610000", "0", "610000", "610000", "0"},
      {"a cost, a negative margin", "800000", "610000", "-1000", "554500", "610000", "-1001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put_slot(wb(), qo, "3", 1);
    put_slot(wb(), up, c.price, 1);
    put_slot(wb(), uc, c.cost, 1);
    type(pp, c.margin, 1);
    EXPECT_EQ(text(up), c.want_price);
    EXPECT_EQ(text(uc), c.want_cost);
    EXPECT_EQ(text(pp), c.want_margin);
    EXPECT_THAT(messages(), IsEmpty());
  }
  // A margin at or above 100 %, or no whole number, is refused; price and cost stay.
  for (const char* bad : {"10000", "15000", "150.00", "abc", ""}) {
    SCOPED_TRACE(bad);
    put_slot(wb(), up, "800000", 1);
    put_slot(wb(), uc, "610000", 1);
    type(pp, bad, 1);
    EXPECT_EQ(text(up), "800000");
    EXPECT_EQ(text(uc), "610000");
    EXPECT_EQ(text(pp), "2375");  // the line's own margin shown again
    EXPECT_THAT(messages(),
                ElementsAre(*bad ? join("44 Line 1: \"", bad,
                                        "\" is not a margin: type hundredths of a percent "
                                        "below 10000")
                                 : std::string("44 Line 1: no margin typed")));
  }
}

TEST_F(QuoteLines, ExtensionsAreCutAndTheEmptyDivisionsGiveNothing) {
  // 1.2345 at 3.3333 is 4.11495...: the extension is cut to 4.11.
  put_slot(wb(), qo, "3.3333", 1);
  type(up, "12345", 1);
  EXPECT_EQ(text(lp), "411");
  // A price of 0 has no margin; a quote without a total none either.
  put_slot(wb(), up, "", 1);
  put_slot(wb(), uc, "5000", 1);
  type(up, "0", 1);
  EXPECT_EQ(text(pp), "");
  EXPECT_EQ(text(tp), "");
  EXPECT_EQ(text(gt), "0");
  EXPECT_EQ(text(zw), "0");
  // A quantity of 0 or below counts 1.
  put_slot(wb(), uc, "", 1);
  put_slot(wb(), qo, "0", 1);
  type(up, "25000", 1);
  EXPECT_EQ(text(lp), "250");
  EXPECT_EQ(text(gt), "266");  // 2.50 and its tax of 0.16
  messages();
}

TEST_F(QuoteLines, TheTotalsTaxByTheMarkAndCountTheCostOfTheirLines) {
  put_slot(wb(), qo, "2", 1);
  put_slot(wb(), up, "1000000", 1);  // 100.00 a unit
  put_slot(wb(), uc, "600000", 1);
  put_slot(wb(), tx, "Y", 1);
  put_slot(wb(), ds, "A comment line between", 2);
  put_slot(wb(), qo, "1", 3);
  put_slot(wb(), up, "500000", 3);
  put_slot(wb(), uc, "", 3);  // no cost given
  put_slot(wb(), tx, "N", 3);
  ASSERT_TRUE(quote_totals(task, wb()));
  EXPECT_EQ(text(zw), "1300");   // 6.5 % of the 200.00 taxed
  EXPECT_EQ(text(gt), "26300");  // 250.00 and the tax
  EXPECT_EQ(text(tp), "5200");   // (250.00 - 120.00) / 250.00
}

TEST_F(QuoteLines, AKitWithoutPriceGivesItsPartsCodedFourAndTheHeaderIsTaxed) {
  type_line("SPRAY-KIT", "2", 1);
  EXPECT_EQ(text(kt, 1), "1");
  EXPECT_EQ(text(ds, 1), "Spraying Kit");
  EXPECT_EQ(text(in, 2), "HERB-25");
  EXPECT_EQ(text(qo, 2), "4");
  EXPECT_EQ(text(kt, 2), "4");
  EXPECT_EQ(text(kp, 2), "890000");
  EXPECT_EQ(text(in, 3), "LABOR1");
  EXPECT_EQ(text(qo, 3), "2");
  EXPECT_EQ(text(kt, 3), "4");
  EXPECT_EQ(text(kp, 3), "450000");
  // 4 x 89.00 and 2 x 45.00 over the kit's 2: 223.00 a kit.
  EXPECT_EQ(text(up, 1), "2230000");
  EXPECT_EQ(text(lp, 1), "44600");
  EXPECT_EQ(text(up, 2), "");
  // The kit's line is taxed by its own mark, as the order and the invoice made from the quote
  // tax it: 6.5 % of 446.00.
  EXPECT_EQ(text(tx, 1), "Y");
  EXPECT_EQ(text(zw), "2899");
  EXPECT_EQ(text(gt), "47499");
  EXPECT_EQ(task.cur_line, 4);
  EXPECT_EQ(task.cur_prompt, prompt(qo));

  // A line after the kit is taxed by its own mark.
  put_slot(wb(), tx, "N", 4);
  type_line("SOY-220", "1", 4);
  EXPECT_EQ(text(tx, 4), "Y");
  EXPECT_EQ(text(gt), std::to_string(44600 + 6200 + (50800 * 65 + 500) / 1000));
  messages();
}

TEST_F(QuoteLines, APricedKitGivesPartsWithoutPricesAndTheLinesBelowMoveWhole) {
  const dma kit = item_address("SPRAY-KIT");
  change(kit, [](buf_block* record) {
    field::fld_put(record, sales::price_field::prices, 1, "1500000");
    field::fld_put(record, sales::price_field::codes, 1, "A");
  });
  // A later line with every column the kit's parts must move past.
  put_slot(wb(), ds, "Deliver to the north field", 2);
  put_slot(wb(), uc, "1234", 2);
  put_slot(wb(), lp, "99", 2);
  put_slot(wb(), pp, "55", 2);
  put_slot_link(wb(), in, 4242, 2, 3);
  put_slot_link(wb(), ac, 777, 2, 5);
  put_slot(wb(), kp, "7", 2);
  put_slot(wb(), col0, "P0009", 2);
  put_slot(wb(), slot(9), "N9", 2);
  type_line("SPRAY-KIT", "3", 1);
  for (int part = 2; part <= 3; ++part) {
    EXPECT_EQ(text(kt, part), "2") << part;
    EXPECT_EQ(text(up, part), "") << part;
    EXPECT_EQ(text(uc, part), "") << part;
    EXPECT_EQ(text(tx, part), "") << part;
    EXPECT_EQ(link(ac, part), 0) << part;
    EXPECT_EQ(link(ac, part, 1), 0) << part;
  }
  EXPECT_EQ(text(qo, 2), "6");  // 2 a kit times 3
  EXPECT_EQ(text(up, 1), "1500000");
  EXPECT_EQ(text(ds, 4), "Deliver to the north field");
  EXPECT_EQ(text(uc, 4), "1234");
  EXPECT_EQ(text(lp, 4), "99");
  EXPECT_EQ(text(pp, 4), "55");
  EXPECT_EQ(link(in, 4, 3), 4242);
  EXPECT_EQ(link(ac, 4, 5), 777);
  EXPECT_EQ(text(kp, 4), "7");
  EXPECT_EQ(text(col0, 4), "P0009");
  EXPECT_EQ(text(slot(9), 4), "N9");
  messages();
}

TEST_F(QuoteLines, AKitOfQuantityZeroCountsOne) {
  type_line("SPRAY-KIT", "0", 1);
  EXPECT_EQ(text(qo, 2), "2");  // its parts per kit
  EXPECT_EQ(text(qo, 3), "1");
  EXPECT_EQ(text(up, 1), "2230000");  // 2 x 89.00 + 45.00 over 1
  EXPECT_EQ(text(lp, 1), "22300");
  messages();
}

TEST_F(QuoteLines, AKitPastTheLastLineInsertsNothing) {
  put_slot(wb(), ds, "The last line", max_lines - 1);
  type_line("SPRAY-KIT", "1", 1);
  EXPECT_THAT(messages(), Contains("800 Quote can't have more than 500 lines"));
  EXPECT_EQ(text(ds, max_lines - 1), "The last line");
  EXPECT_EQ(text(in, 2), "");
}

TEST_F(QuoteLines, AKitWithoutPartsIsNotAKit) {
  change(item_address("SPRAY-KIT"), [](buf_block* record) {
    for (int k = 1; k <= 3; ++k) {
      field::fld_put_num(record, sales::kit_field::components, k, 0);
      field::fld_put(record, sales::kit_field::component_qty, k, "");
      field::fld_put(record, sales::kit_field::component_text, k, "");
    }
  });
  type_line("SPRAY-KIT", "1", 1);
  EXPECT_THAT(messages(), Contains("800 Not a kit"));
  EXPECT_EQ(text(in, 2), "");
}

TEST_F(QuoteLines, APartOfAPricedKitAsksAndALineCodedFiveIsNotPriced) {
  put_slot(wb(), kt, "2");
  put_slot(wb(), qo, "1");
  error::script_answer("Price the components too", "N");
  type_item("SOY-220", 1);
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(kt), "2");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  error::script_answer("Price the components too", "Y");
  type_item("SOY-220", 1);
  EXPECT_EQ(text(kt), "");
  EXPECT_EQ(text(up), "620000");

  put_slot(wb(), kt, "5", 2);
  put_slot(wb(), qo, "1", 2);
  type_item("SOY-220", 2);
  EXPECT_EQ(text(up, 2), "");
  EXPECT_EQ(text(kt, 2), "5");
  EXPECT_EQ(text(ds, 2), "Soybean Seed 220");
  messages();
}

TEST_F(QuoteLines, AnItemTypedAgainKeepsTheLinesPrice) {
  type_line("SOY-220", "1", 1);
  put_slot(wb(), up, "555000");
  type_item("SOY-220", 1);  // typed again, without '*'
  EXPECT_EQ(text(up), "555000");
  EXPECT_EQ(text(lp), "5550");
  messages();
}

TEST_F(QuoteLines, APartPricedByItselfPricesNothingAbove) {
  // A "4" line with no "1" line above it keeps its part price and no line takes a kit price.
  put_slot(wb(), ds, "A plain line", 1);
  put_slot(wb(), kt, "4", 2);
  put_slot(wb(), qo, "2", 2);
  type_item("HERB-25", 2);
  EXPECT_EQ(text(kp, 2), "890000");
  EXPECT_EQ(text(up, 1), "");
  EXPECT_EQ(text(up, 2), "");
  messages();
}

TEST_F(QuoteLines, ASiteHandlerReplacesTheItemHandler) {
  write_whole_file(setting_path(), "SITE CODE = QELTOM\n[ANN]\nRIGHT 4,42 = 1F\n");
  start();
  type_line("SOY-220", "1", 1);
  // The site's library is absent here: its call answers that, and nothing of the line is done.
  EXPECT_EQ(basecore::call_export("tailorcode", "inventory_quote_qeltom", ""), basecore::no_module);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(link(in), 0);
  EXPECT_EQ(text(ds), "");
}

TEST_F(QuoteLines, TheLastLinePlusOneIsRefusedAndTheTotalsStay) {
  type_line("SOY-220", "120", 1);
  const std::string total = text(gt);
  messages();
  put_slot(wb(), tx, "Y", max_lines + 1);
  type(qo, "5", max_lines + 1);
  EXPECT_THAT(messages(), ElementsAre("800 Quote can't have more than 500 lines"));
  EXPECT_EQ(text(qo, max_lines + 1), "");
  EXPECT_EQ(task.cur_line, max_lines);
  EXPECT_EQ(text(gt), total);
  enter(in, "SOY-220", max_lines + 1);
  put_slot(wb(), qo, "5", max_lines + 1);
  quotes::inventory();
  EXPECT_THAT(messages(), ElementsAre("800 Quote can't have more than 500 lines"));
  EXPECT_EQ(text(in, max_lines + 1), "");
  EXPECT_EQ(text(qo, max_lines + 1), "");
  EXPECT_EQ(text(tx, max_lines + 1), "");
  EXPECT_EQ(text(gt), total);
}

TEST_F(QuoteLines, MoreThanOnHandIsToldWithTheOption) {
  gbl().option_bits.assign(check_stock, true);
  type_line("SOY-220", "301", 1);  // 300 on hand
  EXPECT_THAT(messages(), Contains("3000000 Insufficient quantity on hand"));
  type_line("SOY-220", "300", 2);
  EXPECT_THAT(messages(), IsEmpty());
  gbl().option_bits.assign(check_stock, false);
  type_line("SOY-220", "301", 3);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(QuoteLines, ASpecialPriceIsNoticed) {
  customer("C500");  // an item row of HERB-25 at 85.0000, and a discount of 2 %
  messages();
  type_line("HERB-25", "1", 1);
  EXPECT_EQ(text(up), "833000");
  EXPECT_THAT(messages(), Contains("800 Using Special Price for this customer."));
}

TEST_F(QuoteLines, ARefusedItemKeepsTheCursorOnTheItem) {
  type_line("NOSUCH-ITEM", "1", 1);
  EXPECT_EQ(wb().inventory_error, 1);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(up), "");
  messages();
}

}  // namespace
