// The quantity handler: scanned codes, the two quantities kept together, the blanket discount, the
// second quantity, a price typed per pound, the prohibited-weeds call and the acreage that
// rescales the mix lines.
#include "common/seed_order_records.h"
#include "sales/document_flags.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

// SetUp starts the screen with no installation settings. A test that needs some calls begin again,
// which clears the data record and so any lines already filled. L601 is reached through the first
// lot of stored order 7000, the others by their keys.
struct SeedLineQuantities : seed_test {
  void SetUp() override { begin(""); }
  void begin(std::string_view installation) {
    settings(installation);
    start();
    // Messages and calls made by the start itself are dropped, so later checks see only what the
    // handler under test produced.
    shown();
    take_recorded_calls();
    soybean = find(file_kind::inventory, "SB-2950");
    mix = find(file_kind::inventory, "PAST-MIX");
    alfalfa = find(file_kind::inventory, "ALF-1");
    brome = find(file_kind::inventory, "BROME-2");
    const unique_buf stored(record::rcred(db, order("7000")));
    l601 = field::fld_num(stored.get(), seed_order::lot, 1);
  }
  // What the prompt loop leaves for the handler: the typed text in the prompt and the previous one.
  void type(slot s, std::string_view typed, int line = 1, std::string_view previous = "") {
    // enter also resets the exit code, the last key and goto_prompt, so it has to come before the
    // handler runs.
    enter(s, typed, line);
    std::snprintf(task.old_input, sizeof task.old_input, "%.*s", static_cast<int>(previous.size()),
                  previous.data());
    quantity();
  }
  void soy_line(int line) {
    put_slot_link(wb(), in, soybean, line);
    // The lot's link sits one prompt after the item's, hence the offset 1; link(in, 1, 1) reads it
    // back.
    put_slot_link(wb(), in, l601, line, 1);
    put_slot(wb(), in, "SB-2950.L601", line);
    put_slot(wb(), um, "U", line);
  }
  // PAST-MIX on line 1 with ALF-1 and BROME-2 at 2 and 3 below it.
  void mix_lines() {
    put_slot_link(wb(), in, mix, 1);
    put_slot(wb(), de, "PASTURE MIX", 1);
    put_slot(wb(), um, "L", 1);
    const std::pair<dma, const char*> components[] = {{alfalfa, "2"}, {brome, "3"}};
    int line = 2;
    // Both quantities start as the amount per acre, 2 and 3, which the acreage tests multiply.
    for (const auto& [item, q] : components) {
      put_slot_link(wb(), in, item, line);
      put_slot(wb(), qo, q, line);
      put_slot(wb(), oq, q, line);
      put_slot(wb(), um, "L", line);
      ++line;
    }
  }
  dma soybean = 0, mix = 0, alfalfa = 0, brome = 0, l601 = 0;
};

TEST_F(SeedLineQuantities, AScannedLotFillsAnEmptyLine) {
  change(l601, [](buf_block* r) { field::fld_put(r, seed_lot::variety_text, 1, "50# BAG:B12"); });
  begin("SCANCODEPREFIX = ~\nSCANCODESUFFIX = |\n");
  // The prefix key sends the cursor to the item prompt of the line.
  enter(qo, "");
  // Set after enter, because enter puts the last key back to 0.
  task.last_key = '~';
  quantity();
  EXPECT_EQ(task.cur_prompt, prompt(in));
  EXPECT_TRUE(has_flag(task, goto_prompt));

  // The suffix key ends the lot's code there.
  enter(in, "L601");
  task.last_key = '|';
  quantity();
  EXPECT_EQ(link(in), soybean);
  EXPECT_EQ(link(in, 1, 1), l601);
  EXPECT_EQ(text(qo), "1");
  EXPECT_EQ(text(oq), "1");
  EXPECT_EQ(text(um), "U");
  // The lot holds "50# BAG:B12"; the part before the colon is what pa shows.
  EXPECT_EQ(text(pa), "50# BAG");
  EXPECT_EQ(task.last_key, 0);
  shown();
}

