// The line item handler: the variety and lot typed into IN fill the line from the item, the lot
// and the customer, and the line is priced.
#include "common/customer_record.h"
#include "sales/document_flags.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

// Keeps the addresses of the items and lots that the tests compare links with. begin() may be
// called again inside a test to go on under other settings, and it reads the addresses anew.
struct SeedInventory : seed_test {
  void SetUp() override { begin(""); }
  void begin(std::string_view installation) {
    settings(installation);
    start();
    told();
    take_recorded_calls();
    soybean = find(file_kind::inventory, "SB-2950");
    hybrid = find(file_kind::inventory, "CN-8120");
    inoculant = find(file_kind::inventory, "INOC-S");
    // The lots are reached through orders: the first line of 7000 holds L601 and that of 7001
    // holds L602.
    const unique_buf stored(record::rcred(db, order("7000")));
    l601 = field::fld_num(stored.get(), seed_order::lot, 1);
    const unique_buf other(record::rcred(db, order("7001")));
    l602 = field::fld_num(other.get(), seed_order::lot, 1);
  }
  std::vector<std::string> told() {
    std::vector<std::string> kept;
    for (std::string& each : shown()) {
      if (!each.starts_with("2c00 ") && !each.starts_with("c00 ")) kept.push_back(std::move(each));
    }
    return kept;
  }
  // Marks the data as changed after enter(), so the handler runs as it does for a field the clerk
  // has edited. The messages stay for the test to check.
  void type_item(std::string_view typed, int line = 1) {
    enter(in, typed, line);
    set_flag(task, data_changed);
    inventory();
  }
  // Unlike type_item(), this drops the messages, so what told() gives later comes from the line
  // alone.
  void type_customer(std::string_view id) {
    enter(na, id);
    seed_orders::name();
    told();
  }
  // Goes through the name record, whose first field holds the address of the customer record.
  dma customer_record(std::string_view id) const {
    const unique_buf name(record::rcred(db, find(file_kind::name, id)));
    return field::fld_num(name.get(), 1, 1);
  }
  dma soybean = 0, hybrid = 0, inoculant = 0, l601 = 0, l602 = 0;
};

TEST_F(SeedInventory, AVarietyAndLotFillTheLineAndPriceIt) {
  type_customer("C100");
  // The quantity comes first because the price depends on it: 120 is past the break at 100.
  put_slot(wb(), qo, "120", 1);
  type_item("SB-2950.L601");
  EXPECT_EQ(link(in), soybean);
  EXPECT_EQ(link(in, 1, 1), l601);
  EXPECT_EQ(text(um), "U");
  EXPECT_EQ(text(de), "SOY SOYBEAN, PRAIRIE 2950");
  EXPECT_EQ(text(up), "405000");  // code A, 120 units past the break of 100
  // 40.50 with four decimals is 405000; times 120 it is 4860.00, held with two decimals as 486000.
  EXPECT_EQ(text(am), "486000");
  EXPECT_EQ(text(ps), "450800");
  EXPECT_EQ(text(tx), "Y");
  EXPECT_FALSE(text(lg).empty());
  // 486000 plus 6.5 percent, which is 31590, makes 517590.
  EXPECT_EQ(text(gt), "517590");  // with the 6.5 percent of C100's area
  EXPECT_EQ(text(tp), "6,000");
  EXPECT_THAT(take_recorded_calls(), IsEmpty());
  // The soybean has discount types: the clerk is asked, and the answer is no.
  EXPECT_THAT(told(), ElementsAre("400 Calculate a discount for this item"));
}

TEST_F(SeedInventory, ATextThatNamesNoVarietyOrLotIsRefused) {
  // An unknown variety, a known variety with an unknown lot, and a lone asterisk. In the second
  // case the variety that was found must not be linked either.
  for (const char* typed : {"SB-9999", "SB-2950.L699", "*"}) {
    SCOPED_TRACE(typed);
    type_item(typed);
    EXPECT_EQ(link(in), 0);
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_THAT(told(), ElementsAre(join("44 Variety or lot not found: ", typed)));
  }
  EXPECT_THAT(take_recorded_calls(), IsEmpty());
}

