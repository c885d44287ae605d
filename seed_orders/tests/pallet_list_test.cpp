// The pallet-tag list of an order at the site that ships on tagged pallets: whole and partial
// pallets, mixed pallets, single units for some chains and for parcels, and the numbered tags.
#include <algorithm>

#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "seed_orders/pallet_list.h"
#include "seed_orders/tests/filing_fixture.h"

namespace {

using namespace seed_orders;

TEST(SeedPallets, EachLineFillsWholePalletsAndLeavesItsRest) {
  const struct {
    std::vector<pallet_line> lines;
    texts items;
  } cases[] = {
      {{{2, 53, 18}}, {"2,18", "2,18", "2,17"}},  // a rest of 17 of 18 ships as a pallet
      {{{2, 51, 18}}, {"2,18", "2,18", "2,15,I18"}},
      {{{1, 16, 18}}, {"1,16"}},
      {{{1, 16, 20}}, {"1,16,I20"}},
      {{{1, 40, 20}, {3, 5, 20}}, {"1,20", "1,20", "3,5,I20"}},
      {{{1, 3, 1}}, {"1,1", "1,1", "1,1"}},  // single units
      {{{1, 3, 0}}, {"1,1", "1,1", "1,1"}},  // no pallet figure: single units
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pallet_items(c.lines), c.items) << join(c.items.front(), "...");
  }
}

