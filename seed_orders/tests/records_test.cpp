// The stored seed order's fields and the screen's prompts: every pair of the field map, the
// dates, the line origins, the receivable account's links and the status letters, there and back.
#include "platform/_glnzb/origin_text.h"
#include "platform/acctutil/acctutil.h"
#include "seed_orders/order_fields.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

struct SeedRecords : seed_test {};

TEST_F(SeedRecords, EveryMappedFieldComesBackAsItWasStored) {
  change(order("7001"), [](buf_block* r) {
    for (const mapped_field& pair : field_map) {
      // WVL is the same field as WV; the number stays, so that the order is found by it.
      if (pair.code == "WVL" || pair.code == "ON") continue;
      field::fld_put(r, pair.field, 1, join("T", pair.field, "a"));
      field::fld_put(r, pair.field, 2, join("T", pair.field, "b"));
    }
    field::fld_put(r, seed_order::pls_mark, 1, ".");  // a line not converted
    field::fld_put(r, seed_order::pls_mark, 2, ".");
  });
  start();
  show_order("7001");
  const unique_buf copy(record::rcalc(db, order_file(db)));
  store_mapped(wb(), copy.get());
  const unique_buf stored(record::rcred(db, order("7001")));
  for (const mapped_field& pair : field_map) {
    SCOPED_TRACE(pair.code);
    if (pair.code == "PL") continue;  // shown with the check mark
    if (pair.code == "VT") continue;  // made again by the loader's pricing from VX, which is no 'Y'
    EXPECT_EQ(field::fld_text(copy.get(), pair.field, 0),
              field::fld_text(stored.get(), pair.field, 0));
  }
  // Both WV and WVL show field 56.
  EXPECT_EQ(text(wv, 2), "T56b");
  EXPECT_EQ(text(wvl, 2), "T56b");
}

TEST_F(SeedRecords, WvlReplacesWvOnlyWhenItHoldsText) {
  const struct {
    const char* wv;
    const char* wvl;
    const char* stored;
  } cases[] = {{"3", "5", "5"}, {"3", "", "3"}, {"", "5", "5"}, {"", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.wv, "/", c.wvl));
    start();
    put_slot(wb(), wv, c.wv);
    put_slot(wb(), wvl, c.wvl);
    const unique_buf order(record::rcalc(db, order_file(db)));
    store_mapped(wb(), order.get());
    EXPECT_EQ(field::fld_text(order.get(), seed_order::line_id, 1), c.stored);
  }
}

TEST_F(SeedRecords, DatesOriginsAndStatusGoThereAndBack) {
  start();
  put_slot(wb(), od, "03022026");
  put_slot(wb(), sd, "");
  put_slot(wb(), dd, "not a date");
  put_slot(wb(), ddt, "04152026");
  put_slot(wb(), pa, "BAG 50", 1);
  put_slot(wb(), loc, "WH2", 1);
  put_slot(wb(), pa, "TOTE A:1", 2);
  put_slot(wb(), fl, "35G");
  const unique_buf order(record::rcalc(db, order_file(db)));
  store_dates_and_lines(wb(), order.get());
  EXPECT_EQ(field::fld_num(order.get(), seed_order::order_date, 2), text::text_to_date("03022026"));
  EXPECT_EQ(field::fld_num(order.get(), seed_order::sd_date, 2), 0);
  EXPECT_EQ(field::fld_num(order.get(), seed_order::dd_date, 2), 0);  // no date: not written
  EXPECT_EQ(field::fld_num(order.get(), seed_order::ddt_date, 2), text::text_to_date("04152026"));
  EXPECT_EQ(field::fld_text(order.get(), seed_order::origin, 1), "BAG 50:WH2");
  EXPECT_EQ(field::fld_text(order.get(), seed_order::origin, 2), "TOTE A:1:");
  EXPECT_EQ(field::fld_text(order.get(), seed_order::status, 1), "35G");
  // And back: each origin splits into what was joined.
  const struct {
    const char* pack;
    const char* location;
  } origins[] = {{"BAG 50", "WH2"}, {"TOTE A:1", ""}, {"", "WH9"}, {"", ""}, {"A:B", "C"}};
  for (const auto& [pack, location] : origins) {
    EXPECT_EQ(glnzb::code_description(glnzb::describe_element(pack, location)),
              std::make_pair(std::string(pack), std::string(location)));
  }
}

TEST_F(SeedRecords, TheAccountLinksFollowOneAnotherAndTakeTheProfitCentre) {
  const struct {
    std::array<dma, 6> on_screen;
    dma centre;
    std::array<dma, 6> stored;
  } cases[] = {
      {{0, 7, 8, 0, 0, 9}, 55, {0, 0, 0, 0, 0, 0}},     // no first link: nothing
      {{11, 0, 0, 0, 0, 0}, 55, {11, 55, 0, 0, 0, 0}},  // the centre as the second link
      {{11, 0, 0, 0, 0, 0}, 0, {11, 0, 0, 0, 0, 0}},
      {{11, 12, 0, 14, 0, 0}, 55, {11, 12, 0, 0, 0, 0}},  // the fourth follows no third
      {{11, 12, 13, 14, 15, 16}, 55, {11, 12, 13, 14, 15, 16}},
      {{11, 12, 0, 0, 0, 16}, 55, {11, 12, 0, 0, 0, 16}},  // the job whenever it is set
  };
  for (const auto& c : cases) {
    start();
    for (int k = 0; k < 6; ++k) put_slot_link(wb(), ag, c.on_screen[k], 1, k);
    wb().order_profit_centre = c.centre;
    const unique_buf order(record::rcalc(db, order_file(db)));
    store_account(wb(), order.get());
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(field::fld_num(order.get(), seed_order::account, k + 1), c.stored[k]) << k;
    }
  }
}

TEST_F(SeedRecords, TheStatusLettersAreTheFlagBits) {
  const struct {
    const char* letters;
    uint32_t bits;
  } cases[] = {{"0", seed_order::status_bit::voided},
               {"1", seed_order::status_bit::closed},
               {"2", seed_order::status_bit::refiled},
               {"3", seed_order::status_bit::contract_order},
               {"5", seed_order::status_bit::quotation},
               {"35", 0x28},
               {"G6", 0x10000 | 0x40},
               {"F", 0x8000},
               {"A", 0x400}};
  for (const auto& c : cases) {
    EXPECT_EQ(acctutil::flags_from_text(c.letters), c.bits) << c.letters;
  }
}

}  // namespace
