// The start of the sales-order screen: rights, settings, defaults, the prompt table and the reset.
#include "common/prompt_item.h"
#include "orders/tests/order_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/menu/menu.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"

namespace {

using namespace orders;

// Bits of a prompt's attribute word that tell how many decimals it shows.
constexpr uint64_t two_decimals = 0x200000, four_decimals = 0x800000;
// Prompt numbers fixed by the stored screen; the test of the prompt table below checks both.
constexpr uint16_t up_prompt = 44, ob_prompt = 19;

struct OrderStartup : order_test {};

TEST_F(OrderStartup, RightsOpenTheScreenSetTheEditBitAndTheSalesmanRule) {
  // In the right's value the 1 opens the screen, the 8000 adds the edit bit and the 100 lets the
  // LSV setting count. So 8000 alone closes the screen without the edit bit, and LSV = Y does
  // nothing beside a plain 1.
  const struct {
    const char* ann;
    bool closes, edit_bit;
    uint16_t lsv;
  } cases[] = {
      {"RIGHT 4,27 = 1\n", false, false, 0},
      {"RIGHT 4,27 = 8000\n", true, false, 0},
      {"RIGHT 4,9 = 1\n", true, false, 0},  // the invoice's right is not the order's
      {"RIGHT 4,27 = 8001\n", false, true, 0},
      {"RIGHT 4,27 = 1\nLSV = Y\n", false, false, 0},
      {"RIGHT 4,27 = 101\nLSV = Y\n", false, false, 1},
      {"RIGHT 4,27 = 101\nLSV = N\n", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ann);
    settings("", c.ann);
    // The flags and the salesman switch are wiped between cases, or a screen closed by one case
    // would look closed in the next. The block is null until the first start has made it.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    task.flag_word_4.store(0);
    if (block()) block()->lsv_on = 0;
    start();
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), c.closes);
    EXPECT_EQ(has_flag(task, sales::holds_edit_right), c.edit_bit);
    EXPECT_EQ(block()->lsv_on, c.lsv);
    // Prompt 9 is the order number. A start that gives up proposes none.
    EXPECT_EQ(field::fld_text(0, 9, 1), c.closes ? "" : "SO1011");
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(OrderStartup, AnotherScreenIsLeftAlone) {
  open_screen();
  // The name is changed after the screen is opened, so ini() meets a screen that is not its own
  // and must neither close it nor fill in a number.
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZB");
  orders::ini();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(field::fld_text(0, 9, 1), "");
}

TEST_F(OrderStartup, ANewOrderHasTheDefaultsOfTheCompany) {
  start();
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(dt), text::date_to_digits8(acctutil::today()));
  EXPECT_EQ(text(sd), text(dt));
  EXPECT_EQ(text(tr), "Net 30");  // the defaults' terms, as they are stored
  EXPECT_EQ(text(sv), "OUR TRUCK");
  EXPECT_EQ(text(ta), "1200");
  // Checked first, since two links of 0 would also pass the comparison that follows.
  EXPECT_NE(link(ta), 0);
  EXPECT_EQ(link(ta), wb().default_ar_account.value.main);
  EXPECT_EQ(text(sm), "");  // an order names no salesman of its own
  // Millionths: 65,000 is 6.5 percent.
  EXPECT_EQ(wb().tax_rate, 65'000);
  EXPECT_EQ(wb().default_rate, 65'000);
  EXPECT_EQ(std::string(wb().price_code), "A");
  EXPECT_EQ(wb().up_decimals, 4);
  EXPECT_EQ(wb().map_count, 34);
  EXPECT_EQ(task.date_prompt, 10);
  EXPECT_EQ(error::registered_version("ZR"), "10.2(A)");
  EXPECT_EQ(menu::window_title(), "Sales Order");
  // The start takes one reference of the shared defaults record, which quit() has to give back.
  EXPECT_EQ(sales::defaults_references(db), 1);
}

TEST_F(OrderStartup, ThePriceDecimalsFollowTheSetting) {
  // Each case gives the decimals the screen defines, the setting, and what must result. A setting
  // of 2 or 4 replaces the screen's own; an empty or unknown one keeps it. A prompt defined
  // without decimals stays so, even with the setting 4.
  const struct {
    uint64_t defined;
    const char* setting;
    uint64_t shown;
    const char* mask;
    uint16_t decimals;
  } cases[] = {
      {two_decimals, "4", four_decimals, "#####^####", 4},
      {two_decimals, "2", two_decimals, "#####^##", 2},
      {four_decimals, "2", two_decimals, "#####^##", 2},
      {four_decimals, "4", four_decimals, "#####^####", 4},
      {four_decimals, "", four_decimals, "#####^####", 4},
      {two_decimals, "X", two_decimals, "#####^##", 2},
      {0, "4", 0, "#####", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.defined, " ", c.setting));
    settings(join("UNIT PRICE DECIMALS = ", c.setting, "\n"));
    const std::string defined_mask = c.defined == two_decimals ? "#####^##"
                                     : c.defined == 0          ? "#####"
                                                               : "#####^####";
    // The stored screen is changed before ini() runs, as that is where the setting is applied.
    open_screen([&](buf_block* screen) {
      field::fld_put(screen, screen::screen_field::mask, up_prompt, defined_mask);
      field::fld_put(screen, screen::screen_field::attribute_word, up_prompt,
                     std::to_string(c.defined));
    });
    orders::ini();
    EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::mask, up_prompt), c.mask);
    // Both bits are masked, so the test also fails when the old one is left on beside the new one.
    EXPECT_EQ(item(up_prompt).attribute_word & (two_decimals | four_decimals), c.shown);
    // The choice is kept in the live prompt item and as text in the screen record, and the two
    // must agree.
    EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::attribute_word, up_prompt),
              std::to_string(item(up_prompt).attribute_word));
    EXPECT_EQ(wb().up_decimals, c.decimals);
  }
}

