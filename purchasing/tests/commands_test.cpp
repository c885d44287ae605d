// The record commands of the purchase-invoice screen: the search keys' flags, clear, keep as new,
// file and stay, leaving, the first change of a stored invoice, the transaction screen and the
// void stamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/pick_list.h"
#include "platform/error/transcript.h"
#include "purchasing/tests/stored_fixture.h"
#include "record/locks.h"
#include "sales/document_flags.h"
#include "tests/support/fixtures.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace p = purchasing::key_prompt;

using Commands = stored_test;

// Calls key_flags directly, without a screen. The first value gets a bit from the prompt or from
// the kind, the second from the prompt alone; kind 6 adds none.
TEST(KeyFlags, ThePromptNumberAddsItsFlags) {
  const struct {
    uint16_t prompt;
    int kind;
    uint32_t options, options2;
  } cases[] = {
      {10, 0, 0x2000000, 0},  {15, 0, 0x2000000, 0},  {26, 0, 0x4000000, 0},
      {30, 0, 0, 0x400},      {42, 0, 0, 0x80},       {51, 0, 0, 0x80},
      {59, 0, 0, 0x80},       {79, 1, 0x100000, 0},   {80, 2, 0x200000, 0},
      {84, 3, 0x400000, 0},   {87, 4, 0x800000, 0},   {88, 5, 0x1000000, 0},
      {85, 6, 0, 0},          {9, 0, 0, 0},           {13, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    EXPECT_EQ(key_flags(0, c.prompt, c.kind), std::make_pair(c.options, c.options2));
  }
  // The attributes' search bits come along, and only those.
  EXPECT_EQ(key_flags(0xFFFFFFFF, 13, 0).first, 0x1f00480u);
  // 0x480 comes from the attributes and 0x2000000 from prompt 10, together 0x2000480. In the case
  // before, a full set of attribute bits is cut down to 0x480 and the five bits of kinds 1 to 5,
  // which add up to 0x1f00000.
  EXPECT_EQ(key_flags(0x480, 10, 0).first, 0x2000480u);
}

// The star is not stored as part of the key: "prairie*" leaves "PRAIRIE" as the lower bound, next
// to the flag that the vendor prompt adds.
TEST_F(Commands, SetkeyKeepsTheFlagsWithTheKey) {
  key(p::vendor, "prairie*");
  const search::search_block& state = block().document.search_state;
  ASSERT_EQ(state.key_count, 1);
  EXPECT_EQ(state.key_prompts[0], p::vendor);
  EXPECT_EQ(state.options & 0x2000000, 0x2000000u);
  EXPECT_STREQ(state.keys[0].parts[0].low, "PRAIRIE") << "typed keys are upper-cased";
}

TEST_F(Commands, AKeyTheGrammarRefusesSetsNothing) {
  // '*' only ends a prefix; a part of more than 39 characters; a list of more than 16 parts.
  const std::string too_long(45, '5');
  // Seventeen parts, one above the limit; the text of 45 fives is above the limit of 39
  // characters.
  const std::string too_many = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
  for (const std::string& typed : {std::string("50*1"), too_long, too_many}) {
    SCOPED_TRACE(typed);
    key(p::number, typed);
    EXPECT_EQ(block().document.search_state.key_count, 0);
    // The refusal is silent: no key is set and no message is shown.
    EXPECT_EQ(shown(), std::vector<std::string>{});
  }
}

// The keep flag is used up by the first clear, so the second one forgets the key.
TEST_F(Commands, ClearForgetsTheKeysUnlessTheyAreKept) {
  key(p::vendor, "V*");
  ASSERT_EQ(block().document.search_state.key_count, 1);
  set_flag(task, sales::keep_search);
  purchasing::clear();
  EXPECT_EQ(block().document.search_state.key_count, 1) << "kept through one clear";
  EXPECT_FALSE(has_flag(task, sales::keep_search));
  purchasing::clear();
  EXPECT_EQ(block().document.search_state.key_count, 0);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(block().document.loaded_address, 0);
}

// Saving as new cuts the tie to the stored invoice and proposes the next number. What belongs to
// the old invoice's payment (PB, PD and FL) is emptied, while the vendor and the lines stay.
TEST_F(Commands, SavescreenMakesTheShownInvoiceANewOne) {
  const dma stored = find("ZK", "5000");
  show_invoice(stored);
  purchasing::savescreen();
  EXPECT_EQ(block().document.loaded_address, 0);
  EXPECT_EQ(block().document.loaded_record, nullptr);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(zk), "5001");
  EXPECT_EQ(text(pb), "");
  EXPECT_EQ(link(pb), 0);
  EXPECT_EQ(text(pd), "");
  EXPECT_EQ(text(fl), "");
  EXPECT_EQ(text(ds, 2), "Spray rig rental") << "the lines stay";
  EXPECT_EQ(text(nm), "V200");
  // Nothing loaded: nothing done.
  put(zk, "X");
  purchasing::savescreen();
  EXPECT_EQ(text(zk), "X");
}

