// The start of the seed order screen: rights, settings, tax rates, the prompt table, the scan
// keys, a new order's number and captions, and the hand-over of a stored order.
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/menu/menu.h"
#include "record/dictionary.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

struct SeedStartup : seed_test {
  // A stored order of this number, of today, with nothing else.
  void add_order(std::string_view number) {
    const unique_buf order(record::rcalc(db, order_file(db)));
    field::fld_put(order.get(), seed_order::number, 1, number);
    // ASSERT_NE leaves this helper alone, not the test that called it: after a failed write the
    // test runs on without its order.
    ASSERT_NE(record::rcwrt(db, order.get()), 0);
  }
};

// The right's value is read as hexadecimal bits. Under 4,27 the bit 1 opens the screen, 0x8000
// gives the edit bit and 0x100 lets LSV count. So 8000 closes the screen for want of bit 1, 8001
// opens it with the edit bit, and 101 with "LSV = Y" opens it with the salesman rule on.
TEST_F(SeedStartup, RightsOpenTheScreenSetTheEditBitAndTheSalesmanRule) {
  const struct {
    const char* ann;
    bool closes, edit_bit;
    uint16_t lsv;
  } cases[] = {
      {"RIGHT 4,27 = 1\n", false, false, 0},
      {"RIGHT 4,27 = 8000\n", true, false, 0},
      {"RIGHT 4,9 = 1\n", true, false, 0},
      {"RIGHT 4,27 = 8001\n", false, true, 0},
      {"RIGHT 4,27 = 1\nLSV = Y\n", false, false, 0},  // the rule needs the right 0x100
      {"RIGHT 4,27 = 101\nLSV = Y\n", false, false, 1},
      {"RIGHT 4,27 = 101\nLSV = y\n", false, false, 0},  // a capital Y only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ann);
    settings("", c.ann);
    // The task outlives a single row, so a close_screen or edit bit set by one row must not be
    // there when the next one starts.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    task.flag_word_4.store(0);
    start();
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), c.closes);
    EXPECT_EQ(has_flag(task, sales::holds_edit_right), c.edit_bit);
    EXPECT_FALSE(has_flag(task, seed_startup));  // the start-up bit is given back
    // A refused start must give up before a new order's number reaches the prompt, hence the empty
    // text.
    EXPECT_EQ(field::fld_text(0, zr_screen::on, 1), c.closes ? "" : "7002");
    if (!c.closes) {
      EXPECT_EQ(wb().lsv, c.lsv);
    }
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(SeedStartup, AnotherScreenIsLeftAlone) {
  open_screen();
  // `open_screen` and `ini` are called apart here so that the name can be changed between them.
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZB");
  ini();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(field::fld_text(0, zr_screen::on, 1), "");
  // The version is registered although the screen is left alone, so the registration must not move
  // behind the check of the screen's name.
  EXPECT_EQ(error::registered_version("_GLNZR"), "11.0(B)");
}

