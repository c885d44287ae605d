// The start of the invoice screens: rights, settings, defaults, the prompt table and the reset.
#include "common/prompt_item.h"
#include "common/sales_invoice_record.h"
#include "invoicing/build_options.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/journal/journal.h"
#include "printers/printer_state.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"

namespace {

using namespace invoicing;

// These are bits of a prompt's attribute word. The screen record keeps that word as decimal text,
// so two_decimals is written there as 2097152.
constexpr uint64_t two_decimals = 0x200000, four_decimals = 0x800000;

struct Startup : invoice_test {};

// Each screen asks for a right of its own, so the rights are crossed over between ZB and POS. The
// row with 8000 holds a value that is not zero but lacks the lowest bit, and the screen still
// closes; 8001 in a later test opens it. The opening right is therefore that one bit, not any
// value.
TEST_F(Startup, WithoutTheOpeningRightTheScreenClosesSilently) {
  struct case_ {
    const char* screen;
    const char* rights;
    bool closes;
  };
  const case_ cases[] = {
      {"ZB", "RIGHT 4,9 = 1\n", false},
      {"ZB", "RIGHT 4,22 = 1\n", true},  // the point of sale's right is not the invoice's
      {"ZB", "RIGHT 4,9 = 8000\n", true},
      {"POS", "RIGHT 4,22 = 1\n", false},
      {"POS", "RIGHT 4,9 = 1\n", true},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(join(c.screen, " ", c.rights));
    settings("", c.rights);
    // The same task serves all the rows. Without clearing, the close flags of the third row would
    // still stand when the fourth, which expects an open screen, is checked.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    start(c.screen);
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), c.closes);
    EXPECT_EQ(block()->pos_mode, std::string_view(c.screen) == "POS");
    // A refused start must stop before it proposes an invoice number.
    EXPECT_EQ(text(zb), c.closes ? "" : "1004");
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(Startup, AnotherScreenIsLeftAlone) {
  open_screen("ZB");
  // The screen is opened as ZB and only then renamed, so its records are real and nothing but the
  // name can make ini() leave it alone.
  std::snprintf(task.screen_name, sizeof task.screen_name, "OTHER");
  invoicing::ini();
  EXPECT_FALSE(has_flag(task, close_screen));
  // Prompt 28 is ZB in the customer build's numbering; empty means that no number was proposed.
  EXPECT_EQ(field::fld_text(0, 28, 1), "");
}

TEST_F(Startup, ANewInvoiceHasTheDefaultsOfTheCompanyAndTheUser) {
  gbl().station.user_name = "LARSEN";
  settings("", "");
  // The opening right stands only in the section named after the station's user, so the start
  // succeeds only if that section is read.
  write_whole_file(setting_path(), "[LARSEN]\nRIGHT 4,9 = 1\n");
  start();
  EXPECT_EQ(text(zb), "1004");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(dt), text::date_to_digits8(acctutil::today()));
  EXPECT_EQ(text(od), text(dt));
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(sv), "OUR TRUCK");
  EXPECT_EQ(text(tn), "1200");
  EXPECT_EQ(text(tc), "2200");
  EXPECT_EQ(text(cc), "1010");
  // The text alone could be a plain copy of the default. A link that is not zero shows that the
  // account was also found; the salesman below is checked the same way.
  EXPECT_NE(link(tn), 0);
  EXPECT_EQ(text(sm), "E100");
  EXPECT_NE(link(sm), 0);
  EXPECT_EQ(text(sid), gbl().station_text.get());
  EXPECT_EQ(block()->tax_rate, 65'000);  // 6.5 percent in millionths
  EXPECT_EQ(block()->default_rate, 65'000);
  EXPECT_EQ(block()->cost_mode, 64);  // costing mode "3"
  EXPECT_EQ(std::string(block()->default_price_code), "A");
  EXPECT_EQ(block()->taxable_flag, 'Y');
  EXPECT_EQ(block()->up_decimals, 4);
  EXPECT_EQ(task.date_prompt, prompt(dt));
  EXPECT_EQ(error::registered_version("ZB"), "11.0(B)");
}

// A setting of 2 or 4 replaces the decimals that the screen defines, while an empty or unreadable
// one keeps them. A prompt defined with neither bit stays whole even when the setting is 4. In the
// first row a prompt with 0x200000 and the setting 4 ends with 0x800000, the mask "#####^####" and
// up_decimals 4.
TEST_F(Startup, ThePriceDecimalsFollowTheSetting) {
  struct case_ {
    uint64_t defined;
    const char* setting;
    uint64_t shown;
    const char* mask;
    uint16_t decimals;
  };
  const case_ cases[] = {
      {two_decimals, "4", four_decimals, "#####^####", 4},
      {two_decimals, "2", two_decimals, "#####^##", 2},
      {four_decimals, "2", two_decimals, "#####^##", 2},
      {four_decimals, "4", four_decimals, "#####^####", 4},
      {four_decimals, "", four_decimals, "#####^####", 4},
      {two_decimals, "X", two_decimals, "#####^##", 2},
      {0, "4", 0, "#####", 0},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(join(c.defined, " ", c.setting));
    settings(join("UNIT PRICE DECIMALS = ", c.setting, "\n"));
    // The mask starts in agreement with the defined bits, so a different mask after ini() can only
    // come from the setting.
    const std::string defined_mask = c.defined == two_decimals ? "#####^##"
                                     : c.defined == 0          ? "#####"
                                                               : "#####^####";
    const int unit_price = standard_build ? 109 : 111;  // UP on each build's screen
    open_screen("ZB", [&](buf_block* screen) {
      field::fld_put(screen, screen::screen_field::mask, unit_price, defined_mask);
      field::fld_put(screen, screen::screen_field::attribute_word, unit_price,
                     std::to_string(c.defined));
    });
    invoicing::ini();
    EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::mask, unit_price), c.mask);
    EXPECT_EQ(item(unit_price).attribute_word & (two_decimals | four_decimals), c.shown);
    // The attribute word lives twice, in the prompt item and as text in the screen record. Both
    // must change together, or the two would disagree about the decimals.
    EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::attribute_word, unit_price),
              std::to_string(item(unit_price).attribute_word));
    EXPECT_EQ(block()->up_decimals, c.decimals);
  }
}