// The question comes up at the copy key alone; with key 13 the invoice is filed without it.
// Answering "Y" leaves an unsaved copy, and the other two cases leave the filed invoice on the
// screen.
TEST_F(Commands, SavefileAsksTheCopyQuestionAtTheCopyKey) {
  const struct {
    uint16_t key;
    const char* answer;
    uint8_t copies;
  } cases[] = {{sales::key_copy, "Y", 1}, {sales::key_copy, "N", 0}, {13, nullptr, 0}};
  int number = 5001;
  for (const auto& c : cases) {
    SCOPED_TRACE(number);
    purchasing::clear();
    enter(nm, "V100", purchasing::name);
    shown();
    put(zk, std::to_string(number));
    put(in, "SOY-220");
    put_link(block(), in, find("INVENTORY", "SOY-220"));
    // The line's amount and ZW are both 4000, so the lines add up to the document's total.
    line(1, "", "1", "400000", "", "4000");
    put_account_links(block(), ac, {find("GL", "1300"), {}, 0}, 1);
    put(zw, "4000");
    // The answer has to be waiting before savefile runs, because the question is asked inside it.
    if (c.answer) error::script_answer("Copy this record", c.answer);
    task.last_key = c.key;
    purchasing::savefile();
    EXPECT_EQ(shown(), c.answer ? std::vector<std::string>{"100420 Copy this record"}
                                : std::vector<std::string>{})
        << "filed";
    EXPECT_NE(find("ZK", std::to_string(number)), 0);
    if (c.copies) {
      EXPECT_EQ(text(mode_label), "Add:");
      EXPECT_EQ(text(zk), std::to_string(number + 1)) << "a copy under the next number";
      EXPECT_EQ(block().document.loaded_address, 0);
    } else {
      EXPECT_EQ(text(zk), std::to_string(number)) << "the filed invoice stays";
      EXPECT_EQ(block().document.loaded_address, find("ZK", std::to_string(number)));
    }
    // Both requests must be used up by the call, or the next filing would stay or copy without
    // being asked.
    EXPECT_EQ(block().save_and_stay, 0);
    EXPECT_EQ(block().copy_after_filing, 0);
    // No answer left over shows that the question was really asked in the cases that script one.
    EXPECT_TRUE(error::untaken_answers().empty());
    // The cases file 5001, 5003 and 5004. After the first, the unsaved copy on the screen holds
    // 5002, so the next case passes over it.
    number += c.copies ? 2 : 1;
  }
}

