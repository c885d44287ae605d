// The start of the quote screen: rights, the seed edition's redirect, settings, defaults, the
// prompt table, the reset and leaving the screen.
#include "common/find_pws.h"
#include "common/module_handlers.h"
#include "platform/acctutil/acctutil.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"
#include "platform/index/index.h"
#include "platform/menu/menu.h"
#include "quotes/tests/quote_fixture.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/cost_mode.h"
#include "sales/defaults_cache.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/company.h"
#include "screen/task/work_space.h"

extern "C" const module_handler_table module_handlers;

namespace {

using namespace quotes;

// The number that slot `ob` has in the fixed list further down. A constant is needed because one
// test alters the screen record before ini() has run.
constexpr uint16_t ob_prompt = 12;

struct QuoteStartup : quote_test {};

TEST_F(QuoteStartup, RightsOpenTheScreenSetTheEditBitAndTheSalesmanRule) {
  // Each row gives the annotations and what the start makes of them. 8000 alone closes the screen
  // and leaves the edit bit clear, while 8001 opens it with the bit set, so the edit right counts
  // only together with the right to open. The last field needs both halves: 1 with LSV = Y gives
  // 0, 101 with Y gives 1, and 101 with N gives 0 again.
  const struct {
    const char* ann;
    bool closes, edit_bit;
    uint16_t lsv;
  } cases[] = {
      {"RIGHT 4,42 = 1\n", false, false, 0},
      {"RIGHT 4,42 = 8000\n", true, false, 0},
      {"RIGHT 4,27 = 1\n", true, false, 0},  // the order's right is not the quote's
      {"RIGHT 4,42 = 8001\n", false, true, 0},
      {"RIGHT 4,42 = 1\nLSV = Y\n", false, false, 0},
      {"RIGHT 4,42 = 101\nLSV = Y\n", false, false, 1},
      {"RIGHT 4,42 = 101\nLSV = N\n", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ann);
    settings("", c.ann);
    // The rows share one task, so the flags of a refused row must not reach the next: row two sets
    // close_screen, and row four expects it clear.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    task.flag_word_4.store(0);
    // The block may not exist before the first start. Later rows find the one already made, in
    // which row six has left a 1, while row seven expects 0.
    if (block()) block()->lsv_on = 0;
    start();
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), c.closes);
    EXPECT_EQ(has_flag(task, sales::holds_edit_right), c.edit_bit);
    EXPECT_FALSE(has_flag(task, sales::rights_query));  // the start-up work bit is cleared
    EXPECT_EQ(block()->lsv_on, c.lsv);
    // A refused start ends before a number is proposed, so the prompt stays empty.
    EXPECT_EQ(text(qn), c.closes ? "" : "Q2005");
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(QuoteStartup, TheSeedEditionEntersQuotesOnItsOrderScreen) {
  gbl().station.seed_edition = true;
  gbl().quote_mode_request = 0;
  start();
  // Reset at once, so that nothing after this one start still runs as the seed edition.
  gbl().station.seed_edition = false;
  // The redirect is a request left in the global state. The screen itself then gives up with the
  // same two flags as a start without the right.
  EXPECT_EQ(gbl().quote_mode_request.load(), 1);
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_TRUE(has_flag(task, sales::start_gave_up));
  EXPECT_FALSE(has_flag(task, sales::rights_query));
  EXPECT_EQ(text(qn), "");  // no quote was begun here
  gbl().quote_mode_request = 0;
  // Reading the messages also empties the list, so this drops what the start may have shown.
  shown();
}

TEST_F(QuoteStartup, AnotherScreenIsLeftAlone) {
  open_screen();
  // ini() goes by the screen name in the task. With another name there it must neither close the
  // screen nor fill prompt 8.
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  quotes::ini();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(field::fld_text(0, 8, 1), "");
}

TEST_F(QuoteStartup, TheCostingModeFollowsTheDefaultsCode) {
  // The modes do not rise with the codes: "3" gives 64 but "5" gives 32. A code outside 2 to 5,
  // the empty one included, falls back to 1, and a leading blank is skipped, so " 3" is read as
  // "3".
  const std::pair<const char*, uint16_t> cases[] = {{"2", 2},  {"3", 64}, {"4", 128},
                                                    {"5", 32}, {"1", 1},  {"", 1},
                                                    {"6", 1},  {"X", 1},  {" 3", 64}};
  for (const auto& [code, mode] : cases) {
    EXPECT_EQ(sales::cost_mode_of(code), mode) << code;
  }
  start();
  EXPECT_EQ(wb().cost_mode, 64);  // the demo's code "3"
}

TEST_F(QuoteStartup, ANewQuoteHasTheDefaultsOfTheCompanyAndExpiresThirtyDaysOn) {
  // Fixes today so that the dates below can be written out. Thirty days from 15 March are 16 to
  // the end of the month and 14 in April, hence 04142026.
  gbl().today_date = text::text_to_date("03/15/2026");
  start();
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(dt), "03152026");
  EXPECT_EQ(text(nc), "03152026");
  EXPECT_EQ(text(ex), "04142026");
  EXPECT_EQ(text(tr), "Net 30");
  EXPECT_EQ(text(sv), "OUR TRUCK");
  EXPECT_EQ(text(ta), "1200");
  // An account prompt holds a link besides its text. It must be the main account of the defaults,
  // not merely some record whose text reads 1200.
  EXPECT_NE(link(ta), 0);
  EXPECT_EQ(link(ta), wb().default_ar_account.value.main);
  EXPECT_NE(wb().line_account.value.main, 0);
  EXPECT_EQ(wb().tax_rate, 65'000);
  EXPECT_EQ(wb().default_tax_rate, 65'000);
  EXPECT_EQ(std::string(wb().price_code), "A");
  EXPECT_EQ(wb().map_count, 26);
  EXPECT_EQ(task.date_prompt, 10);
  EXPECT_EQ(error::registered_version("QUOTE"), "11.0(B)");
  EXPECT_EQ(menu::window_title(), "Quotation");
  // The start takes one reference to the shared defaults record, and quit() has to give it back.
  EXPECT_EQ(sales::defaults_references(db), 1);

  // A date typed stays the date of new quotes for the day, and the expiry follows it.
  enter(dt, "03/20/2026");
  // enter() only fills the prompt. The date handler is what takes the text into doc_date_text and
  // moves the expiry, here from 20 March to 19 April.
  quotes::date();
  EXPECT_EQ(std::string(wb().doc_date_text), "03/20/2026");
  EXPECT_EQ(text(ex), "04192026");
  reset_quote_screen(task, db);
  // After a reset the typed text itself comes back, with its slashes, whereas the first start
  // wrote eight plain digits. The expiry has eight digits in both cases.
  EXPECT_EQ(text(dt), "03/20/2026");
  EXPECT_EQ(text(nc), "03/20/2026");
  EXPECT_EQ(text(ex), "04192026");
  enter(dt, "13/45/2026");  // no date: the date of new quotes stays
  quotes::date();
  EXPECT_EQ(std::string(wb().doc_date_text), "03/20/2026");
}

TEST_F(QuoteStartup, TheDateIntervalKnowsThirtyDaysOnly) {
  const uint16_t day = text::text_to_date("12/20/2026");
  // The interval crosses the year: 11 days to 31 December and 19 more give 19 January 2027.
  EXPECT_EQ(text::date_to_digits8(batchwork::date_advance(8, day)), "01192027");
  // No date stays no date, and silently: the single message expected below belongs to code 3.
  EXPECT_EQ(batchwork::date_advance(8, 0), 0);
  EXPECT_EQ(batchwork::date_advance(3, day), 0);
  EXPECT_THAT(shown(), ElementsAre("4 Date interval code 3 is not known"));
}

TEST_F(QuoteStartup, OnlyASecondResetAppliesTheScreensDefaults) {
  // The default goes into the screen record before ini() runs, so the empty prompt after the first
  // reset shows that it was passed over, not that it was absent.
  open_screen([](buf_block* screen) {
    field::fld_put(screen, screen::screen_field::default_value, ob_prompt, "BY PHONE");
  });
  quotes::ini();
  EXPECT_EQ(field::fld_text(0, ob_prompt, 1), "");
  // ini() does the first reset itself, and this count is how the two resets can be told apart.
  EXPECT_EQ(wb().reset_count, 1);
  reset_quote_screen(task, db);
  EXPECT_EQ(field::fld_text(0, ob_prompt, 1), "BY PHONE");
  EXPECT_EQ(wb().reset_count, 2);
}

TEST_F(QuoteStartup, TheProposedNumberIsNotTaken) {
  start();
  EXPECT_EQ(text(qn), "Q2005");
  // Neither a reset nor clear() may use up the number. If a proposal advanced the counter, the
  // later reads would give a number after Q2005.
  reset_quote_screen(task, db);
  quotes::clear();
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(sales::counter_number(task, quote_module()), "Q2005");
}

TEST_F(QuoteStartup, EveryCodeOfTheTableIsOnTheScreenAtItsFixedNumber) {
  start();
  for (size_t s = 0; s < quotes::slot_count; ++s) {
    // A slot number without a code is a gap in the table and must keep 0.
    if (prompt_codes[s].empty()) {
      EXPECT_EQ(wb().prompt_slots[s], 0) << s;
      continue;
    }
    EXPECT_TRUE(has_prompt(wb(), static_cast<slot>(s))) << prompt_codes[s];
  }
  // These numbers belong to the screen's layout. The numbered columns run on from col0, so slot(5)
  // is 68 + 5 = 73.
  const std::pair<slot, uint16_t> fixed[] = {
      {zr, 9},  {dt, 10}, {nm, 11}, {ob, 12},   {oo, 13},      {ex, 16},      {sm, 17},
      {nc, 18}, {qo, 26}, {in, 27}, {ds, 30},   {pc, 31},      {uc, 32},      {up, 33},
      {lp, 35}, {tx, 36}, {fl, 43}, {col0, 68}, {slot(1), 69}, {slot(5), 73}, {slot(9), 77}};
  for (const auto& [s, number] : fixed) EXPECT_EQ(prompt(s), number) << prompt_codes[s];
  // The groups' further links are where the handlers read them.
  EXPECT_EQ(prompt(in) + 3, prompt(ds));
  // The two map arrays are parallel: entry i pairs a prompt with a field number. Entry 25 is the
  // last of the 26 that map_count gives, and its prompt 77 is that of slot(9).
  EXPECT_EQ(wb().map_prompts[0], prompt(qn));
  EXPECT_EQ(wb().map_fields[0], 1);
  EXPECT_EQ(wb().map_prompts[6], 32);  // UC into the unit-cost field
  EXPECT_EQ(wb().map_fields[6], 30);
  EXPECT_EQ(wb().map_prompts[25], 77);
  EXPECT_EQ(wb().map_fields[25], 24);
}

TEST_F(QuoteStartup, TheExportsHaveTheirNumbers) {
  // The order is the contract, because a function's number is its place counted from 1: ini is 1
  // and version_info is 22. A name put in the middle would renumber those behind it.
  const char* const names[] = {
      "ini",           "next",        "previous",  "group",       "setkey",   "clear",
      "view",          "delet",       "quit",      "file",        "order",    "date",
      "name",          "inventory",   "quantity",  "savescreen",  "savefile", "purchase_invoice",
      "did_it_change", "launch_ship", "quote_mmd", "version_info"};
  // An assertion, because the loop indexes the entries by the length of the list of names and must
  // not run past a shorter table.
  ASSERT_EQ(module_handlers.count, std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(module_handlers.entries[i].function, static_cast<int16_t>(i + 1));
    EXPECT_STREQ(module_handlers.entries[i].name, names[i]);
    EXPECT_NE(module_handlers.entries[i].run, nullptr);
  }
}

TEST_F(QuoteStartup, SavescreenNeedsAStoredQuote) {
  start();
  EXPECT_EQ(text(qn), "Q2005");
  quotes::savescreen();          // no stored quote loaded: nothing changes
  EXPECT_EQ(text(fl), "");
  EXPECT_EQ(text(mode_label), "Add:");
}

TEST_F(QuoteStartup, AHandedOverQuoteIsTakenAndItsTextsComeBackAtQuit) {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  // Makes the test's own task the current one again after the opener has been created.
  screen::PutPWS(current);
  task.pws_parent = &opener;
  std::snprintf(opener.handover_text, sizeof opener.handover_text, "FROM ORDER");
  opener.handover_flag = 1;
  const int file = record::dadfil(db, sales_order::file_name);
  const unique_buf index(indexes::index_open(db, file, sales_order::number_index));
  index_key key = key_of("Q2002");
  opener.handover_record = record::ixbest(db, index.get(), key);
  ASSERT_NE(opener.handover_record, 0);
  // Kept as a copy, because the start sets the opener's field to 0 when it takes the record.
  const dma handed = opener.handover_record;
  start();
  EXPECT_EQ(wb().document.loaded_address, handed);
  EXPECT_EQ(text(qn), "Q2002");  // loaded
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(std::string(wb().document.handover.text), "FROM ORDER");
  EXPECT_EQ(opener.handover_record, 0);
  // Emptied first, so that the text found after quit() can only have come from quit() itself.
  task.handover_text[0] = 0;
  quotes::quit();
  EXPECT_EQ(std::string(task.handover_text), "FROM ORDER");

  // A name record is no quote: a new quote, and the hand-over is forgotten.
  opener.handover_record = name_of("C100");
  start();
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(opener.handover_record, 0);
  // The link is cut before the opener is released, so that the task does not keep a pointer to it.
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(QuoteStartup, QuitGivesBackOnlyItsOwnReferenceOfTheDefaults) {
  start();
  // A second task of the same database holds the record too.
  sales::defaults_hold other{};
  // The second hold raises the count to 2. When quit() gives back one reference, 1 remains, and
  // the record must stay readable through the other hold.
  ASSERT_NE(sales::take_defaults(other, db), nullptr);
  EXPECT_EQ(sales::defaults_references(db), 2);
  quotes::quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(sales::defaults_references(db), 1);
  EXPECT_NE(other.record, nullptr);
  EXPECT_EQ(field::fld_text(other.record, 2, 2), "Net 30");  // still readable
  // The test's own hold is given back here, as quit() must not do it.
  sales::give_back_defaults(other);
}

TEST_F(QuoteStartup, QuitAsksBeforeABegunQuoteIsLeft) {
  start();
  // Entering a customer is what makes the quote a begun one. The messages this causes are dropped,
  // so that the lists below hold the question alone.
  customer("C100");
  shown();
  error::script_answer("Abandon your changes", "N");
  quotes::quit();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(gbl().run_state, 0);
  EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes"));
  // The question is asked afresh at the second quit, so a new answer is scripted, and this time
  // the screen closes.
  error::script_answer("Abandon your changes", "Y");
  quotes::quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes"));
}

}  // namespace
