// The discount lines under an item line: one per type chosen from the "Discount Type" list (or
// the item's only type), each on the price left by those before it, with its account.
#include <cstring>

#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/dbselect/pick_list.h"
#include "sales/document_flags.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

// Puts an item line on the screen, runs the discount step on it, and reads the lines that appear
// underneath. The picks are queued beforehand and taken one per list, because a further list is
// offered while types remain. Each discount is worked out on the price left by the ones before it.
// The accounts are checked for a type's own account, the default one, the customer's mask and the
// order's profit centre.
struct SeedDiscounts : seed_test {
  void SetUp() override {
    start();
    shown();
    soybean = find(file_kind::inventory, "SB-2950");
    sales_account = find(file_kind::ledger, "4010");
    discounts = find(file_kind::ledger, "4900");
    item_line(1);
  }
  void item_line(int line) {
    put_slot_link(wb(), in, soybean, line);
    put_slot(wb(), in, "SB-2950", line);
    put_slot(wb(), qo, "4", line);
    put_slot(wb(), oq, "4", line);
    put_slot(wb(), um, "U", line);
    put_slot(wb(), up, "1000000", line);  // 100.00
    put_slot(wb(), de, "SOYBEAN", line);
  }
  // Works on the given line by making it the current one. The item record is read afresh on each
  // call, so changes a test made to the item count, and it is released on return.
  void discount(int line = 1) {
    task.cur_line = static_cast<uint16_t>(line);
    const unique_buf item(record::rcred(db, soybean));
    item_discount(task, item.get());
  }
  void pick(const char* text) { dbselect::script_pick({dbselect::pick_kind::text, 0, text}); }
  std::vector<std::string> rows_of(const dbselect::shown_list& list) {
    std::vector<std::string> rows;
    for (const auto& row : list.rows) rows.push_back(row.texts.at(0));
    return rows;
  }
  dma soybean = 0, sales_account = 0, discounts = 0;
};

// EARLY PAY takes 10.00 off 100.00, which leaves 90.00. VOLUME then takes 4.50, which is 5% of
// 90.00; on the full price it would have been 5.00.
TEST_F(SeedDiscounts, TwoTypesEachOnThePriceLeftBeforeIt) {
  item_line(2);  // the line below moves down under the discount lines
  pick("EARLY PAY");
  pick("VOLUME");
  discount();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_GE(lists.size(), 2u);
  EXPECT_EQ(lists[0].titles, std::vector<std::string>{"Discount Type"});
  EXPECT_THAT(rows_of(lists[0]), ElementsAre("EARLY PAY", "VOLUME"));
  EXPECT_THAT(rows_of(lists[1]), ElementsAre("VOLUME"));  // the type chosen is not offered again

  const struct {
    int line;
    const char* description;
    const char* price;
  } lines[] = {{2, "EARLY PAY", "-100000"}, {3, "VOLUME", "-45000"}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.line);
    EXPECT_EQ(text(de, l.line), l.description);
    EXPECT_EQ(text(up, l.line), l.price);
    EXPECT_EQ(text(tx, l.line), "N");
    EXPECT_EQ(text(um, l.line), "E");
    EXPECT_EQ(text(qo, l.line), "4");
    EXPECT_EQ(text(oq, l.line), "4");
    EXPECT_EQ(link(in, l.line), 0);
    EXPECT_EQ(link(lg, l.line), discounts);  // the item names no account of its own
  }
  // The line that was below is below them, whole.
  EXPECT_EQ(link(in, 4), soybean);
  EXPECT_EQ(text(up, 4), "1000000");
  EXPECT_EQ(text(de, 4), "SOYBEAN");
  EXPECT_EQ(task.cur_line, 4);
  EXPECT_EQ(task.cur_prompt, prompt(oq));
  EXPECT_EQ(std::string(task.input_text), "4");
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(SeedDiscounts, NoChoiceMakesNoLine) {
  dbselect::script_pick({dbselect::pick_kind::none});
  discount();
  EXPECT_EQ(text(de, 2), "");
  EXPECT_EQ(task.cur_line, 2);
}

TEST_F(SeedDiscounts, OneFixedTypeWithoutAList) {
  // With the second name emptied only one type is left, so no list appears. The fraction is 0 and
  // the discount is a fixed 25000 per unit, which is 2.50.
  change(soybean, [](buf_block* r) {
    field::fld_put(r, seed_item::discount_names, 1, "CASH");
    field::fld_put(r, seed_item::discount_fraction, 1, "0");
    field::fld_put(r, seed_item::discount_per_unit, 1, "25000");
    field::fld_put(r, seed_item::discount_names, 2, "");
    field::fld_put_num(r, seed_item::discount_account_main, 1, 0);
  });
  change(soybean, [&](buf_block* r) {
    field::fld_put_num(r, seed_item::discount_account_main, 1, sales_account);
  });
  discount();
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
  EXPECT_EQ(text(de, 2), "CASH");
  EXPECT_EQ(text(up, 2), "-25000");
  EXPECT_EQ(text(tx, 2), "N");
  EXPECT_EQ(text(de, 3), "");
  EXPECT_EQ(link(lg, 2), sales_account);  // the type's own account
  price_line(db, 0);
  EXPECT_EQ(text(am, 2), "-1000");  // 4 at -2.50
}

TEST_F(SeedDiscounts, TheDefaultAccountUnderTheCustomersMask) {
  std::strcpy(wb().account_mask, "48*");
  pick("VOLUME");
  // After VOLUME the list comes up again with the remaining type, and this closes it.
  dbselect::script_pick({dbselect::pick_kind::none});
  discount();
  // The mask replaces the leading digits and keeps the rest: the default account 4900 under "48*"
  // becomes 4800.
  EXPECT_EQ(link(lg, 2), find(file_kind::ledger, "4800"));
  EXPECT_EQ(text(lg, 2), "4800");
}

TEST_F(SeedDiscounts, TheTypesOwnAccountWithItsLevelOrTheOrdersProfitCentre) {
  const dma centre_10 = find(file_kind::ledger, ".10"), centre_20 = find(file_kind::ledger, ".20");
  change(soybean, [&](buf_block* r) {
    // Occurrence 2 belongs to VOLUME, the second type in the list.
    field::fld_put_num(r, seed_item::discount_account_main, 2, sales_account);
    field::fld_put_num(r, seed_item::discount_account_level, 2, centre_10);
  });
  // Without a profit centre on the order the type's own level is used; with one, the order's
  // centre takes its place.
  const struct { dma profit_centre, level; } cases[] = {{0, centre_10}, {centre_20, centre_20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profit_centre);
    record::rcclr(0);
    item_line(1);
    wb().order_profit_centre = c.profit_centre;
    pick("VOLUME");
    dbselect::script_pick({dbselect::pick_kind::none});
    discount();
    EXPECT_EQ(text(de, 2), "VOLUME");
    EXPECT_EQ(link(lg, 2), sales_account);
    EXPECT_EQ(link(lg, 2, 1), c.level);
  }
  wb().order_profit_centre = 0;
}

TEST_F(SeedDiscounts, NoLinePastTheFiveHundredth) {
  item_line(500);
  pick("EARLY PAY");
  discount(500);
  EXPECT_THAT(shown(), ElementsAre("800 Order can't have more than 500 lines"));
  EXPECT_EQ(text(de, 501), "");
  EXPECT_EQ(text(up, 500), "1000000");
}

}  // namespace
