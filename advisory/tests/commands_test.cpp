// The record commands: `clear`, `savefile`, `delet`, the number prompt and the first change of a
// loaded recommendation, whose lock is tried and never waited for.
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>
#include <tuple>

#include "advisory/audit.h"
#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/document_flags.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

// Starts each test with an empty screen and the right to delete. Tests that need a loaded
// recommendation call load_demo themselves.
struct Commands : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    gbl().option_bits.store(0);
    settings("", "RIGHT 4,0 = 17\n");
    start();
    error::take_transcript();
  }

  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const error::message& each : error::take_transcript()) {
      char flags[16];
      // Flags appear in hexadecimal without a prefix, so 0x400 reads "400" in the expected texts.
      std::snprintf(flags, sizeof flags, "%X", each.flags);
      texts.push_back(text::join(flags, " ", each.text));
    }
    return texts;
  }
  dma demo() const { return find("ADVISORY", "1001"); }
  // Reads the crop from the database on each call, so it shows what was filed and not what the
  // screen holds. Positions count from 1.
  std::vector<dma> crop_list(std::string_view crop) const {
    const unique_buf record(record::rcred(db, find("CROP", crop)));
    std::vector<dma> list;
    for (int at = 1; at <= field::fld_count_num(record.get(), rr::crop::recommendations); ++at) {
      list.push_back(field::fld_num(record.get(), rr::crop::recommendations, at));
    }
    return list;
  }
  // The demo's recommendation 1001 on the screen, as the number prompt loads it.
  void load_demo() {
    start();
    enter(in, "1001", advisory::advisory);
    // A fatal check here ends only load_demo. The test that called it goes on.
    ASSERT_EQ(block().current_address, demo());
    error::take_transcript();  // the plant's note
  }
  // A change typed into DI, as the prompt loop runs the change handler.
  void change_dilution(std::string_view typed) { enter(di, typed, advisory::did_it_change); }
};

TEST_F(Commands, TheNumberPromptLoadsOnlyAnEntryWhoseFirstTenCharactersAreTyped) {
  const std::tuple<const char*, uint64_t, bool> cases[] = {
      {"1001", 1, true},
      {"100", 1, false},   // the entry found is 1001: not what was typed
      {"1001", 0, false},  // no look-up result
      {"", 1, false},
  };
  for (const auto& [typed, result, loads] : cases) {
    SCOPED_TRACE(text::join(typed, " ", result));
    start();
    block().current_address = 0;
    task.cur_prompt = prompt(in);
    task.cur_line = 1;
    text::copy_text(task.input_text, sizeof task.input_text, typed);
    // The task is filled by hand because enter would store 1, and one case needs a result of 0.
    gbl().lookup_result.store(result);
    // Set beforehand to show both outcomes: loading a recommendation clears the flag, and a
    // refused entry leaves it set.
    set_flag(task, data_changed);
    advisory::advisory();
    EXPECT_EQ(block().current_address, loads ? demo() : 0);
    EXPECT_EQ(text(mode_label), loads ? "Select:" : "Add:");
    EXPECT_EQ(has_flag(task, data_changed), !loads);
    error::take_transcript();
  }
}

// The flag works once: clear takes it away in both rounds, so a later clear would drop the search
// again. The record, its address and the crop go either way.
TEST_F(Commands, ClearKeepsTheSearchOnlyWhenAsked) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    load_demo();
    block().search_state.key_count = 1;  // a key is set
    if (keep) set_flag(task, sales::keep_search);
    advisory::clear();
    EXPECT_EQ(block().search_state.key_count, keep ? 1 : 0);
    EXPECT_FALSE(has_flag(task, sales::keep_search));
    EXPECT_EQ(block().current_address, 0);
    EXPECT_EQ(block().current_record, nullptr);
    EXPECT_EQ(text(mode_label), "Add:");
    EXPECT_EQ(text(cr), "");
  }
}