// Refusing to abandon the changes keeps the invoice on the screen and puts the run state back to
// running, which calls off the closing under way. Agreeing releases the records and closes.
TEST_F(Commands, QuitAsksAboutChangesAndGivesTheTextsBack) {
  show_invoice(find("ZK", "5000"));
  block().document.dirty_flag = 1;
  gbl().run_state = 3;
  error::script_answer("Abandon your changes", "N");
  purchasing::quit();
  EXPECT_EQ(shown(), std::vector<std::string>{"400 Abandon your changes"});
  EXPECT_EQ(gbl().run_state, run_state_running);
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_NE(block().document.loaded_record, nullptr) << "the screen stays";

  // Stands in for the texts that ini takes from the task when an opener hands over a record. quit
  // has to give them back to the task unchanged.
  std::snprintf(block().document.handover.text, sizeof block().document.handover.text, "J1001");
  std::snprintf(block().document.handover.text2, sizeof block().document.handover.text2, "JOB");
  block().document.handover.flag = 3;
  error::script_answer("Abandon your changes", "Y");
  purchasing::quit();
  shown();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(block().document.loaded_record, nullptr);
  EXPECT_EQ(block().document.defaults.record, nullptr) << "the defaults reference is given back";
  EXPECT_STREQ(task.handover_text, "J1001");
  EXPECT_STREQ(task.handover_text2, "JOB");
  EXPECT_EQ(task.handover_flag, 3);
}

// The lock is taken by the test itself and not by the screen. quit reports it but does not release
// it, so the test does so at the end.
TEST_F(Commands, QuitTellsOfLocksLeft) {
  const dma stored = find("ZK", "5000");
  ASSERT_GT(record::rcdlok(db, stored), 0);
  purchasing::quit();
  const std::vector<std::string> told = shown();
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("Record(s) remain locked"), std::string::npos);
  record::rcdunlok(db, stored);
}

TEST_F(Commands, TheFirstChangeOfAShownInvoiceTakesTheLockAndKeepsWhatWasTyped) {
  const dma stored = find("ZK", "5000");
  show_invoice(stored);
  // A long description: every line of the prompt, far beyond 9,999 characters, is kept.
  std::string lines;
  // Sixty lines of 200 characters and 59 separators make 12,059 characters. 0xFF divides the
  // lines, and neighbouring lines use different letters, so a lost or shifted line would show.
  for (int line = 1; line <= 60; ++line) {
    if (line > 1) lines += '\xFF';
    lines += std::string(200, static_cast<char>('a' + line % 26));
  }
  field::fld_put(0, prompt(ds), 0, lines);
  task.cur_prompt = prompt(ds);
  task.cur_line = 2;
  task.last_key = 13;
  // The change is noticed after the typing: the call locks the invoice and moves it from "Select:"
  // to "Change:" without putting the stored text back over the typed one.
  purchasing::did_it_change();
  EXPECT_EQ(block().document.change_mode, 1);
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(field::fld_text(0, prompt(ds), 0), lines);
  EXPECT_EQ(text(ds, 60), std::string(200, static_cast<char>('a' + 60 % 26)));
  EXPECT_EQ(block().document.dirty_flag, 1);
  bool held = false;
  // Asked from another task, since the question is whether others are kept out. The answer is
  // carried out in a local.
  as_other_task([&] { held = record::TestLock(db, stored, 0); });
  EXPECT_TRUE(held) << "locked against the others";
}

// An account is more than its text: the links to the main account and its centre must also survive
// the switch to "Change:". The typed account differs from the stored one, so links restored from
// the file would be noticed.
TEST_F(Commands, TheFirstChangeKeepsTheAccountsLinks) {
  const dma stored = find("ZK", "5000");
  show_invoice(stored);
  const account_value typed{find("GL", "6010"), {find("GL", ".10"), 0, 0, 0}, 0};
  put(ac, "6010.10", 1);
  put_account_links(block(), ac, typed, 1);
  task.cur_prompt = prompt(ac);
  task.cur_line = 1;
  task.last_key = 13;
  purchasing::did_it_change();
  EXPECT_EQ(block().document.change_mode, 1);
  EXPECT_EQ(text(ac, 1), "6010.10");
  EXPECT_EQ(purchasing::account_links(block(), ac, 1).main, typed.main);
  EXPECT_EQ(purchasing::account_links(block(), ac, 1).levels[0], typed.levels[0]);
}