TEST_F(Startup, TheCostingModeComesFromTheDefaults) {
  // The mode digits don't map in order: "3" gives 64 but "5" gives 32. Anything outside 2 to 5,
  // the empty text included, falls back to 1.
  const std::pair<const char*, uint16_t> cases[] = {{"2", 2}, {"3", 64}, {"4", 128}, {"5", 32},
                                                    {"7", 1}, {"", 1},   {"x", 1},   {"1", 1}};
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(mode);
    {
      const unique_buf defaults(record::rconel(db, sales::defaults_record_number));
      field::fld_put(defaults.get(), 2, 42, mode);
      ASSERT_NE(record::rcwrt(db, defaults.get()), 0);
    }
    start();
    EXPECT_EQ(block()->cost_mode, expected);
    sales::give_back_defaults(block()->document.defaults);  // the next start reads it again
  }
}

// The right 101 is the opening bit 1 plus the bit 100 for this rule. That bit alone sets
// lsv_applies; lsv_on needs the bit and LSV = Y, and a missing LSV counts as N. With the right 1
// the setting is ignored, so both stay 0.
TEST_F(Startup, TheSalesmanRuleNeedsItsRight) {
  const struct {
    const char* rights;
    uint16_t applies, on;
  } cases[] = {
      {"RIGHT 4,9 = 1\nLSV = Y\n", 0, 0},
      {"RIGHT 4,9 = 101\nLSV = Y\n", 1, 1},
      {"RIGHT 4,9 = 101\nLSV = N\n", 1, 0},
      {"RIGHT 4,9 = 101\n", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    settings("", c.rights);
    start();
    EXPECT_EQ(block()->lsv_applies, c.applies);
    EXPECT_EQ(block()->lsv_on, c.on);
  }
}

TEST_F(Startup, RightsSetTheEditBitAndThePeriodExemption) {
  // 8001 joins the opening bit with the edit bit, since 8000 alone would close the screen.
  settings("", "RIGHT 4,9 = 8001\nRIGHT 1,15 = 8000\n");
  start();
  EXPECT_TRUE(has_flag(task, sales::holds_edit_right));
  EXPECT_EQ(block()->period_exempt, 1);
  // The query flag belongs around a rights look-up only, as the flag_scope in over_credit_limit
  // does it, and must not outlast the start.
  EXPECT_FALSE(has_flag(task, sales::rights_query));
}

TEST_F(Startup, TheBarCodeCharacterEndsTheEntriesOnce) {
  settings("", "RIGHT 4,9 = 1\nBARCODE PREFIX = ~\n");
  start();
  // The character is added to what prompt field 30 already holds, and the screen record survives
  // between the two starts. Without a test for its presence the second start would leave "~~" and
  // the count below would be 2.
  invoicing::ini();  // a second start finds it there
  const printers::printer_state* const state = printers::state_of(task);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->scan_lead_char[0], '~');
  for (const slot s : {qo, qs, in, ds, up, am, tx, nm, zb, dt}) {
    const std::string ends = field::fld_text(task.screen_record, 30, prompt(s));
    EXPECT_EQ(std::count(ends.begin(), ends.end(), '~'), 1) << prompt_codes[s];
  }
  EXPECT_EQ(field::fld_text(task.screen_record, 30, prompt(tr)), "");  // not a scanned prompt
}