TEST_F(SeedLineQuantities, TheTwoQuantitiesAndTheSecondQuantity) {
  const struct {
    slot at;
    const char* oq_before;
    const char* typed;
    const char* oq;
    const char* qo;
  } cases[] = {
      {oq, "", "12.5.0", "12.50", "12.50"},  // only the last point is taken out
      {oq, "", "1.2.3.4", "1.234", "1.234"}, {qo, "", "7..5", "", "7.5"},
      {pro, "100", "2.5", "100", "102.5"},   {pro, "100", "-0.25", "100", "99.75"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both quantities are set again for each row, since the rows share one line and would
    // otherwise start from the last result.
    put_slot(wb(), oq, c.oq_before, 1);
    put_slot(wb(), qo, "", 1);
    type(c.at, c.typed);
    if (c.at != qo) {
      EXPECT_EQ(text(oq), c.oq);
    }
    EXPECT_EQ(text(qo), c.qo);
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(SeedLineQuantities, AQuantityThatIsNoNumberIsToldOnceAndKept) {
  // The 5 stands in qo so that a refused entry in oq can be seen to leave it alone.
  put_slot(wb(), qo, "5", 1);
  for (const char* typed : {"--3", "1a", "3-"}) {
    SCOPED_TRACE(typed);
    type(oq, typed);
    // ElementsAre matches the whole list, so a second message for the same entry would fail here.
    EXPECT_THAT(shown(), ElementsAre(join("44 \"", typed, "\" is not a quantity")));
    EXPECT_EQ(text(oq), typed);
    EXPECT_EQ(text(qo), "5");
    EXPECT_TRUE(has_flag(task, goto_prompt));
  }
}

TEST_F(SeedLineQuantities, TheBlanketDiscountFillsAnEmptyDiscount) {
  // The discount prompt counts hundredths of a percent, so the blanket's millionths are divided by
  // 100: 50,000 is 5 percent and becomes 500, and 125,000 becomes 1250. A blanket of 0 leaves the
  // prompt empty.
  const struct {
    int64_t blanket;  // millionths
    const char* before;
    const char* after;
  } cases[] = {
      {50'000, "", "500"},  // 5 percent
      {125'000, "", "1250"},
      {50'000, "300", "300"},  // a discount typed stays
      {0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blanket);
    wb().blanket_discount = c.blanket;
    put_slot(wb(), di, c.before, 1);
    put_slot(wb(), up, "1000000", 1);
    type(oq, "10");
    EXPECT_EQ(text(di), c.after);
    EXPECT_EQ(text(qo), "10");
  }
}

TEST_F(SeedLineQuantities, APriceTypedPerPoundBecomesThePriceOfTheUnit) {
  // Prices count 10,000 to the dollar. A typed 8000 is multiplied by the pounds in the line's
  // unit: 8000 x 50 = 400000 for U, 8000 x 100 = 800000 for C, and unchanged for L. Without the
  // setting the price stands as typed.
  const struct {
    const char* settings;
    const char* unit;
    const char* typed;
    const char* price;
  } cases[] = {
      {"UPRICE_IS_PER_LB = Y\n", "U", "8000", "400000"},  // 0.80 a pound, 50 lb a unit
      {"UPRICE_IS_PER_LB = Y\n", "C", "8000", "800000"},  // a hundredweight
      {"UPRICE_IS_PER_LB = Y\n", "L", "8000", "8000"},
      {"UPRICE_IS_PER_LB = N\n", "U", "8000", "8000"},
      {"", "U", "8000", "8000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + c.unit);
    // The restart clears the lines, so the soybean line is filled after it in every row.
    begin(c.settings);
    soy_line(1);
    // Replaces the U that soy_line has just put there.
    put_slot(wb(), um, c.unit, 1);
    put_slot(wb(), qo, "1", 1);
    type(up, c.typed);
    EXPECT_EQ(text(up), c.price);
    shown();
  }
}

TEST_F(SeedLineQuantities, ExitCodeElevenClearsThePrice) {
  soy_line(1);
  put_slot(wb(), up, "405000", 1);
  put_slot(wb(), qo, "2", 1);
  enter(qo, "2");
  // enter leaves exit code 1, so 11 is set after it. With the price gone the amount becomes 0,
  // though the quantity is still 2.
  task.exit_code = 11;
  quantity();
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(am), "0");
  shown();
}

TEST_F(SeedLineQuantities, TheItemPromptChecksTheLotAgainstTheShipToElseTheCustomer) {
  const dma c100 = find(file_kind::name, "C100"), c200 = find(file_kind::name, "C200");
  // The ship-to wins when both links are set, the customer serves when there is none, and with
  // neither the check is still called, with 0.
  const struct {
    dma ship_to, customer, expected;
  } cases[] = {{c200, c100, c200}, {0, c100, c100}, {0, 0, 0}};
  for (const auto& c : cases) {
    put_slot_link(wb(), st, c.ship_to);
    put_slot_link(wb(), na, c.customer);
    soy_line(1);
    type(in, "SB-2950.L601");
    // Taking the calls empties the record for the next row. Contains allows for other calls made
    // by the same entry.
    EXPECT_THAT(take_recorded_calls(), Contains(join("CheckProhibited ", l601, " ", c.expected)));
    shown();
  }
}

TEST_F(SeedLineQuantities, TheAcreageRescalesTheMixLines) {
  mix_lines();
  // The steps build on one another. Acres are typed in hundredths, and each step scales by new
  // over previous: 20 x 15 / 10 = 30, then 30 x 10.5 / 15 = 21. Zero divides the old acreage out
  // again: 31.5 / 10.5 = 3. The note in the description is replaced each time, not added to.
  const struct {
    const char* previous;
    const char* typed;
    const char* alfalfa;
    const char* brome;
    const char* description;
  } steps[] = {
      {"", "1000", "20", "30", "PASTURE MIX (10 acres)"},  // per acre, times 10 acres
      {"1000", "1500", "30", "45", "PASTURE MIX (15 acres)"},
      {"1500", "1050", "21", "31.5", "PASTURE MIX (10.5 acres)"},
      {"1050", "0", "2", "3", "PASTURE MIX"},  // back to the quantities per acre
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.typed);
    type(ac, s.typed, 1, s.previous);
    EXPECT_EQ(text(qo, 2), s.alfalfa);
    EXPECT_EQ(text(oq, 2), s.alfalfa);
    EXPECT_EQ(text(qo, 3), s.brome);
    EXPECT_EQ(text(de, 1), s.description);
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(SeedLineQuantities, AnAcreageThatIsNoNumberIsToldOnceAndChangesNoLine) {
  mix_lines();
  type(ac, "1000", 1, "");
  // The second character is the letter O. The lines keep the result of the 10 acres before it.
  type(ac, "1O00", 1, "1000");
  EXPECT_THAT(shown(), ElementsAre("44 \"1O00\" is not a number of acres"));
  EXPECT_EQ(text(ac), "1O00");
  EXPECT_EQ(text(qo, 2), "20");
  EXPECT_EQ(text(de, 1), "PASTURE MIX (10 acres)");
  // Typed again, it rescales from the acreage last applied.
  type(ac, "1500", 1, "1O00");
  // The previous text is the refused entry and gives no acreage, so the 10 acres have to be
  // remembered elsewhere: 20 x 15 / 10 = 30.
  EXPECT_EQ(text(qo, 2), "30");
  EXPECT_EQ(text(qo, 3), "45");
}

TEST_F(SeedLineQuantities, ALineWithoutAnItemEndsTheMixRun) {
  mix_lines();
  put_slot(wb(), de, "a comment", 4);
  put_slot_link(wb(), in, alfalfa, 5);
  put_slot(wb(), qo, "2", 5);
  type(ac, "1000", 1, "");
  EXPECT_EQ(text(qo, 3), "30");
  EXPECT_EQ(text(qo, 5), "2");
  shown();
}

}  // namespace