// The counterpart of the two tests before: without the right, the typed text is thrown away, the
// stored line returns and the mode stays "Select:".
TEST_F(Commands, AChangeWithoutTheRightShowsTheInvoiceAsStored) {
  settings("", "RIGHT 2,20 = 3\n");
  show_invoice(find("ZK", "5000"));
  put(ds, "Typed over", 1);
  task.cur_prompt = prompt(ds);
  task.cur_line = 1;
  task.last_key = 13;
  purchasing::did_it_change();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "2000000 You have insufficient privileges to edit this record."});
  EXPECT_EQ(block().document.change_mode, 0);
  EXPECT_EQ(text(ds, 1), "Sprayer pump repair");
  EXPECT_EQ(text(mode_label), "Select:");
}

TEST_F(Commands, KeysThatChangeNothingAreNoChange) {
  show_invoice(find("ZK", "5000"));
  // Both ends of the range belong to it. Inside the loop the variable hides the fixture's function
  // of the same name.
  for (uint16_t key = sales::first_passing_key; key <= sales::last_passing_key; ++key) {
    task.last_key = key;
    purchasing::did_it_change();
    EXPECT_EQ(block().document.dirty_flag, 0);
    EXPECT_EQ(block().document.change_mode, 0);
  }
}

// The transaction is passed on through the task's handover record, and a new invoice leaves that
// at 0.
TEST_F(Commands, TheTransactionScreenOpensOnTheInvoicesTransaction) {
  purchasing::superedit_tj();  // a new invoice has none
  EXPECT_EQ(task.handover_record, 0);
  show_invoice(find("ZK", "5000"));
  gbl().lookup_code = 0;
  purchasing::superedit_tj();
  EXPECT_EQ(task.handover_record, block().document.tx_address);
  EXPECT_NE(task.handover_record, 0);
  EXPECT_EQ(gbl().lookup_code, 4);
  // Cleared because a screen opened from this task would otherwise take the record up as its own,
  // as ini does with its opener's.
  task.handover_record = 0;
}

// Each of the four cases draws the stamp; they differ in what becomes of the request. 6.1 with a
// request uses it up, while 5.1 and 6.0 leave it set, since the condition needs a major version
// above 5 and a minor version other than 0.
TEST_F(Commands, TheVoidStampIsDrawnOnlyForAVoidedInvoice) {
  const dma stored = find("ZK", "5000");
  show_invoice(stored);
  purchasing::say_void();
  EXPECT_EQ(block().stamp_drawn, 0);
  change(stored, [](buf_block* r) {
    field::fld_put_num(r, pi::status.field, pi::status.width, pi::status_bit::voided);
  });
  const struct {
    std::array<uint8_t, 2> version;
    bool wanted;
  } cases[] = {{{6, 1}, true}, {{6, 1}, false}, {{5, 1}, true}, {{6, 0}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.version[0]) << "." << int(c.version[1]) << " "
                                    << c.wanted);
    show_invoice(stored);
    ASSERT_EQ(block().voided_shown, 1);
    gbl().os_version = c.version;
    // Reset for each case, so the 1 checked below comes from this call.
    block().stamp_drawn = 0;
    assign_flag(task, sales::void_stamp_wanted, c.wanted);
    // Both handles are noted before the call, to show that drawing the stamp leaves them as they
    // were.
    const dc_handle shared = gbl().bitmap_dc;
    const dc_handle drawing = task.draw_dc;
    purchasing::say_void();
    EXPECT_EQ(block().stamp_drawn, 1);
    EXPECT_FALSE(has_flag(task, sales::void_stamp_drawing));
    // At 6.1 with the stamp asked for, the stamp prompt is shown and the request is taken.
    EXPECT_EQ(has_flag(task, sales::void_stamp_wanted),
              c.wanted && !(c.version[0] > 5 && c.version[1] != 0));
    EXPECT_EQ(gbl().bitmap_dc, shared);  // never taken
    EXPECT_EQ(task.draw_dc, drawing);    // given back
  }
  // The version is global state that outlives this test, so it is put back for the ones that
  // follow.
  gbl().os_version = {6, 1};
  clear_flag(task, sales::void_stamp_wanted);
}

}  // namespace