TEST_F(OrderStartup, OnlyASecondResetAppliesTheScreensDefaults) {
  open_screen([](buf_block* screen) {
    field::fld_put(screen, screen::screen_field::default_value, ob_prompt, "BY PHONE");
  });
  orders::ini();
  // The first reset belongs to ini() and leaves the prompt empty; the reset count decides, and
  // from 1 to 2 the default text comes in.
  EXPECT_EQ(field::fld_text(0, ob_prompt, 1), "");
  EXPECT_EQ(wb().reset_count, 1);
  reset_order_screen(task, db);
  EXPECT_EQ(field::fld_text(0, ob_prompt, 1), "BY PHONE");
  EXPECT_EQ(wb().reset_count, 2);
}

TEST_F(OrderStartup, ADateTypedStaysForNewOrdersOfTheSameDayOnly) {
  const uint16_t day = text::text_to_date("03/02/2026");
  gbl().today_date = day;
  start();
  EXPECT_EQ(text(dt), "03022026");
  // A typed date is carried to later new orders in the form it was typed, with slashes, while a
  // date taken from the day is written as eight digits.
  enter(dt, "02/27/2026");
  orders::date();
  EXPECT_EQ(std::string(wb().doc_date_text), "02/27/2026");
  reset_order_screen(task, db);
  EXPECT_EQ(text(dt), "02/27/2026");
  EXPECT_EQ(text(sd), "02/27/2026");
  // Dates are day numbers, so adding 1 gives 03/03/2026. The change of day drops the typed date.
  gbl().today_date = day + 1;
  reset_order_screen(task, db);
  EXPECT_EQ(text(dt), "03032026");
  EXPECT_EQ(text(sd), "03032026");
  enter(dt, "13/45/2026");  // no date: the date of new orders stays
  orders::date();
  EXPECT_EQ(std::string(wb().doc_date_text), "03032026");
  // Puts the shared day back to 0, so that later tests do not run on this one.
  gbl().today_date = 0;
}

TEST_F(OrderStartup, TwoResetsProposeTheSameNumber) {
  start();
  const std::string first = text(zr);
  // Proposing a number does not use it up: as nothing was stored, the reset arrives at SO1011
  // again.
  reset_order_screen(task, db);
  EXPECT_EQ(text(zr), first);
  EXPECT_EQ(first, "SO1011");
}

