// The start of the purchase-invoice screens: the right, the data record, the scanner's marker,
// the settings, the default accounts and the hand-over.
#include <gtest/gtest.h>

#include <tuple>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/string/compare.h"
#include "purchasing/tests/purchase_fixture.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/work_space.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;

struct Startup : purchase_test {
  // A fixed today keeps the dates of a new invoice independent of the day the test runs.
  void SetUp() override { gbl().today_date.store(text::text_to_date("02/10/2026")); }

  // Makes a second work space to act as the screen that opened this one. The current one is noted
  // first and put back afterwards, so the test goes on in its own task with the new one as parent.
  PWS& make_opener() {
    PWS* const current = find_pws();
    PWS& opener = *screen::CreatePWS(nullptr);
    screen::PutPWS(current);
    task.pws_parent = &opener;
    return opener;
  }
  void let_go(PWS& opener) {
    // Unhooked before the release, so the task does not keep a pointer to a work space that is
    // gone.
    task.pws_parent = nullptr;
    screen::release_pws(&opener);
  }
  // Field 30 of the screen record has one occurrence per prompt, holding the characters that end
  // its input; n is the prompt number.
  std::string end_chars(uint16_t n) const { return field::fld_text(task.screen_record, 30, n); }
};

TEST_F(Startup, WithoutTheRightOrADataRecordTheScreenClosesSilently) {
  const std::tuple<const char*, bool, bool> cases[] = {
      {"", true, false},
      {"RIGHT 2,20 = 2\n", true, false},
      {"RIGHT 2,21 = 1\n", true, false},
      {"RIGHT 3,20 = 1\n", true, false},
      {"RIGHT 2,20 = 1\n", true, true},
      {"RIGHT 2,20 = CF\n", true, true},
      {"RIGHT 2,20 = CF\n", false, false},  // no data record
  };
  // Opening needs bit 1 of right 2,20: the mask 2 lacks it, CF contains it, and the same bit under
  // 2,21 or 3,20 does not count.
  for (const auto& [line, with_record, opens] : cases) {
    SCOPED_TRACE(join(line, with_record));
    settings("", line);
    // The flags of the case before are cleared, or one refusal would make the following cases look
    // closed as well.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    open_screen();
    buf_block* const kept = task.data_record;
    if (!with_record) task.data_record = nullptr;
    purchasing::ini();
    // The record goes back at once, since the checks and the next case work with it.
    task.data_record = kept;
    EXPECT_EQ(has_flag(task, close_screen), !opens);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), !opens);
    EXPECT_TRUE(error::take_transcript().empty());
    if (opens) {
      EXPECT_EQ(text(mode_label), "Add:");
    }
  }
}

TEST_F(Startup, AnotherScreenIsLeftAlone) {
  open_screen("ZB");
  purchasing::ini();
  ASSERT_NE(block_of(task), nullptr);  // the block is made, nothing else happens
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(block().prompt_slots[zk], 0);
  EXPECT_EQ(field::fld_text(0, 9, 1), "");
  // The name is compared without regard to case, and RECEIVER starts just like ZK.
  for (const char* name : {"ZK", "RECEIVER", "receiver"}) {
    SCOPED_TRACE(name);
    start(name);
    EXPECT_EQ(text(zk), "5001");
    EXPECT_EQ(text(mode_label), "Add:");
  }
}

TEST_F(Startup, ThePromptTableHasTheScreensNumbers) {
  start();
  const std::pair<slot, uint16_t> fixed[] = {
      {zk, 9},  {nm, 10}, {vi, 11},   {po, 12},
      {dt, 13}, {dd, 14}, {st, 15},   {oo, 16},
      {ob, 18}, {sv, 19}, {tr, 20},   {fl, 26},
      {qo, 28}, {qr, 29}, {in, 30},   {ds, 34},
      {up, 35}, {ad, 36}, {am, 37},   {tn, 42},
      {fa, 50}, {fc, 51}, {pb, 57},   {pd, 58},
      {ac, 59}, {zw, 65}, {col0, 79}, {static_cast<slot>(col0 + 9), 88}};
  for (const auto& [s, number] : fixed) EXPECT_EQ(prompt(s), number) << prompt_codes[s];
  // Slots without a code must be marked as not present; all the others have to be found on the
  // stored screen.
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    if (prompt_codes[s].empty()) {
      EXPECT_FALSE(block().slot_present[s]) << s;
    } else {
      EXPECT_TRUE(block().slot_present[s]) << prompt_codes[s];
    }
  }
  EXPECT_EQ(block().map_count, field_map_count);
  EXPECT_EQ(block().map_prompts[0], 9);
  EXPECT_EQ(block().map_fields[0], pi::number);
  EXPECT_EQ(task.date_prompt, 13);
}