// The settings don't share one rule. VARIETYFIRST takes exactly "Y", while USEPRICETABLE also
// takes "Yes" but no small "y". SHOWCATEGORY and ALLITEMSTAXABLE are on when absent, and
// SHOWCATEGORY stays on for an unknown value such as "X". A change to a shared reader of these
// values can therefore break one setting while the others still pass.
TEST_F(SeedStartup, EachSettingIsOnOnlyForItsOwnValues) {
  const struct {
    const char* line;
    uint16_t order_settings::*member;
    uint16_t expected;
  } cases[] = {
      {"", &order_settings::variety_first, 0},
      {"VARIETYFIRST = Y\n", &order_settings::variety_first, 1},
      {"VARIETYFIRST = Yes\n", &order_settings::variety_first, 0},
      {"VARIETYFIRST = y\n", &order_settings::variety_first, 0},
      {"", &order_settings::use_price_table, 0},
      {"USEPRICETABLE = Y\n", &order_settings::use_price_table, 1},
      {"USEPRICETABLE = Yes\n", &order_settings::use_price_table, 1},
      {"USEPRICETABLE = y\n", &order_settings::use_price_table, 0},
      {"", &order_settings::show_category, 1},
      {"SHOWCATEGORY = n\n", &order_settings::show_category, 0},
      {"SHOWCATEGORY = X\n", &order_settings::show_category, 1},
      {"", &order_settings::all_items_taxable, 1},
      {"ALLITEMSTAXABLE = No\n", &order_settings::all_items_taxable, 0},
      {"ZRNUMBERISDATE = yes\n", &order_settings::number_is_date, 1},
      {"CATEGORYLAST = Y\n", &order_settings::category_last, 1},
      {"NOSPECIEMATCH = y\n", &order_settings::no_specie_match, 1},
      {"CUSTOMERHOLDPASSWORD = N\n", &order_settings::hold_password, 0},
      {"OVERCREDITLIMITPASSWORD = Y\n", &order_settings::over_limit_password, 1},
      {"NOCUSTOMERCOMMENTSONZR = Y\n", &order_settings::no_customer_comments, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    settings(c.line);
    start();
    EXPECT_EQ(wb().settings.*c.member, c.expected);
  }
}

// Rates are held in ten-thousandths of a percent: 7.25 becomes 72'500. A rate that is missing is
// filled from its sister rates first, then from VATRATE, then from GSTRATE. With 1.5 for
// non-inventory and a GSTRATE of 7, all three are therefore 15'000. A VATRATE of 0 counts as
// missing, and where seed is 6 and non-seed 5, non-inventory takes the seed rate.
TEST_F(SeedStartup, TaxRatesStandInForOneAnother) {
  const struct {
    const char* lines;
    int32_t seed, non_seed, non_inventory;
  } cases[] = {
      {"NONSEEDTAXRATE = 5\n", 50'000, 50'000, 50'000},
      {"SEEDTAXRATE = 6\nNONSEEDTAXRATE = 5\n", 60'000, 50'000, 60'000},
      {"GSTRATE = 7\n", 70'000, 70'000, 70'000},
      {"VATRATE = 7.25\nGSTRATE = 7\n", 72'500, 72'500, 72'500},
      {"VATRATE = 0\nGSTRATE = 7\n", 70'000, 70'000, 70'000},
      {"NONINVTAXRATE = 1.5\nGSTRATE = 7\n", 15'000, 15'000, 15'000},
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    settings(c.lines);
    start();
    EXPECT_EQ(wb().settings.seed_rate, c.seed);
    EXPECT_EQ(wb().settings.non_seed_rate, c.non_seed);
    EXPECT_EQ(wb().settings.non_inventory_rate, c.non_inventory);
  }
}

// Only the first character of SCANCODESUFFIX is used, so "#END" gives "#". It goes in front of a
// prompt's special keys unless they already hold it: "AB" becomes "#AB", but "A#B" stays.
TEST_F(SeedStartup, TheScanCodeBeginsTheSpecialKeysOfTheLinePrompts) {
  constexpr int special_keys = 30;
  const struct {
    const char* keys;
    const char* expected;
  } cases[] = {{"AB", "#AB"}, {"A#B", "A#B"}, {"", "#"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    settings("SCANCODESUFFIX = #END\n");
    uint16_t first = 0, last = 0;
    // The edit of the screen record has to come before `ini`, which reads the keys and changes
    // them. The same pass notes where WVL and LG stand, since their places are the screen's and
    // not fixed here.
    open_screen([&](buf_block* screen) {
      for (uint16_t n = 1; n <= 173; ++n) {
        const std::string code = field::fld_text(screen, screen::screen_field::label_code, n);
        if (code == "WVL") first = n;
        if (code == "LG") last = n;
      }
      for (uint16_t n = 1; n <= 173; ++n) field::fld_put(screen, special_keys, n, c.keys);
    });
    ini();
    // A code that isn't found leaves its variable at 0. With both at 0 no prompt would count as
    // inside, and the loop below would merely prove that nothing changed.
    ASSERT_GT(first, 0);
    ASSERT_GT(last, 0);
    const uint16_t low = std::min(first, last), high = std::max(first, last);
    for (uint16_t n = 1; n <= 173; ++n) {
      // The range runs from WVL to LG, both included. Should WVL stand after LG, the range is
      // empty and every prompt must keep its keys.
      const bool inside = first <= last && n >= low && n <= high;
      EXPECT_EQ(field::fld_text(task.screen_record, special_keys, n), inside ? c.expected : c.keys)
          << n;
    }
  }
}

// One label code is renamed so that its look-up fails. Slot 0 means that the screen has no such
// prompt, and the start goes on after the message instead of closing.
TEST_F(SeedStartup, AMissingCodeGivesSlotZeroAndTheLookUpsMessage) {
  open_screen([](buf_block* screen) {
    for (int n = 1; n <= 173; ++n) {
      if (field::fld_text(screen, screen::screen_field::label_code, n) == "QE") {
        field::fld_put(screen, screen::screen_field::label_code, n, "QX");
      }
    }
  });
  ini();
  EXPECT_EQ(wb().prompt_slots[qe], 0);
  EXPECT_THAT(shown(), ElementsAre("30 ?Screen label QE not found"));
  EXPECT_EQ(text(on), "7002");  // the screen still starts
}

TEST_F(SeedStartup, TheCodesAndTheFieldMapResolveOnTheSeedScreen) {
  start();
  // EXPECT_NE rather than ASSERT_NE, so that one run names every code that doesn't resolve.
  for (size_t s = 0; s < seed_orders::slot_count; ++s)
    EXPECT_NE(wb().prompt_slots[s], 0) << prompt_codes[s];
  EXPECT_EQ(prompt(on), zr_screen::on);
  EXPECT_EQ(prompt(od), zr_screen::od);
  EXPECT_EQ(prompt(na), zr_screen::na);
  EXPECT_EQ(prompt(fl), zr_screen::fl);
  EXPECT_EQ(prompt(eu), zr_screen::eu);
  EXPECT_EQ(prompt(cs), zr_screen::cs);
  EXPECT_EQ(prompt(in), zr_screen::in);
  EXPECT_EQ(prompt(tx), zr_screen::tx);
  EXPECT_EQ(wb().map_count, 82);
  EXPECT_EQ(task.date_prompt, zr_screen::od);
  // Field 56 is listed twice: WV and WVL.
  EXPECT_EQ(std::ranges::count(wb().map_fields, seed_order::line_id), 2);
}

TEST_F(SeedStartup, ANewOrderHasTheDefaultsOfTheCompany) {
  start();
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(mode), "Add:");
  EXPECT_EQ(text(od), text::date_to_digits8(acctutil::today()));
  EXPECT_EQ(text(header_date), text(od));
  EXPECT_EQ(text(sv), "OUR TRUCK");
  EXPECT_EQ(text(te), "Net 30");
  EXPECT_EQ(text(ag), "1200");
  // An account prompt holds a text and a link to the ledger record; both are checked, as one could
  // be right without the other.
  EXPECT_EQ(link(ag), find(file_kind::ledger, "1200"));
  // The text is a character array: without std::string the comparison would be of addresses, not
  // of contents.
  EXPECT_EQ(std::string(wb().line_account.text), "4010");
  EXPECT_EQ(wb().discount_account.main, find(file_kind::ledger, "4900"));
  // 6.5 percent, in the scale of the tax rate settings.
  EXPECT_EQ(wb().order_tax_rate, 65'000);
  EXPECT_EQ(menu::window_title(), "Sales Order/Contract");
  // The prompt's label carries the caption behind its markup, while the window title has the
  // caption alone, so the two are checked apart.
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::label_text, prompt(title)),
            "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}Sales Order/Contract");
  EXPECT_EQ(wb().new_document_count, 2);  // `ini` and the `clear` after it
}

TEST_F(SeedStartup, AQuotationTakesItsOwnNumberElseTheOrdersAndItsCaption) {
  // The quotations' counter (mode 2) holds no number: the orders' is taken.
  const unique_buf counter(record::rcalc(db, record::dadfil(db, "DOCNUMBER")));
  // The counter record as this test fills it: field 1 the document kind, 2 the prompt code, 3 the
  // mode, and 4 the number, which is left empty at first and filled with Q500 further down.
  field::fld_put(counter.get(), 1, 1, "ZR");
  field::fld_put(counter.get(), 2, 1, "ON");
  field::fld_put(counter.get(), 3, 1, "2");
  const dma quotations = record::rcwrt(db, counter.get());
  ASSERT_NE(quotations, 0);
  gbl().quote_mode_request = 1;
  start();
  EXPECT_THAT(shown(), ElementsAre("4 Document counter ON holds no number: "));
  EXPECT_EQ(gbl().quote_mode_request.load(), 0);  // one-shot
  EXPECT_EQ(wb().quotation_mode, 1);
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(fl), "5");
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::label_text, prompt(title)),
            "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}Quotation");

  change(quotations, [](buf_block* stored) { field::fld_put(stored, 4, 1, "Q500"); });
  // The first start used the request up, so it must be made again for a second quotation.
  gbl().quote_mode_request = 1;
  start();
  EXPECT_EQ(text(on), "Q500");
  // The next start is an order's again.
  start();
  // 7002 once more: starting an order without saving it doesn't move the orders' counter on. The
  // flag "5" of the quotation must be gone as well.
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(fl), "");
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::label_text, prompt(title)),
            "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}Sales Order/Contract");
}