TEST_F(Startup, OnlyASecondResetAppliesTheScreensDefaults) {
  open_screen("ZB", [](buf_block* screen) {
    field::fld_put(screen, screen::screen_field::default_value, 60, "BY PHONE");  // OB
  });
  invoicing::ini();
  // The start itself performs the first reset, which counts but leaves the default out. Only the
  // explicit reset below, the second, fills it in.
  EXPECT_EQ(field::fld_text(0, 60, 1), "");
  EXPECT_EQ(block()->reset_count, 1);
  reset_invoice_screen(task, db);
  EXPECT_EQ(field::fld_text(0, 60, 1), "BY PHONE");
  EXPECT_EQ(block()->reset_count, 2);
}

TEST_F(Startup, EveryCodeOfTheTableIsOnTheScreensAtItsFixedNumber) {
  for (const char* name : {"ZB", "POS"}) {
    SCOPED_TRACE(name);
    start(name);
    // has_prompt is asked for each slot because prompt() can't tell a missing code from a real
    // prompt 1.
    for (size_t s = 0; s < code_count; ++s) {
      EXPECT_TRUE(has_prompt(*block(), static_cast<slot>(s))) << prompt_codes[s];
    }
    // Each build's own screen: the customer build's numbers, then the standard build's.
    const struct {
      slot s;
      uint16_t customer, standard;
    } fixed[] = {
        {re, 1, 1},   {dt, 11, 11}, {zr, 12, 12}, {od, 13, 13},  {sd, 16, 18},   {nm, 22, 139},
        {zb, 28, 26}, {to, 29, 27}, {fl, 33, 32}, {sm, 43, 140}, {tn, 52, 44},   {tc, 61, 53},
        {cc, 67, 59}, {ac, 77, 68}, {hc, 88, 79}, {hi, 97, 88},  {st, 140, 141}, {oo, 150, 142},
    };
    for (const auto& f : fixed) {
      EXPECT_EQ(prompt(f.s), standard_build ? f.standard : f.customer) << prompt_codes[f.s];
    }
    // The mapped prompts are the table's; the standard build's 44th is LD.
    EXPECT_EQ(block()->map_count, map_count);
    // map_prompts and map_fields are parallel arrays: one index gives a screen prompt and the
    // record field it belongs to. Entry 0 pairs the invoice number's prompt with field 1, so a
    // shift in either array would file values under the wrong field.
    EXPECT_EQ(block()->map_prompts[0], zb_screen::number);
    EXPECT_EQ(block()->map_fields[0], 1);
    EXPECT_EQ(block()->map_fields[42], 64);
    if (standard_build) {
      EXPECT_EQ(block()->map_fields[43], sales_invoice::ld);
    }
  }
}

