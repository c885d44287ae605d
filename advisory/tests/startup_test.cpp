// The start of the recommendation screen: the right, the notified parties, the number, the stored
// defaults and the hand-over.
#include <gtest/gtest.h>

#include <tuple>

#include "advisory/tests/advice_fixture.h"
#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/work_space.h"

using namespace advisory;

namespace {

struct Startup : advice_test {
  // A fixed day, so that the header date can be compared with a constant.
  void SetUp() override { gbl().today_date.store(text::text_to_date("06/01/2026")); }

  PWS& make_opener() {
    PWS* const current = find_pws();
    // The current work space is fetched first and put back after `CreatePWS`, so that the test's
    // own task stays the current one.
    PWS& opener = *screen::CreatePWS(nullptr);
    screen::PutPWS(current);
    task.pws_parent = &opener;
    return opener;
  }
  void let_go(PWS& opener) {
    // The link is cut before the release, so that the task never points at a released opener.
    task.pws_parent = nullptr;
    screen::release_pws(&opener);
  }
  // Text field 1 occurrence 24 of the defaults record.
  void fallback_number(std::string_view number) {
    buf_block* const defaults = record::rconel(db, defaults_record);
    ASSERT_NE(defaults, nullptr);
    field::fld_put(defaults, 1, 24, number);
    EXPECT_NE(record::rcwrt(db, defaults), 0);
    basecore::buf_free(defaults);
  }
};

TEST_F(Startup, WithoutTheRightTheScreenClosesSilently) {
  // Only bit 1 of right 4,0 opens the screen: 2 lacks it, while 1 and 17 (16 + 1) have it. The
  // same value under 4,1 or 5,0 does not count.
  const std::tuple<const char*, bool> rights[] = {{"", false},
                                                  {"RIGHT 4,0 = 2\n", false},
                                                  {"RIGHT 4,1 = 1\n", false},
                                                  {"RIGHT 5,0 = 1\n", false},
                                                  {"RIGHT 4,0 = 1\n", true},
                                                  {"RIGHT 4,0 = 17\n", true}};
  for (const auto& [line, opens] : rights) {
    SCOPED_TRACE(line);
    settings("", line);
    // A refused start leaves its flags set, which would make the next row look refused as well.
    task.flag_word_0.store(0);
    task.flag_word_1.store(0);
    start();
    EXPECT_EQ(has_flag(task, close_screen), !opens);
    EXPECT_EQ(has_flag(task, sales::start_gave_up), !opens);
    EXPECT_EQ(task.flag_word_1.bits() & 0x8000000, opens ? 0u : 0x8000000u);
    EXPECT_EQ(text(in), opens ? "1002" : "");
    EXPECT_TRUE(error::take_transcript().empty());
  }
}

TEST_F(Startup, ANewRecommendationHasItsNumberModeDatesAndParties) {
  start();
  EXPECT_EQ(text(in), "1002");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(header_date), "06012026");
  EXPECT_EQ(text(ad), "06152026");  // the defaults' application date
  EXPECT_EQ(text(no, 0),
            "Grower\xFF"
            "Applicator\xFF"
            "Supplier\xFF"
            "Commissioner");
  EXPECT_EQ(block().files[advisory_file], record::dadfil(db, "ADVISORY"));
  EXPECT_NE(block().files[land_file], 0);
  EXPECT_NE(block().number_index, nullptr);
  EXPECT_EQ(block().map_count, field_map_count);
  // The two map arrays run in parallel in the order of `field_map`, so index 0 is its first entry
  // and 13 its last.
  EXPECT_EQ(block().map_prompts[0], 13);  // IN
  EXPECT_EQ(block().map_fields[13], 15);  // UC to the unit costs
  EXPECT_EQ(text(mode_label), "Add:");    // nothing was loaded
}

TEST_F(Startup, TheNotifiedSettingChoosesThePartiesThatAreDated) {
  const std::tuple<const char*, std::array<bool, 4>> cases[] = {
      {"", {true, true, true, true}},
      {"ADVISORYNOTIFIED = Y\n", {true, true, true, true}},
      {"ADVISORYNOTIFIED = yes\n", {true, true, true, true}},
      {"ADVISORYNOTIFIED = GC\n", {true, false, false, true}},
      {"ADVISORYNOTIFIED = as\n", {false, true, true, false}},
      {"ADVISORYNOTIFIED = N\n", {false, false, false, false}},
  };
  for (const auto& [line, dated] : cases) {
    SCOPED_TRACE(line);
    settings(line);
    start();
    for (int party = 1; party <= 4; ++party) {
      SCOPED_TRACE(party);
      EXPECT_EQ(text(dn, party), dated[party - 1] ? "06152026" : "");
      // The time comes from the clock, so only its presence is checked, together with the date.
      EXPECT_EQ(text(tn, party).empty(), !dated[party - 1]);
    }
  }
}