TEST_F(SeedStartup, NumbersFromTheDateTakeTheFirstFreeOne) {
  settings("ZRNUMBERISDATE = Y\n");
  const std::string date = text::date_to_digits8(acctutil::today());
  // The last four digits go before the first four: 20240309 gives the stem 03092024, and the
  // numbers of that day begin with 030920240001.
  const std::string stem = date.substr(4, 4) + date.substr(0, 4);
  add_order(stem + "0001");
  add_order(stem + "0002");
  start();
  EXPECT_EQ(text(on), stem + "0003");
}

// `new_document_count` decides whether the screen's default values are loaded: not for the first
// new order of a work block, but from the second on.
TEST_F(SeedStartup, FromTheSecondNewOrderTheScreenDefaultsAreLoaded) {
  open_screen([&](buf_block* screen) {
    for (int n = 1; n <= 173; ++n) {
      if (field::fld_text(screen, screen::screen_field::label_code, n) == "CO") {
        field::fld_put(screen, screen::screen_field::default_value, n, "CALL FIRST");
      }
    }
  });
  ini();  // two new orders: ini's own and the one of `clear`
  EXPECT_EQ(text(slot(slot_of_code("CO"))), "CALL FIRST");
  // With the count back at 0 the next order is a first one again. The empty prompt also shows that
  // `new_order` clears what the order before it left there.
  wb().new_document_count = 0;
  new_order(task, db);
  EXPECT_EQ(text(slot(slot_of_code("CO"))), "");
}