TEST_F(Startup, AMissingCodeGetsPromptOneAndNoMark) {
  open_screen("ZB", [](buf_block* screen) {
    // AD is gone.
    field::fld_put(screen, screen::screen_field::label_code, standard_build ? 138 : 141, "QQ");
  });
  invoicing::ini();
  EXPECT_EQ(prompt(ad), 1);
  EXPECT_FALSE(has_prompt(*block(), ad));
  EXPECT_TRUE(has_prompt(*block(), re));    // prompt 1 itself
  EXPECT_EQ(field::fld_text(0, 1, 1), "");  // and nothing was written there
}

TEST_F(Startup, AHandedOverInvoiceIsLoadedAndOtherRecordsAreNot) {
  PWS& opener = make_opener();
  std::snprintf(opener.handover_text, sizeof opener.handover_text, "FROM ORDER");
  opener.handover_flag = 1;

  opener.handover_record = invoice("1001");
  start();
  EXPECT_EQ(text(zb), "1001");
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(std::string(block()->document.handover.text), "FROM ORDER");
  // The start clears the opener's address once it has been taken, so a later start doesn't load
  // the same invoice again.
  EXPECT_EQ(opener.handover_record, 0);

  // A customer's name record is no invoice: a new invoice, and the hand-over is forgotten.
  const index_handle names = gbl().file_tables[db].of(file_kind::name).index(1);
  index_key key = key_of("C100");
  // This is a valid address in the same dataset, but of another file, so the start has to check
  // the record's kind and not just that the address is set.
  opener.handover_record = record::ixexac(db, names, key);
  ASSERT_NE(opener.handover_record, 0);
  start();
  EXPECT_EQ(text(zb), "1004");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(block()->document.loaded_address, 0);
  EXPECT_EQ(std::string(block()->document.handover.text), "");
  EXPECT_EQ(opener.handover_record, 0);
  // The task must let go of the opener before it is released, or pws_parent would point at freed
  // memory.
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

// The job module's billing writes a new invoice with only these fields and opens "ZB" on it.
TEST_F(Startup, AnInvoiceOfOnlyTheBillingsFieldsIsLoaded) {
  namespace inv = sales_invoice;
  // The record has no customer, dates or tax fields, so loading must cope with empty fields and
  // links of zero.
  buf_block* const made =
      record::rcalc(db, gbl().file_tables[db].of(file_kind::sales_invoice).file_number);
  ASSERT_NE(made, nullptr);
  field::fld_put(made, inv::number, 1, "J-2001");
  field::fld_put(made, inv::terms, 1, "NET 30");
  field::fld_put(made, inv::qty_ordered, 1, "2");
  field::fld_put(made, inv::qty_shipped, 1, "2");
  field::fld_put(made, inv::description, 1, "Spraying, 2 hours");
  field::fld_put(made, inv::unit_price, 1, "450000");
  field::fld_put(made, inv::posting_line, 1, "1");
  field::fld_put(made, inv::cost_line, 1, "2");
  field::fld_put(made, inv::inventory_line, 1, "3");
  field::fld_put(made, inv::first_col, 1, "T1");
  field::fld_put(made, inv::receivable_line, 1, "4");
  // The source link holds the address of an existing invoice, not its number.
  field::fld_put_num(made, inv::source_links, 1, invoice("1001"));
  const dma address = record::rcwrtd(db, made);
  ASSERT_NE(address, 0);

  PWS& opener = make_opener();
  opener.handover_record = address;
  start();
  // The loaded address must be the one rcwrtd returned, which shows that the record itself was
  // opened and not copied into a new invoice.
  EXPECT_EQ(block()->document.loaded_address, address);
  EXPECT_EQ(text(zb), "J-2001");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(ds), "Spraying, 2 hours");
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(opener.handover_record, 0);
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(Startup, TheTransactionRunStartsWhenTheOptionAsks) {
  // The option bits are global, so the bit is cleared right after the start and can't reach later
  // tests.
  gbl().option_bits.set(transaction_run);
  start();
  gbl().option_bits.clear(transaction_run);
  // The session's dataset shows that the run was begun, and on this task's company.
  EXPECT_EQ(journal::journal_of_task()->session_db, db);
}

}  // namespace