TEST_F(Startup, StoredDefaultsComeBackFromTheSecondNewRecommendationOn) {
  open_screen([](buf_block* screen_record) {
    // The default is written into the screen record before `ini`, which prepares the first new
    // recommendation and leaves the prompt empty.
    field::fld_put(screen_record, screen::screen_field::default_value, 19, "DEFAULTED");  // DA
  });
  advisory::ini();
  EXPECT_EQ(block().new_count, 1);
  EXPECT_EQ(text(da), "");
  new_recommendation(task);
  EXPECT_EQ(block().new_count, 2);
  EXPECT_EQ(text(da), "DEFAULTED");
  new_recommendation(task);
  EXPECT_EQ(text(da), "DEFAULTED");
}

TEST_F(Startup, WithoutACounterTheDefaultsNumberIsRaised) {
  start();
  EXPECT_EQ(text(in), "1002");
  file_table& counters = gbl().file_tables[db].of(file_kind::doc_number);
  const uint16_t counter_file = counters.file_number;
  // `gbl()` is shared by the whole process, so the file number is kept above and put back at the
  // end; otherwise later tests would run without counters.
  counters.file_number = 0;  // the database has no counters
  // The digits at the end are raised with their zeros kept (P0099 to P0100) and grow when they
  // must (A99 to A100). Text without digits stays as it is. The long number is cut to
  // 1234567890123456789 and then raised by one.
  const std::tuple<const char*, const char*> cases[] = {
      {"1001", "1002"},
      {"P0099", "P0100"},
      {"A99", "A100"},
      {"NONE", "NONE"},
      {"", ""},
      {"12345678901234567899999", "1234567890123456790"}};  // cut to 19 characters first
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    fallback_number(stored);
    new_recommendation(task);
    EXPECT_EQ(text(in), shown);
  }
  counters.file_number = counter_file;
}

TEST_F(Startup, AHandedOverRecommendationIsLoadedAndTheHandOverCleared) {
  buf_block* const made = record::rcalc(db, record::dadfil(db, "ADVISORY"));
  field::fld_put(made, 1, 1, "0950");
  const dma stored = record::rcwrt(db, made);
  // Only the stored address is handed over, so the buffer can go before the screen starts.
  basecore::buf_free(made);
  ASSERT_NE(stored, 0);
  // A recommendation, a record of another file, and no record at all: only the first may load.
  const std::tuple<dma, bool> cases[] = {
      {stored, true}, {find("CROP", "MILLER-N80-CORN"), false}, {0, false}};
  for (const auto& [handed, loaded] : cases) {
    SCOPED_TRACE(handed);
    PWS& opener = make_opener();
    opener.handover_record = handed;
    // Set beforehand to tell the outcomes apart: loading clears the flag, and a new screen leaves
    // it set.
    set_flag(task, data_changed);
    start();
    EXPECT_EQ(block().current_address, loaded ? handed : 0);
    // Loaded, it shows its number and is selected; else the screen stays a new one.
    if (loaded) {
      EXPECT_EQ(text(in), "0950");
    }
    EXPECT_EQ(text(mode_label), loaded ? "Select:" : "Add:");
    EXPECT_EQ(has_flag(task, data_changed), !loaded);
    // The opener's field is emptied even when nothing was loaded, so that the same address is not
    // taken up a second time.
    EXPECT_EQ(opener.handover_record, 0);
    let_go(opener);
    // Keeps the address loaded in this row from standing when the next row starts.
    block().current_address = 0;
  }
}

TEST_F(Startup, AMissingCodeWritesNothingIntoPromptOne) {
  open_screen([](buf_block* screen_record) {
    // The screen without "AD" and "TN": their prompts get other codes.
    field::fld_put(screen_record, screen::screen_field::label_code, 43, "X43");
    field::fld_put(screen_record, screen::screen_field::label_code, 37, "X37");
  });
  advisory::ini();
  // The number alone cannot show that a code is missing, since it resolves to 1; `has_prompt` is
  // what tells.
  EXPECT_EQ(prompt(ad), 1);
  EXPECT_FALSE(has_prompt(block(), ad));
  EXPECT_FALSE(has_prompt(block(), tn));
  EXPECT_TRUE(has_prompt(block(), title));
  EXPECT_EQ(field::fld_text(0, 1, 1), "");
  EXPECT_EQ(field::fld_text(0, 1, 0), "");
  // The notified date is still filled in, so it does not depend on the AD prompt or on the TN
  // prompt beside it.
  EXPECT_EQ(text(dn, 1), "06152026");
}

}  // namespace
