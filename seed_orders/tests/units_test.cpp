// The unit handler: the location split off the pack text and held to the permitted ones, a unit
// digit turned into a unit definition, and the price converted into the new unit.
#include <cstring>

#include "common/seed_order_records.h"
#include "platform/_glnzb/units.h"
#include "sales/document_flags.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

struct SeedUnits : seed_test {
  void SetUp() override { begin(""); }
  void begin(std::string_view installation) {
    settings(installation);
    start();
    shown();
    wb().unit_definitions = {};  // the block outlives `ini`, and so do the definitions read
    soybean = find(file_kind::inventory, "SB-2950");
    const unique_buf stored(record::rcred(db, order("7000")));
    l601 = field::fld_num(stored.get(), seed_order::lot, 1);
    put_slot_link(wb(), in, soybean, 1);
    put_slot_link(wb(), in, l601, 1, 1);
    put_slot(wb(), qo, "2", 1);
    put_slot(wb(), um, "U", 1);
    put_slot(wb(), up, "405000", 1);
  }
  void type(slot s, std::string_view typed, std::string_view previous) {
    enter(s, typed);
    std::snprintf(task.old_input, sizeof task.old_input, "%.*s", static_cast<int>(previous.size()),
                  previous.data());
    unit_of_measure();
  }
  dma soybean = 0, l601 = 0;
};

TEST_F(SeedUnits, AUnitDigitIsADefinitionOfTheSettings) {
  const struct {
    const char* settings;
    const char* typed;
    const char* message;  // empty: none
    const char* unit;
    const char* pack;
    const char* price;
  } cases[] = {
      {"", "12", "44 Use 0 through 9", "12", "", "405000"},
      {"", "3", "44 No definition for that unit of measure", "3", "", "405000"},
      // A bag of 50 lb is the lot's unit of 50 lb: the price stays.
      {"UOM3 = 50 LB BAG\n", "3", "", "E", "50 LB BAG", "405000"},
      // A bag of 25 lb is half of it.
      {"UOM3 = 25 LB BAG\n", "3", "", "E", "25 LB BAG", "202500"},
      {"UOM0 = 100#\n", "0", "", "E", "100#", "810000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + c.typed);
    begin(c.settings);
    type(um, c.typed, "U");
    EXPECT_EQ(text(um), c.unit);
    EXPECT_EQ(text(pa), c.pack);
    EXPECT_EQ(text(up), c.price);
    if (*c.message) {
      EXPECT_THAT(shown(), ElementsAre(c.message));
      EXPECT_TRUE(has_flag(task, goto_prompt));
    } else {
      EXPECT_THAT(shown(), IsEmpty());
      EXPECT_FALSE(has_flag(task, goto_prompt));
    }
  }
}

TEST_F(SeedUnits, TheDefinitionIsReadOnceForTheWorkBlock) {
  begin("UOM3 = 50 LB BAG\n");
  type(um, "3", "U");
  settings("UOM3 = 25 LB BAG\n");
  put_slot(wb(), um, "U", 1);
  type(um, "3", "U");
  EXPECT_EQ(text(pa), "50 LB BAG");
}

TEST_F(SeedUnits, TheSameUnitAgainRepricesNothing) {
  begin("UOM3 = 25 LB BAG\n");
  type(um, "U", "U");
  EXPECT_EQ(text(up), "405000");
  // A digit on a line already in "E" is "E" again: the definition comes, the price stays.
  put_slot(wb(), um, "E", 1);
  put_slot(wb(), pa, "50 LB BAG", 1);
  type(um, "3", "E");
  EXPECT_EQ(text(um), "E");
  EXPECT_EQ(text(pa), "25 LB BAG");
  EXPECT_EQ(text(up), "405000");
  // With the price empty the line is priced afresh: code A for 2 units is 42.0000.
  std::strcpy(wb().customer_price_code, "A");
  put_slot(wb(), up, "", 1);
  type(um, "E", "E");
  EXPECT_EQ(text(up), "420000");
  EXPECT_EQ(text(am), "8400");
  shown();
}

TEST_F(SeedUnits, ThePriceConvertsBetweenUnits) {
  const struct {
    const char* from;
    const char* to;
    const char* price_before;
    const char* price_after;
  } cases[] = {
      {"U", "L", "405000", "8100"},                                  // 50 lb a unit
      {"L", "U", "8100", "405000"}, {"U", "C", "405000", "810000"},  // a hundredweight is two units
      {"C", "L", "810000", "8100"}, {"U", "A", "405000", "405000"},  // acres never convert
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    put_slot(wb(), um, c.from, 1);
    put_slot(wb(), up, c.price_before, 1);
    type(um, c.to, c.from);
    EXPECT_EQ(text(up), c.price_after);
    shown();
  }
  // The pack text of a bag: from 50 lb to 25 lb halves the price.
  put_slot(wb(), um, "E", 1);
  put_slot(wb(), up, "405000", 1);
  type(pa, "25 LB BAG", "50 LB BAG");
  EXPECT_EQ(text(up), "202500");
  // A price of 0 converts nothing.
  put_slot(wb(), up, "", 1);
  type(um, "L", "U");
  EXPECT_EQ(text(up), "");
  shown();
}

TEST_F(SeedUnits, TheLocationIsHeldToThePermittedOnes) {
  std::strcpy(wb().limit_locations, "north, West");
  const struct {
    const char* typed;
    const char* pack;
    const char* location;
    bool refused;
  } cases[] = {
      {"BAG:SOUTH BIN", "BAG", "SOUTH BIN", true},
      {"BAG:NORTH 2", "BAG", "NORTH 2", false},
      {"TOTE:the west shed", "TOTE", "the west shed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    type(pa, c.typed, "");
    EXPECT_EQ(text(pa), c.pack);
    EXPECT_EQ(text(loc), c.location);
    EXPECT_EQ(std::string(task.input_text), c.pack);
    if (c.refused) {
      EXPECT_THAT(shown(), ElementsAre("2000000 You are limited to location(s) north, West"));
      EXPECT_TRUE(has_flag(task, goto_prompt));
      EXPECT_EQ(text(up), "405000");
    } else {
      EXPECT_THAT(shown(), IsEmpty());
    }
  }
  // A line without a lot is not held.
  put_slot_link(wb(), in, 0, 1, 1);
  type(pa, "BAG:SOUTH", "");
  EXPECT_THAT(shown(), IsEmpty());
}

TEST(SeedUnitTable, APackTextNamesItsPounds) {
  const struct {
    const char* text;
    std::optional<int64_t> pounds;
  } cases[] = {
      {"50 LB BAG", 500'000},     {"50LB", 500'000},     {"22.5 lb sack", 225'000},
      {"2000# TOTE", 20'000'000}, {"BAG", std::nullopt}, {"80M", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(glnzb::pack_text_pounds(c.text), c.pounds);
  }
}

}  // namespace