TEST_F(Startup, AMissingCodeGetsPromptOneAndNothingIsWrittenThere) {
  open_screen("ZK", [](buf_block* screen) {
    field::fld_put(screen, screen::screen_field::label_code, 10, "XX");  // NM gone
  });
  purchasing::ini();
  // A code that is not found leaves its slot at prompt 1, which is a real prompt. Code that writes
  // must therefore ask has_prompt first, or the value would land in field 1.
  EXPECT_EQ(prompt(nm), 1);
  EXPECT_FALSE(has_prompt(block(), nm));
  EXPECT_EQ(field::fld_text(0, 1, 1), "");
  EXPECT_TRUE(error::take_transcript().empty());
}

TEST_F(Startup, TheScannersMarkerGoesOnceIntoEveryLinePrompt) {
  const std::tuple<const char*, char> cases[] = {
      {"WANLED=094", '^'}, {"X;WANLED=94;Y", '^'}, {"WANLED=65", 'A'}, {"", '^'}};
  // The setting is a decimal character code: 94 is ^ and 65 is A. The leading zero of 094 does not
  // make it octal, and without a setting the marker is ^.
  for (const auto& [setting, marker] : cases) {
    SCOPED_TRACE(setting);
    change_defaults([&](buf_block* d) { field::fld_put(d, 2, 45, setting); });
    // The block of the case before still holds the defaults it read. They are given back here so
    // that the next start can see the changed record.
    if (purchasing::work_block* held = block_of(task))
      sales::give_back_defaults(held->document.defaults);
    open_screen();
    purchasing::ini();
    purchasing::ini();  // a second start adds nothing
    EXPECT_EQ(block().scan_marker, marker);
    // 28 to 59 are the line prompts. Their neighbours 27 and 60 are checked below to show that the
    // marker stops at both ends.
    for (uint16_t n = 28; n <= 59; ++n) {
      const std::string ends = end_chars(n);
      ASSERT_FALSE(ends.empty()) << n;
      EXPECT_EQ(ends[0], marker) << n;
      EXPECT_EQ(std::count(ends.begin(), ends.end(), marker), 1) << n;
    }
    EXPECT_EQ(end_chars(27), "");
    EXPECT_EQ(end_chars(60), "");
  }
}

TEST_F(Startup, TheSettingsAreTheTasksOwn) {
  const std::tuple<const char*, int, int> cases[] = {{"", 1, 1},
                                                     {"USEWIP = N\n", 0, 1},
                                                     {"USEWIP = Y\n", 1, 1},
                                                     {"ZK ZERO LINES = N\n", 1, 0},
                                                     {"ZK ZERO LINES = no\n", 1, 0}};
  // Both settings are on unless switched off, and "no" in small letters switches off just as N
  // does.
  for (const auto& [line, wip, zeros] : cases) {
    SCOPED_TRACE(line);
    settings(line);
    start();
    EXPECT_EQ(block().use_wip, wip);
    EXPECT_EQ(block().zero_lines, zeros);
  }
}