TEST(SeedPallets, PartialPalletsShareMixedPalletsOfOneOrTwoPallets) {
  const struct {
    const char* what;
    texts items;
    int mix;
    texts mixed;
  } cases[] = {
      {"a rest alone", {"2,15,I18"}, 1, {"2,15"}},
      {"two rests that fill one pallet", {"1,20", "1,8,I20", "2,12,I20"}, 1, {"1,20", "1,8,2,12"}},
      {"a rest that does not fit waits for the next mixed pallet",
       {"1,15,I20", "2,10,I20", "3,5,I20"},
       1,
       {"1,15,3,5", "2,10"}},
      {"double mixed pallets hold twice as much",
       {"1,15,I20", "2,10,I20", "3,15,I20"},
       2,
       {"1,15,2,10,3,15"}},
      {"rests of other sizes are packed by their share of a pallet",
       {"1,10,I20", "2,9,I18", "3,9,I18"},
       1,
       // 10 of 20 is half a pallet; 9 + 9 of 18 fill one: the half stays alone
       {"2,9,3,9", "1,10"}},
      {"shares that add up to one pallet go together",
       {"1,10,I20", "2,5,I10", "3,3,I30"},
       1,
       {"1,10,2,5", "3,3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mix_pallets(c.items, c.mix), c.mixed);
  }
}

TEST(SeedPallets, TagsCarryTheirKindAndACheckDigit) {
  // 001000: 3 x (0 + 0 + 0) + (0 + 1 + 0) = 1, check digit 9.
  EXPECT_EQ(first_tag("0050007", false), "0010009");
  EXPECT_EQ(first_tag("0050007", true), "0000000");
  // 001001: 3 x (1 + 0 + 0) + (0 + 1 + 0) = 4, check digit 6.
  EXPECT_EQ(next_tag("0010009"), "0010016");
  // 001009 gives 001010: 3 x (0 + 0 + 0) + (0 + 1 + 1) = 2, check digit 8.
  EXPECT_EQ(next_tag("0010093"), "0010108");
  // A short base is padded: 0010, 3 x 0 + 1 + 3 x 0 + 0 = 1, check digit 9.
  EXPECT_EQ(first_tag("7", false), "00109");
  EXPECT_EQ(next_tag("00109"), "00116");
  // The serial carries over into a digit more, never into the kind: 0011000 gives 4, digit 6.
  EXPECT_EQ(next_tag("0019994"), "00110006");
  EXPECT_EQ(next_tag("0009991"), "00010009");
  for (const std::string tag :
       {"0010009", "0010016", "0010108", "0000000", "00109", "00116", "00110006", "00010009"}) {
    EXPECT_EQ(acctutil::check_digit(std::string_view(tag).substr(0, tag.size() - 1)),
              tag.back() - '0')
        << tag;
  }
}

struct SeedPalletFiling : SeedFiling {
  void SetUp() override {
    settings(
        "SITE CODE = TOLVENMAR\n"
        "SHIPMENT PREFIX = 0614141\n"
        "PALLET SINGLE UNIT CHAINS = Corner Seed; Prairie Depot\n"
        "PALLET PARCEL CHAIN = Parcel Farms\n"
        "PALLET DOUBLE MIX CHAIN = Twin Farms\n");
    // SB-2950 ships 18 units to a pallet.
    change(item("SB-2950"),
           [](buf_block* r) { field::fld_put(r, seed_item::pallet_units, 1, "18"); });
  }
  std::string pallet_counter() const {
    return docnumber::next_doc_number(db, "zr", "pt", 0, gbl().station_text.get());
  }
  // An order of SB-2950.L601 with these second quantities on its lines, for the address line.
  void type_pallet_order(std::string_view address, const std::vector<std::string>& quantities) {
    start();
    for (size_t k = 0; k < quantities.size(); ++k) {
      const int line = static_cast<int>(k) + 1;
      type_order("C100", "L601", quantities[k], line);
      put_slot(wb(), oq, quantities[k], line);
    }
    put_slot(wb(), address_line, address);
    put_slot(wb(), pt_slot, pallet_counter());
  }
  static constexpr auto pt_slot = static_cast<slot>(slot_of_code("PT"));
};

TEST_F(SeedPalletFiling, TheFiledOrderListsItsPalletsUnderNumberedTags) {
  ASSERT_TRUE(docnumber::store_doc_number(db, "zr", "pt", 0, gbl().station_text.get(), "0050007"));
  type_pallet_order("Miller Family Farms, 410 County Road 9", {"53", "3"});
  file();
  wait_posted();
  // Three pallets of line 1 (the last of 17), and the 3 units of line 2 on a mixed one.
  EXPECT_EQ(stored_text("7002", seed_order::pallet_tags),
            "0010009,1,18;0010016,1,18;0010023,1,17;0010030,2,3");
  EXPECT_EQ(pallet_counter(), "0010047");
  EXPECT_THAT(shown(), IsEmpty());
  // The next order's tags follow: none is given out twice.
  type_pallet_order("Miller Family Farms", {"1"});
  file();
  wait_posted();
  EXPECT_EQ(stored_text("7003", seed_order::pallet_tags), "0010047,1,1");
  EXPECT_EQ(pallet_counter(), "0010054");
}

TEST_F(SeedPalletFiling, ChainsShipSingleUnitsOrDoubleMixedPallets) {
  const struct {
    const char* address;
    std::vector<std::string> quantities;
    const char* list;  // the tags of counter 0010009 on
  } cases[] = {
      // A single-unit chain, named at the start of the address line only (any case).
      {"corner seed #12, Elm Grove", {"2"}, "0000000,1,1;0000017,1,1"},
      {"Elm Grove, Corner Seed", {"2"}, "0010009,1,2"},
      {"Twin Farms, Ames", {"15", "15", "6"}, "0010009,1,15,2,15,3,6"},
      // No rest fits beside another on one pallet: each rest is a pallet of its own.
      {"Elm Grove", {"15", "15", "6"}, "0010009,1,15;0010016,2,15;0010023,3,6"},
      {"Elm Grove", {"10", "8"}, "0010009,1,10,2,8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_TRUE(
        docnumber::store_doc_number(db, "zr", "pt", 0, gbl().station_text.get(), "0010009"));
    type_pallet_order(c.address, c.quantities);
    file();
    wait_posted();
    EXPECT_EQ(stored_text(std::string(task.handover_text), seed_order::pallet_tags), c.list);
  }
}

TEST_F(SeedPalletFiling, AParcelChainShipsLightOrdersAsSingleUnits) {
  // A unit of SB-2950 in lot L601 weighs 50 pounds.
  const struct {
    const char* units;  // 6 units: 300 lb; 7: 350 lb; 8: 400 lb
    const char* ship_via;
    const char* answer;  // null: not asked
    bool single;
  } cases[] = {
      {"6", "", nullptr, true},  {"7", "", "Y", true},
      {"7", "", "N", false},     {"7", "TRUCK [DOCK 4]", nullptr, false},
      {"8", "", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.units, " ", c.ship_via));
    ASSERT_TRUE(
        docnumber::store_doc_number(db, "zr", "pt", 0, gbl().station_text.get(), "0010009"));
    type_pallet_order("Parcel Farms Ltd", {c.units});
    put_slot(wb(), sv, c.ship_via);
    if (c.answer) error::script_answer("Ship by parcel carrier", c.answer);
    file();
    wait_posted();
    const std::string list = stored_text(std::string(task.handover_text), seed_order::pallet_tags);
    EXPECT_EQ(list.substr(0, 3), c.single ? "000" : "001") << list;
    EXPECT_EQ(std::ranges::count(list, ';') + 1, c.single ? std::stoi(c.units) : 1) << list;
    EXPECT_EQ(shown(), c.answer ? texts{"100400 Ship by parcel carrier"} : texts{});
  }
}

TEST_F(SeedPalletFiling, ARefiledListIsMadeAgainOnlyWhenTheUserSaysSo) {
  ASSERT_TRUE(docnumber::store_doc_number(db, "zr", "pt", 0, gbl().station_text.get(), "0010009"));
  type_pallet_order("Elm Grove", {"2"});
  file();
  wait_posted();
  ASSERT_EQ(stored_text("7002", seed_order::pallet_tags), "0010009,1,2");
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    show_order("7002", true);
    shown();
    put_slot(wb(), qo, "20");
    put_slot(wb(), oq, "20");
    wb().entry_made = wb().order_changed = 1;
    error::script_answer("Re-create pallet tag list", answer);
    file();
    wait_posted();
    EXPECT_THAT(shown(), ElementsAre("100400 Re-create pallet tag list"));
    EXPECT_EQ(stored_text("7002", seed_order::pallet_tags),
              answer[0] == 'N' ? "0010009,1,2" : "0010016,1,18;0010023,1,2");
  }
}

}  // namespace