TEST_F(Commands, SavefileCopiesOnlyOnYes) {
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    load_demo();
    change_dilution("30");
    error::script_answer("Are you sure you want to copy this record", answer);
    // Only the yes path asks a second question, so no answer is scripted for it after a no.
    if (*answer == 'Y') error::script_answer("Keep same crop and dates", "Y");
    advisory::savefile();
    const auto asked = shown();
    if (*answer == 'N') {
      EXPECT_EQ(asked,
                std::vector<std::string>{"100420 Are you sure you want to copy this record"});
      EXPECT_EQ(text(mode_label), "Change:");
      EXPECT_EQ(block().state_flags & state::copy_request, 0);
      EXPECT_EQ(block().current_address, demo());
      // After a no, the changed record is still held and unfiled. Freeing it gives up the lock, so
      // that the next round can load and change 1001 again.
      basecore::buf_free(std::exchange(block().current_record, nullptr));
    } else {
      // Filed, and the screen holds an unfiled copy under the next number.
      EXPECT_EQ(text(mode_label), "Add:");
      EXPECT_EQ(text(cr), "MILLER-N80-CORN");
      EXPECT_EQ(text(di), "30");
      // The copy takes the number after 1001 but has no address yet. The dilution of 30 read below
      // from 1001 shows that the original was filed before the copy was made.
      EXPECT_EQ(text(in), "1002");
      EXPECT_EQ(block().current_address, 0);
      const unique_buf stored(record::rcred(db, demo()));
      EXPECT_EQ(field::fld_text(stored.get(), rec::dilution, 1), "30");
    }
  }
}

TEST_F(Commands, DeletionNeedsTheRightAndARecommendationAndAYes) {
  const size_t audits = audit_records();
  struct step {
    const char* what;
    const char* rights;
    bool loaded;
    const char* answer;
    bool deleted;
  };
  // The order matters because all steps share one database: the step that deletes 1001 has to come
  // last. Rights of 7 refuse the deletion and 17 allow it.
  const step steps[] = {
      {"without the right", "RIGHT 4,0 = 7\n", true, nullptr, false},
      {"with nothing loaded", "RIGHT 4,0 = 17\n", false, nullptr, false},
      {"answered no", "RIGHT 4,0 = 17\n", true, "N", false},
      {"answered yes", "RIGHT 4,0 = 17\n", true, "Y", true},
  };
  const dma address = demo();
  for (const step& each : steps) {
    SCOPED_TRACE(each.what);
    settings("", each.rights);
    start();
    if (each.loaded) {
      load_demo();
    } else {
      // An earlier step may have left a recommendation loaded, so this one is emptied by hand.
      basecore::buf_free(std::exchange(block().current_record, nullptr));
      block().current_address = 0;
    }
    if (each.answer) error::script_answer("Delete this record", each.answer);
    advisory::delet();
    const auto messages = shown();
    // Without the right or without a recommendation, delet stops before it asks, so no message is
    // expected at all.
    EXPECT_EQ(messages.size(), each.answer ? 1u : 0u);
    // Reads by the address noted before the loop, since a search by number could not tell a
    // deleted record from a lost index entry. A null result means that it was deleted.
    const unique_buf stored(record::rcredf(db, address, record::dadfil(db, "ADVISORY")));
    EXPECT_EQ(stored == nullptr, each.deleted);
    if (!each.deleted) {
      error::take_transcript();
      continue;
    }
    // One deletion record, the crop's list without it, and the next screen with the dates of the
    // deleted one.
    ASSERT_EQ(audit_records(), audits + 1);
    const unique_buf entry = std::move(audit_entries().back());
    EXPECT_EQ(field::fld_num(entry.get(), audit::action_header, 2), audit::deletion_action);
    EXPECT_EQ(field::fld_text(entry.get(), audit::lines, 1), "Number: 1001");
    // 1001 was the only entry in this crop's list, so the list is empty once it is unlinked.
    EXPECT_EQ(crop_list("MILLER-N80-CORN"), std::vector<dma>{});
    EXPECT_EQ(text(mode_label), "Add:");
    EXPECT_EQ(block().current_address, 0);
    EXPECT_EQ(task.cur_prompt, prompt(cr));
    EXPECT_TRUE(has_flag(task, goto_prompt));
    // The screen holds the date as digits only: 05/25/2026 reads "05252026".
    EXPECT_EQ(text(ad), "05252026");  // the dates of 1001, as stored
    EXPECT_EQ(text(dn, 1), "05252026");
    EXPECT_EQ(block().remembered_notified, std::string("05252026"));
  }
  // Counted once more after all four steps: the three refused ones wrote no audit record.
  EXPECT_EQ(audit_records(), audits + 1);
}