TEST_F(SeedStartup, AHandedOverOrderIsShownAndAnythingElseIgnored) {
  PWS& opener = make_opener();
  // A customer record is no order: it is ignored, and a new order appears. The hand-over is still
  // set to 0, so that a later start doesn't meet it again.
  opener.handover_record = find(file_kind::name, "C100");
  start();
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(opener.handover_record, 0);

  opener.handover_record = order("7000");
  std::snprintf(task.handover_text, sizeof task.handover_text, "OPENER");
  start();
  EXPECT_EQ(text(on), "7000");
  EXPECT_EQ(text(mode), "Select:");
  EXPECT_EQ(std::string(wb().saved_handover_text), "OPENER");
  EXPECT_EQ(opener.handover_record, 0);
  screen::PutPWS(&task);
}

TEST_F(SeedStartup, AnOrderOfAnotherSalesmanIsRefusedBeforeItIsShown) {
  // The right 101 holds both the opening bit and 0x100, so that LSV takes effect for this user.
  write_whole_file(setting_path(), "[ORTEGA]\nRIGHT 4,27 = 101\nLSV = Y\n");
  gbl().station.user_name = "ORTEGA";
  PWS& opener = make_opener();
  opener.handover_record = order("7000");  // LARSEN's
  start();
  EXPECT_THAT(shown(),
              ElementsAre("0 This order belongs to another\rsalesman. You may not view it."));
  EXPECT_TRUE(has_flag(task, close_screen));
  // 7002 comes from the new order that the start makes before it looks at the hand-over. The
  // salesman must be checked before the stored order is loaded, or its data would already be in
  // the prompts.
  EXPECT_EQ(text(on), "7002");  // nothing of 7000 was shown
  EXPECT_EQ(wb().loaded_order, nullptr);
  EXPECT_EQ(opener.handover_record, 0);

  // Flags left by the refusal must not carry over into the second start, which runs under the same
  // rule.
  task.flag_word_1.store(0);
  opener.handover_record = order("7001");  // ORTEGA's own
  start();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(on), "7001");
  screen::PutPWS(&task);
}

}  // namespace