TEST_F(OrderStartup, EveryCodeOfTheTableIsOnTheScreenAtItsFixedNumber) {
  start();
  for (size_t s = 0; s < orders::slot_count; ++s) {
    // Some slots have no code and so no prompt to look for.
    if (prompt_codes[s].empty()) continue;
    // Asked through has_prompt because a code missing from the screen still resolves to a number,
    // 1, and would not stand out by its number alone.
    EXPECT_TRUE(has_prompt(wb(), static_cast<slot>(s))) << prompt_codes[s];
  }
  const std::pair<slot, uint16_t> fixed[] = {
      {zr, 9},  {dt, 10}, {sd, 11}, {nm, 13}, {st, 16}, {sm, 17}, {po, 18},   {ob, 19},
      {cy, 20}, {fo, 21}, {sv, 22}, {tr, 23}, {fl, 24}, {ta, 26}, {qo, 35},   {nd, 36},
      {in, 37}, {ds, 40}, {pc, 41}, {up, 44}, {ac, 46}, {tx, 51}, {col0, 73}, {slot(9), 82}};
  for (const auto& [s, number] : fixed) EXPECT_EQ(prompt(s), number) << prompt_codes[s];
  // The stored screen keeps the groups' further links where the handlers read them.
  EXPECT_EQ(prompt(in) + 3, prompt(ds));
  // 46 + 5 = 51, as 37 + 3 = 40 above: a prompt moved within its group would break these
  // distances.
  EXPECT_EQ(prompt(ac) + 5, prompt(tx));
  EXPECT_EQ(wb().map_prompts[0], 9);
  EXPECT_EQ(wb().map_fields[0], 1);
  // Entry 33 is the last of the 34 that the start counts in map_count.
  EXPECT_EQ(wb().map_prompts[33], 82);
  EXPECT_EQ(wb().map_fields[33], 24);
}

TEST_F(OrderStartup, AHandedOverOrderIsLoadedAndOtherRecordsAreNot) {
  PWS& opener = make_opener();
  std::snprintf(opener.handover_text, sizeof opener.handover_text, "FROM INVOICE");
  opener.handover_flag = 1;

  // The record is handed over by its address, where 0 means none. The check below keeps a failed
  // lookup from passing as a start without a hand-over.
  opener.handover_record = order("SO1001");
  ASSERT_NE(opener.handover_record, 0);
  start();
  EXPECT_EQ(text(zr), "SO1001");
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(std::string(wb().document.handover.text), "FROM INVOICE");
  // The start uses the hand-over up, so a later start does not load the same order again.
  EXPECT_EQ(opener.handover_record, 0);

  // A customer's name record is no order: a new order, and the hand-over is forgotten.
  opener.handover_record = name_of("C100");
  ASSERT_NE(opener.handover_record, 0);
  start();
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(std::string(wb().document.handover.text), "");
  EXPECT_EQ(opener.handover_record, 0);
  // The link to the opener goes first, or the task would keep a pointer to a released work space.
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(OrderStartup, QuitGivesBackOnlyItsOwnReferenceOfTheDefaults) {
  start();
  // A second task of the same database holds the record too.
  sales::defaults_hold other{};
  ASSERT_NE(sales::take_defaults(other, db), nullptr);
  EXPECT_EQ(sales::defaults_references(db), 2);
  orders::quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(sales::defaults_references(db), 1);
  EXPECT_NE(other.record, nullptr);
  EXPECT_EQ(field::fld_text(other.record, 2, 2), "Net 30");  // still readable
  // Given back by hand, so that no reference is left over for the tests that follow.
  sales::give_back_defaults(other);
}

TEST_F(OrderStartup, TheHandOverTextsAreTheTasksAndComeBackAtQuit) {
  PWS& opener = make_opener();
  std::snprintf(opener.handover_text, sizeof opener.handover_text, "KEPT");
  opener.handover_record = order("SO1001");
  start();
  // The task's own text is wiped after the start, so the text found after quit() can only come
  // from the copy the start saved.
  task.handover_text[0] = 0;
  orders::quit();
  EXPECT_EQ(std::string(task.handover_text), "KEPT");
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

}  // namespace
