// Unit-price texts, the proposed number's refresh, the weight and transaction screens, and the
// void stamp.
#include "invoicing/tests/invoice_fixture.h"
#include "platform/docnumber/docnumber.h"
#include "platform/gfx/gfx.h"
#include "sales/document_flags.h"
#include "screen/paint/display.h"
#include "tests/support/test_clock.h"

namespace {

using namespace invoicing;

// With two decimals the screen shows the record's number divided by 100 and rounded half away from
// zero: 1250 gives 12.5 and so 13, -1250 gives -13, 49 gives 0. With four decimals the text passes
// unchanged, and 0 decimals act like 2. Empty text, letters and a record text with a point come
// back as they are.
TEST(PriceText, ConvertsBetweenTheScreenAndTheRecord) {
  const struct {
    uint16_t decimals;
    const char *record, *screen;
  } to_screen[] = {
      {2, "1249", "12"},       {2, "1250", "13"}, {2, "-1250", "-13"}, {2, "-1249", "-12"},
      {2, "50", "1"},          {2, "49", "0"},    {2, "5", "0"},       {2, "-50", "-1"},
      {2, "0", "0"},           {2, "", ""},       {2, "12AB", "12AB"}, {2, "1.50", "1.50"},
      {2, "1299500", "12995"}, {0, "1250", "13"}, {4, "1250", "1250"}, {4, "-5", "-5"},
  };
  for (const auto& c : to_screen) {
    SCOPED_TRACE(join(c.decimals, " ", c.record));
    EXPECT_EQ(record_price_to_screen(c.decimals, c.record), c.screen);
  }
  // The other way multiplies by 100. 1.005 has to give 100.5 and then 101; in binary floating
  // point the product falls just below the half and would round to 100, so this case guards the
  // decimal arithmetic.
  const struct {
    uint16_t decimals;
    const char *screen, *record;
  } to_record[] = {
      {2, "12", "1200"}, {2, "12.34", "1234"}, {2, "-0.5", "-50"},  {2, "", ""},
      {2, "abc", "abc"}, {4, "12", "12"},      {0, "1.005", "101"},
  };
  for (const auto& c : to_record) {
    SCOPED_TRACE(join(c.decimals, " ", c.screen));
    EXPECT_EQ(screen_price_to_record(c.decimals, c.screen), c.record);
  }
}

struct Services : invoice_test {
  Services() { start(); }
};

TEST_F(Services, ThePriceFunctionsAnswerInTheTasksWorkText) {
  block()->up_decimals = 2;
  const char* const shown = zb_putup(&task, "1250");
  EXPECT_STREQ(shown, "13");
  // The answer is a pointer into the task's block, not a copy. A caller has to use or copy the
  // text before the work text is written again.
  EXPECT_EQ(shown, block()->price_work_text);
  EXPECT_STREQ(zb_getup(&task, "12"), "1200");
  block()->up_decimals = 4;
  EXPECT_STREQ(zb_putup(&task, "1250"), "1250");
}

TEST_F(Services, TheProposedNumberIsAskedForAtMostEveryThreeSeconds) {
  test_clock clock;
  task.cur_prompt = prompt(nm);
  // A last check of 0 lies far enough back that the first call asks at once.
  block()->document.last_number_check = 0;
  const auto counter_to = [&](const char* number) {
    ASSERT_TRUE(docnumber::store_doc_number(db, "zb", "zb", 0, "", number));
  };
  counter_to("1010");
  invoicing::update_zb_no();
  EXPECT_EQ(text(zb), "1010");
  counter_to("1011");
  clock.elapsed_ms += 2'000;
  invoicing::update_zb_no();
  EXPECT_EQ(text(zb), "1010");  // too soon
  // 2,000 + 1,000 ms make exactly three seconds since the last request, and that is already
  // enough.
  clock.elapsed_ms += 1'000;
  invoicing::update_zb_no();
  EXPECT_EQ(text(zb), "1011");

  // Not while the cursor is on the number, the clerk typed one, or a stored invoice is shown.
  counter_to("1012");
  // The wait is long over, so what holds the number back in the next two calls is the cursor and
  // then the typed number, not the time.
  clock.elapsed_ms += 5'000;
  task.cur_prompt = prompt(zb);
  invoicing::update_zb_no();
  task.cur_prompt = prompt(nm);
  block()->document.typed_new_number = 1;
  invoicing::update_zb_no();
  EXPECT_EQ(text(zb), "1011");
  block()->document.typed_new_number = 0;
  // A clock set back starts the wait again from there.
  block()->document.last_number_check += 100;
  invoicing::update_zb_no();
  EXPECT_EQ(text(zb), "1011");
  clock.elapsed_ms += 3'000;
  invoicing::update_zb_no();
  EXPECT_EQ(text(zb), "1012");
}

TEST_F(Services, TheTransactionScreenOpensOnlyForAFiledInvoice) {
  // The 77 is there to be overwritten: only a call that resets the field can leave 0. The lookup
  // code staying 0 shows that no screen was asked for.
  task.handover_record = 77;
  gbl().lookup_code = 0;
  invoicing::superedit_tj();
  EXPECT_EQ(task.handover_record, 0);  // a new invoice has no transaction
  EXPECT_EQ(gbl().lookup_code, 0);
}

TEST_F(Services, TheWeightScreenOpensWithSerialLotAndLocationFeaturesOnly) {
  gbl().lookup_code = 0;
  invoicing::launch_ship();
  // The code goes from 0 to 1, which is the request to open the screen. The credit limit must be
  // checked once on the way, and any other recorded call would fail the list.
  EXPECT_EQ(gbl().lookup_code, 1);
  EXPECT_THAT(take_recorded_calls(), ElementsAre(recorded_call{"check_credit_limit", 1}));
}

TEST_F(Services, TheVoidStampIsDrawnThroughAContextOfTheTasksOwn) {
  window(800, 600);
  show_invoice("1003");
  // The invoice must be known as voided before the rounds begin, or say_void would have nothing to
  // draw.
  ASSERT_EQ(block()->void_shown[0], 1);
  const struct {
    std::array<uint8_t, 2> version;
    bool wanted;
    uint16_t painted;
  } cases[] = {{{6, 1}, false, 1}, {{6, 1}, true, 1}, {{5, 1}, false, 1}, {{6, 2}, true, 1}};
  // The stamp must be drawn for every system version and whether or not it was already wanted. The
  // painted mark is reset in each round, so a mark left by the round before can't pass for a new
  // one.
  for (const auto& c : cases) {
    SCOPED_TRACE(join(int(c.version[0]), ".", int(c.version[1]), " ", c.wanted));
    gbl().os_version = c.version;
    block()->void_shown[1] = 0;
    assign_flag(task, sales::void_stamp_wanted, c.wanted);
    // Both handles are saved before drawing: the shared context must stay untouched, and the
    // task's own must be back in place afterwards, since later painting goes on using it.
    const dc_handle shared = gbl().bitmap_dc;
    const dc_handle drawing = task.draw_dc;
    invoicing::say_void();
    EXPECT_EQ(block()->void_shown[1], c.painted);
    EXPECT_FALSE(has_flag(task, sales::void_stamp_wanted));
    EXPECT_FALSE(has_flag(task, sales::void_stamp_drawing));
    EXPECT_EQ(gbl().bitmap_dc, shared);  // never taken
    EXPECT_EQ(task.draw_dc, drawing);    // given back
  }
  gbl().os_version = {6, 1};
  // Nothing for an invoice that is not voided.
  show_invoice("1001");
  block()->void_shown[1] = 0;
  invoicing::say_void();
  EXPECT_EQ(block()->void_shown[1], 0);
}

}  // namespace
