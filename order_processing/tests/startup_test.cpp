// The start of the order-processing screen: the right, the dates, the first invoice number and a
// second start that empties the list and the filters; the stored screen's numbers.
#include "common/task_flags.h"
#include "order_processing/tests/processing_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/journal/journal.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"

namespace {

using namespace order_processing;

constexpr task_flag may_process{&PWS::flag_word_4, 0x4};

struct ProcessingStartup : processing_test {};

// The value 8002 is 8000 and 2 together. The 2 opens the screen and the 8000 sets the processing
// bit, but 8000 alone doesn't open it, and then the bit stays off too.
TEST_F(ProcessingStartup, TheRightOpensTheScreenAndTheProcessingBitFollowsItsOwnRight) {
  const struct {
    const char* ann;
    bool closes, processing_bit;
  } cases[] = {
      {"RIGHT 4,28 = 2\n", false, false},
      {"RIGHT 4,28 = 8002\n", false, true},
      {"RIGHT 4,28 = 8000\n", true, false},
      {"RIGHT 4,27 = 2\n", true, false},  // the order screen's right is not this one's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ann);
    settings(c.ann);
    // The flags live in the task, which all cases share; a close flag left from one case would
    // make the next look closed.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    task.flag_word_4.store(0);
    start();
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), c.closes);
    EXPECT_EQ(has_flag(task, may_process), c.processing_bit);
    // The dates are filled in only after the right has been checked, so an empty date shows that
    // the start stopped before that.
    EXPECT_EQ(text(ed).empty(), c.closes);
    EXPECT_THAT(shown(), IsEmpty());
  }
}

TEST_F(ProcessingStartup, TodayGoesIntoTheDatesAndTheNextInvoiceNumberIntoZb) {
  start();
  const std::string today = text::date_to_digits8(acctutil::today());
  EXPECT_EQ(text(ed), today);
  EXPECT_EQ(text(di), today);
  EXPECT_EQ(text(header_date), today);
  // The number is asked for again after the start, so the two agree only if the start has shown
  // the next number without using it up.
  EXPECT_EQ(text(zb), docnumber::next_doc_number(db, "zb", "zb", 0, gbl().station_text.get()));
  EXPECT_FALSE(text(zb).empty());
  EXPECT_EQ(task.date_prompt, prompt(da));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(ProcessingStartup, ASecondStartEmptiesTheListAndTheFilters) {
  start();
  select();
  ASSERT_NE(wb().row_count, 0);
  // The filters are set after the selection and `zb` is emptied, so that each has something for
  // the second start to reset or fill.
  wb().customer_filter = name_of("C100");
  wb().item_filter = item_of("SOY-220");
  put(zb, "");
  ini_G_proc_zr();
  EXPECT_EQ(wb().row_count, 0);
  EXPECT_EQ(wb().current_row, 0);
  EXPECT_EQ(wb().return_prompt, 0);
  EXPECT_EQ(wb().customer_filter, 0);
  EXPECT_EQ(wb().item_filter, 0);
  EXPECT_EQ(wb().grand_total, 0);
  EXPECT_FALSE(text(zb).empty());
  EXPECT_EQ(text(ed), text::date_to_digits8(acctutil::today()));
  shown();
}

// The first start, with the option off, must leave the session count alone, and the second must
// raise it by exactly one.
TEST_F(ProcessingStartup, ATransactionRunStartsOnlyUnderItsOption) {
  journal::ini_G_journal();
  ASSERT_NE(journal::journal_of_task(), nullptr);
  const uint32_t before = journal::journal_of_task()->session_count;
  gbl().option_bits.assign(transaction_run, false);
  start();
  EXPECT_EQ(journal::journal_of_task()->session_count, before);
  gbl().option_bits.assign(transaction_run, true);
  ini_G_proc_zr();
  // The option bits are global and not part of the fixture, so the bit is switched off again
  // before the checks.
  gbl().option_bits.assign(transaction_run, false);
  EXPECT_EQ(journal::journal_of_task()->session_count, before + 1);
  EXPECT_EQ(journal::journal_of_task()->session_db, db);
}

TEST_F(ProcessingStartup, AnotherScreenIsLeftAlone) {
  open_screen();
  // The name is changed after the screen is built, so the name alone tells the handler that this
  // is not its screen.
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  ini_G_proc_zr();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(field::fld_text(0, 10, 1), "");
}

// Every prompt of the stored screen lies below the row fields, and each code of the table is on
// it, the list's scroll bar two after its last column.
TEST_F(ProcessingStartup, TheScreensPromptsLieBelowTheRowFields) {
  start();
  // `prompt_codes` and the slots run in the same order, so one index serves both.
  for (size_t s = 0; s < order_processing::slot_count; ++s) {
    SCOPED_TRACE(prompt_codes[s]);
    EXPECT_TRUE(has_prompt(wb(), static_cast<slot>(s)));
    EXPECT_GE(prompt(static_cast<slot>(s)), first_screen_prompt);
    EXPECT_LE(prompt(static_cast<slot>(s)), last_screen_prompt);
  }
  EXPECT_LE(field::fld_count(task.screen_record, screen::screen_field::label_code),
            last_screen_prompt);
  // Prompts and rows are fields of the same data record; if their numbers overlapped, listing a
  // row would overwrite what a prompt holds.
  EXPECT_LT(last_screen_prompt, row::first_text);
  EXPECT_EQ(line_block_field(1, 1), 85);
  // Each row has a block of 22 fields after field 84, so field f of row r is 84 + 22 x (r - 1) +
  // f: 85 for the first field of row 1, 150 for the last of row 3.
  EXPECT_EQ(line_block_field(3, 22), 2 * 22 + 84 + 22);
  EXPECT_EQ(text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code,
                                            prompt(it) + scroll_bar_after_it)),
            "SB");
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::rows, prompt(ld)), "8");
}

}  // namespace