// A second thread holds the lock while this one tries to change and delete the same record. The
// handlers must return with a message, because waiting would hang the test: the lock is released
// only further down.
TEST_F(Commands, ARecordThatAnotherTaskHoldsIsNotWaitedFor) {
  load_demo();
  // held tells this thread that the lock is taken, and done tells the other when to release it.
  // Both are declared before the thread, which uses them by reference.
  std::latch held(1), done(1);
  std::thread sibling([&] {
    // Another task of this station changes 1001 meanwhile.
    buf_block* const locked = record::rcredl(db, demo());
    held.count_down();
    done.wait();
    basecore::buf_free(locked);
  });
  held.wait();
  // Kept for comparison, because the next call writes "99" into the screen field before the
  // handler runs. The handler has to put the stored text back.
  const std::string stored_dilution = text(di);
  change_dilution("99");
  EXPECT_EQ(shown(),
            std::vector<std::string>{text::join("2000000 User ", gbl().station.user_name,
                                                " has this record locked. Try editing later.")});
  // The screen shows the recommendation as stored, unchanged, and still selected.
  EXPECT_EQ(text(di), stored_dilution);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(block().state_flags & state::record_changed, 0);
  EXPECT_EQ(block().current_address, demo());

  // `delet` stops there as well.
  error::script_answer("Delete this record", "Y");
  advisory::delet();
  EXPECT_EQ(shown().size(), 1u);  // the lock, told again; no question
  EXPECT_NE(unique_buf(record::rcred(db, demo())), nullptr);
  // From held.wait() to the join only non-fatal checks are used. A fatal one would leave the test
  // with the thread still joinable, which ends the whole program.
  done.count_down();
  // The join makes sure that the other thread has freed its record before the next change tries
  // the lock.
  sibling.join();

  // Free again, the change takes the lock and keeps what was typed, whole.
  const std::string long_text(700, 'A');
  change_dilution(long_text);
  EXPECT_EQ(text(di), long_text);
  EXPECT_EQ(text(mode_label), "Change:");
  // The change was never filed, so the record and its lock are given up here.
  basecore::buf_free(std::exchange(block().current_record, nullptr));
}

// The wording tells the two cases apart: "Screen" for a new recommendation, "Record" for a loaded
// one.
TEST_F(Commands, QuitAsksOnlyWhenSomethingChanged) {
  struct quitting {
    const char* what;
    std::function<void()> before;
    const char* question;
  };
  const quitting cases[] = {
      {"an unchanged screen", [] {}, nullptr},
      {"a new recommendation typed into",
       [&] { enter(da, "X", advisory::did_it_change); },
       "Screen changed - quit anyway"},
      {"a loaded one changed",
       [&] {
         load_demo();
         change_dilution("30");
       },
       "Record changed - quit anyway"},
  };
  for (const quitting& each : cases) {
    for (const char* answer : {"N", "Y"}) {
      SCOPED_TRACE(text::join(each.what, " ", answer));
      start();
      // A round answered no leaves its record loaded, and a round answered yes leaves close_screen
      // set. Both are undone before the next round.
      basecore::buf_free(std::exchange(block().current_record, nullptr));
      block().current_address = 0;
      clear_flag(task, close_screen);
      each.before();
      if (each.question) error::script_answer(each.question, answer);
      advisory::quit();
      const auto messages = shown();
      if (!each.question) {
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_TRUE(has_flag(task, close_screen));
        // With no question the answer makes no difference, so one round is enough.
        break;
      }
      EXPECT_EQ(messages, std::vector<std::string>{text::join("400 ", each.question)});
      // Only a yes closes the screen and drops the selected recommendation. A no leaves the screen
      // open.
      EXPECT_EQ(has_flag(task, close_screen), *answer == 'Y');
      if (*answer == 'Y') {
        EXPECT_EQ(block().current_address, 0);
      }
    }
  }
}

}  // namespace