TEST_F(SeedInventory, Taxability) {
  // The class of the item goes before the setting: NTX gives N although items are taxable by
  // default, and TAX gives Y although the setting says N. A tax text on the order turns an
  // otherwise taxable line to N.
  const struct {
    const char* setting;
    const char* item_class;
    const char* tax_text;
    const char* expected;
  } cases[] = {
      {"", "NTX", "", "N"},
      {"", "", "", "Y"},
      {"ALLITEMSTAXABLE = N\n", "", "", "N"},
      {"ALLITEMSTAXABLE = N\n", "TAX", "", "Y"},
      {"", "", "EXEMPT", "N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + c.item_class + c.tax_text);
    // The item stays changed in the database from round to round, so every row writes its class,
    // the empty one included.
    change(hybrid,
           [&](buf_block* r) { field::fld_put(r, seed_item::item_class, 1, c.item_class); });
    begin(c.setting);
    // Filled after begin(), and the tax slot is emptied, so that the result is the handler's
    // choice and not a leftover.
    std::strcpy(wb().tax_text, c.tax_text);
    put_slot(wb(), tx, "", 1);
    type_item("CN-8120");
    EXPECT_EQ(text(tx), c.expected);
    told();
  }
}

TEST_F(SeedInventory, TheDescriptionFollowsTheSettings) {
  // Three distinct words make the order of the parts readable in the result. By default category
  // and variety come first and the description follows after a comma.
  change(hybrid, [](buf_block* r) {
    field::fld_put(r, seed_item::variety, 1, "HYBRID");
    field::fld_put(r, seed_item::description, 1, "X123");
    field::fld_put(r, seed_item::category, 1, "CORN");
  });
  const struct {
    const char* settings;
    const char* description;
  } cases[] = {
      {"VARIETYFIRST = Y\n", "X123 CORN HYBRID"},
      {"VARIETYFIRST = Y\nCATEGORYLAST = Y\n", "X123 HYBRID, CORN"},
      {"CATEGORYLAST = Y\n", "HYBRID, CORN, X123"},
      {"", "CORN HYBRID, X123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    begin(c.settings);
    // Emptied because a description already on the line can be kept when the same item is typed
    // again.
    put_slot(wb(), de, "", 1);
    type_item("CN-8120");
    EXPECT_EQ(text(de), c.description);
    told();
  }
}

TEST_F(SeedInventory, GerminationFromTheEntryOrTheViableText) {
  change(l601, [](buf_block* r) {
    // Hard seed counts as germinating: 8500 plus 500 gives the 9000 expected below.
    field::fld_put(r, seed_lot::germination, 1, "8500");
    field::fld_put(r, seed_lot::hard_seed, 1, "500");
  });
  type_item("SB-2950.L601");
  EXPECT_EQ(text(ge), "9000");
  change(l601, [](buf_block* r) {
    // With no hard seed the viable figure is taken, 9200, even though the germination of 8500 is
    // still stored.
    field::fld_put(r, seed_lot::hard_seed, 1, "");
    field::fld_put(r, seed_lot::viable, 1, "9200");
  });
  put_slot(wb(), ge, "", 1);
  type_item("SB-2950.L601");
  EXPECT_EQ(text(ge), "9200");
  told();
}

TEST_F(SeedInventory, TheCostComesFromTheParentLot) {
  // The cost is written to L601 but L602 is typed. The line keeps its link to L602 and takes only
  // the cost from the parent.
  change(l601, [](buf_block* r) { field::fld_put(r, seed_lot::unit_cost, 1, "125000"); });
  type_item("SB-2950.L602");
  EXPECT_EQ(link(in, 1, 1), l602);
  EXPECT_EQ(text(uc), "125000");
  told();
}

TEST_F(SeedInventory, ANonSeedItemTakesItsOwnAccountAndTheNonSeedRate) {
  begin("SEEDTAXRATE = 2\nNONSEEDTAXRATE = 6.5\n");
  const dma sales = find(file_kind::ledger, "4010");
  const dma other = find(file_kind::ledger, "1200");
  // Gives the item an account that differs from the customer's, so the link shows which of the two
  // won.
  change(inoculant,
         [&](buf_block* r) { field::fld_put_num(r, seed_item::sales_account_main, 3, other); });
  // Cleared as a whole before the main part is set, so no other part of an earlier account
  // remains.
  wb().customer_line_account.value = {};
  wb().customer_line_account.value.main = sales;
  put_slot(wb(), qo, "4", 1);
  type_item("INOC-S");
  EXPECT_EQ(link(lg), other);
  // The rates are held with four decimals: 6.5 becomes 65000, and the seed rate of 2 becomes
  // 20000.
  EXPECT_EQ(text(vr), "65000");
  // A seed line takes the customer's account and the seed rate.
  type_item("SB-2950.L601", 2);
  EXPECT_EQ(link(lg, 2), sales);
  EXPECT_EQ(text(vr, 2), "20000");
  told();
}

TEST_F(SeedInventory, ACommentLineTakesTheCustomersAccountAndMovesToTheDescription) {
  const dma sales = find(file_kind::ledger, "4010");
  wb().customer_line_account.value = {};
  wb().customer_line_account.value.main = sales;
  // Empty item text makes a comment line: no item is linked, yet the line gets an account and the
  // cursor goes on to the description.
  type_item("", 3);
  EXPECT_EQ(link(lg, 3), sales);
  EXPECT_EQ(task.cur_prompt, prompt(de));
  EXPECT_EQ(link(in, 3), 0);
}

TEST_F(SeedInventory, AnotherLotOfTheSameItemKeepsTheItemsTexts) {
  type_item("SB-2950.L601");
  // Stands for what the clerk changes after the first lot. Two of these texts belong to the item
  // and survive the new lot; the other two belong to the lot and do not.
  put_slot(wb(), de, "MY SOYBEANS", 1);
  put_slot(wb(), tra, "RR2", 1);
  put_slot(wb(), qu, "CRT", 1);
  put_slot(wb(), td, "0315", 1);
  type_item("SB-2950.L602");
  EXPECT_EQ(text(de), "MY SOYBEANS");
  EXPECT_EQ(text(tra), "RR2");
  EXPECT_EQ(text(qu), "");
  EXPECT_EQ(text(td), "02/15/2026");  // what was typed is gone: L602 takes its parent's
  told();
}

TEST_F(SeedInventory, Line501IsRefused) {
  // Filled beforehand, so that the empty slots afterwards prove that the refused line was cleared.
  // The cursor goes back to 500, the last line allowed.
  put_slot(wb(), qo, "3", 501);
  put_slot(wb(), up, "10000", 501);
  type_item("CN-8120", 501);
  EXPECT_THAT(told(), ElementsAre("800 Order can't have more than 500 lines"));
  EXPECT_EQ(task.cur_line, 500);
  EXPECT_EQ(text(qo, 501), "");
  EXPECT_EQ(text(up, 501), "");
  EXPECT_EQ(link(in, 501), 0);
}

TEST_F(SeedInventory, TheCustomersOwnPriceWinsAndThePriceTableServesWithItsSetting) {
  change(customer_record("C100"), [&](buf_block* r) {
    // The item and its price are parallel lists, joined by position 1. The 390000 set here beats
    // the 405000 that price code A gives for the same 120 units.
    field::fld_put_num(r, customer::special_prices, 1, soybean);
    field::fld_put(r, seed_customer::special_price, 1, "390000");
    field::fld_put(r, seed_customer::item_price_code, 1, "B");
  });
  type_customer("C100");
  put_slot(wb(), qo, "120", 1);
  type_item("SB-2950.L601");
  EXPECT_EQ(text(up), "390000");
  EXPECT_EQ(std::string(wb().item_price_code), "B");

  // C200 has no price of its own for this item here: with the setting the price table supplies
  // one, and without it the price stays empty for the clerk.
  for (const auto& [setting, price] :
       {std::pair{"USEPRICETABLE = Y\n", "2500000"}, std::pair{"", ""}}) {
    SCOPED_TRACE(setting);
    begin(setting);
    type_customer("C200");
    put_slot(wb(), qo, "2", 1);
    type_item("CN-8120");
    EXPECT_EQ(text(up), price);
  }
  told();
}

}  // namespace