TEST_F(Startup, TheEightDefaultAccountsComeFromTheirPairs) {
  const dma ledger[] = {find("GL", "1010"), find("GL", "2010"), find("GL", "2050"),
                        find("GL", "6010"), find("GL", "1300"), find("GL", "5100"),
                        find("GL", "5010"), find("GL", "4010")};
  const dma centre = find("GL", ".20");
  // Each account with its first centre at the pair of the account.
  const int pairs[] = {1, 5, 73, 15, 9, 49, 11, 13};
  change_defaults([&](buf_block* d) {
    // The account's link sits at the pair's number and its centre's at the next: 5 holds 2010 and
    // 6 holds .20, which together read "2010.20".
    for (int i = 0; i < 8; ++i) {
      field::fld_put_num(d, 1, pairs[i], ledger[i]);
      field::fld_put_num(d, 1, pairs[i] + 1, centre);
    }
  });
  start();
  // The order must match that of ledger and pairs, as one index runs through all three.
  const account_value* const values[] = {&block().cash_account.value,
                                         &block().ap_account.value,
                                         &block().card_account.value,
                                         &block().line_account.value,
                                         &block().inventory_account.value,
                                         &block().freight_account.value,
                                         &block().cost_account,
                                         &block().sales_account};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(pairs[i]);
    EXPECT_EQ(values[i]->main, ledger[i]);
    EXPECT_EQ(values[i]->levels[0], centre);
    EXPECT_EQ(values[i]->levels[1], 0);
    EXPECT_EQ(values[i]->job, 0);
  }
  EXPECT_STREQ(block().ap_account.text, "2010.20");
  EXPECT_STREQ(block().cash_account.text, "1010.20");
  EXPECT_STREQ(block().sales_account_text, "4010.20");
  EXPECT_EQ(block().payable_account.value.main, ledger[1]);
  // The work-in-process account is looked up later: -1 stays, and nothing of it is stored.
  EXPECT_EQ(block().wip_account[0], -1);
  EXPECT_EQ(block().wip_account[1], -1);
  // 88 is the highest prompt of the screen, so the loop covers every prompt and shows that the -1
  // did not reach the record.
  for (int n = 1; n <= 88; ++n) EXPECT_NE(field::fld_num(0, n, 1), -1) << n;
}

TEST_F(Startup, ADefaultsLinkThatReadsNothingGivesAnEmptyAccount) {
  const dma stale = name("V100");  // a record of another file
  change_defaults([&](buf_block* d) {
    // 5 and 6 are the pair of the payables account, which also fills TN. The link is not zero but
    // leads to a name, so it must be refused by what it reads.
    field::fld_put_num(d, 1, 5, stale);
    field::fld_put_num(d, 1, 6, 0);
  });
  start();
  EXPECT_STREQ(block().ap_account.text, "");
  EXPECT_EQ(text(tn), "");
  EXPECT_EQ(text(zk), "5001");  // the screen starts all the same
}

TEST_F(Startup, AHandedOverRecordOfAnotherFileGivesANewDocument) {
  PWS& opener = make_opener();
  opener.handover_record = name("V100");
  start();
  // The hand-over is used up even when it is refused, so a later start does not meet the same
  // record again.
  EXPECT_EQ(opener.handover_record, 0);
  EXPECT_EQ(block().document.loaded_address, 0);
  EXPECT_TRUE(take_recorded_calls().empty());
  EXPECT_EQ(text(zk), "5001");
  let_go(opener);
}

TEST_F(Startup, AHandedOverInvoiceIsLoadedAndQuitGivesTheTextsBack) {
  PWS& opener = make_opener();
  const dma invoice = find("ZK", "5000");
  ASSERT_NE(invoice, 0);
  opener.handover_record = invoice;
  // Set before the start, because these are the values that quitting has to bring back.
  text::copy_text(task.handover_text, sizeof task.handover_text, "5000");
  text::copy_text(task.handover_text2, sizeof task.handover_text2, "second");
  task.handover_flag = 1;
  start();
  EXPECT_EQ(opener.handover_record, 0);
  EXPECT_EQ(block().document.loaded_address, invoice);
  EXPECT_EQ(take_recorded_calls(), std::vector<std::string>{join("load_purchase ", invoice)});

  // Wiped in between, so the texts seen after quit() must come from what the start kept.
  task.handover_text[0] = task.handover_text2[0] = 0;
  task.handover_flag = 0;
  purchasing::quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_STREQ(task.handover_text, "5000");
  EXPECT_STREQ(task.handover_text2, "second");
  EXPECT_EQ(task.handover_flag, 1);
  // Quitting gives the shared defaults back; a count above 0 would mean that the closed screen
  // still holds them.
  EXPECT_EQ(sales::defaults_references(db), 0);
  let_go(opener);
}

}  // namespace
