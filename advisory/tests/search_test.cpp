// Finding stored recommendations: the key of each key prompt against six recommendations, the
// browse of next, previous and group, and `advisory_mmd`.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/task_flags.h"
#include "platform/dbselect/pick_list.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

// SetUp adds 1002 to 1006; the expectations below also count a 1001 that is there beforehand. The
// records differ in just the fields that the key prompts look at, so that each key picks out its
// own subset.
struct Search : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    // This must come before `start`, which closes the screen when the right is missing.
    settings("", "RIGHT 4,0 = 17\n");
    // The flag letters are bit numbers: letter 2 is 0x4 and letter 6 is 0x40. This record
    // therefore meets "2" but not "26", while 1004 with 0x44 meets both.
    add("1002", "MILLER-HOME-SOY", {"PD-SOY"}, "A100", [](buf_block* r) {
      field::fld_put(r, rec::date_notified, 1, "06012026");
      field::fld_put(r, rec::time_notified, 1, "9:15");
      field::fld_put_num(r, rec::flags.field, rec::flags.width, 0x4);
    });
    add("1003", "MILLER-N80-CORN", {"BV-CORN", "PD-CORN"}, "A100", [](buf_block* r) {
      field::fld_put(r, rec::date_notified, 4, "05302026");
      field::fld_put(r, rec::time_notified, 4, "14:00");
    });
    add("1004", "SMITH-ALF", {"SX-S18"}, "A200",
        [](buf_block* r) { field::fld_put_num(r, rec::flags.field, rec::flags.width, 0x44); });
    add("1005", "", {"PD-CORN"}, "", nullptr);
    add("1006", "MILLER-HOME-SOY", {"SX-S18"}, "", nullptr);
    start();
    // Drops what the start reported, so that a test sees only its own messages.
    error::take_transcript();
  }

  void add(std::string_view number, std::string_view crop, std::vector<std::string> labels,
           std::string_view applicator, const std::function<void(buf_block*)>& edit) {
    unique_buf made(record::rcalc(db, record::dadfil(db, "ADVISORY")));
    buf_block* const r = made.get();
    field::fld_put(r, rec::number, 1, number);
    field::fld_put(r, rec::app_method, 1, "G");
    // An empty crop or applicator leaves the link unset, which is how 1005 and 1006 stay out of
    // the applicator keys.
    if (!crop.empty()) field::fld_put_num(r, rec::crop_link, 1, find("CROP", crop));
    if (!applicator.empty()) field::fld_put_num(r, rec::applicator_link, 1, name(applicator));
    for (size_t n = 0; n < labels.size(); ++n) {
      field::fld_put_num(r, rec::label_links, static_cast<int>(n + 1), find("LABEL", labels[n]));
    }
    // Runs last before the write, so an edit can add to or replace what was put above.
    if (edit) edit(r);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(record::rcwrt(db, r), 0);
  }

  // Sets a key as the clerk does: typed into the prompt's first line, then `setkey`.
  void key(slot s, std::string_view typed) {
    // `setkey` takes no arguments and works from the task, so the prompt, the line and the typed
    // text must all stand there before the call.
    task.cur_prompt = prompt(s);
    task.cur_line = 1;
    field::fld_put(0, prompt(s), 1, typed);
    text::copy_text(task.input_text, sizeof task.input_text, typed);
    advisory::setkey();
  }

  // The numbers that `advisory_mmd` gives, in order.
  std::vector<std::string> stepped() {
    std::vector<std::string> numbers;
    // An argument of 1 begins the walk and 0 continues it; null ends it. The caller owns each
    // record it is given and frees it.
    for (uint16_t first = 1; buf_block* const found = advisory_mmd(first); first = 0) {
      numbers.push_back(field::fld_text(found, rec::number, 1));
      basecore::buf_free(found);
    }
    return numbers;
  }
};

TEST_F(Search, EachKeyPromptMeetsItsValue) {
  using numbers = std::vector<std::string>;
  // "=" asks for the whole value, so "=MILLER-N" finds nothing although MILLER-N80-CORN exists,
  // while "MILLER*" takes whatever begins so. ".." gives a range with both ends included. A
  // chemical is met through the labels: the records with a PD label meet "PRADOLIN*", those with
  // SX-S18 meet "=SKELVEX 80WP".
  const std::tuple<const char*, slot, const char*, numbers> rows[] = {
      {"no key", in, "", {"1001", "1002", "1003", "1004", "1005", "1006"}},
      {"the number", in, "1002..1004", {"1002", "1003", "1004"}},
      {"an applicator by name", ap, "PRAIRIE*", {"1001", "1004"}},
      {"an applicator by its ID", ap, "=A100", {"1002", "1003"}},
      {"a crop named", cr, "=MILLER-N80-CORN", {"1001", "1003"}},
      {"a crop that is not there", cr, "=MILLER-N", {}},
      {"a crop by its text", cr, "MILLER*", {"1001", "1002", "1003", "1006"}},
      {"a label named", la, "=PD-CORN", {"1003", "1005"}},
      {"a date notified, any line", dn, "06/01/2026", {"1002"}},
      {"a date notified on line 4", dn, "05/30/2026", {"1003"}},
      {"a time notified", tn, "14:00", {"1003"}},
      {"a chemical by name", ch, "PRADOLIN*", {"1002", "1003", "1005"}},
      {"a chemical named", ch, "=SKELVEX 80WP", {"1004", "1006"}},
      {"a flag letter", fl, "2", {"1002", "1004"}},
      {"two flag letters", fl, "26", {"1004"}},
  };
  for (const auto& [what, s, typed, expected] : rows) {
    SCOPED_TRACE(what);
    // Keys of different prompts add up, so a key left from the row before would narrow this one.
    // The first row types nothing and must then find all six.
    search::search_clear(block().search_state);
    if (*typed) key(s, typed);
    EXPECT_EQ(error::take_transcript().size(), 0u);
    EXPECT_EQ(stepped(), expected);
  }
}

// 0 means that the filter accepts the prompt and 1 that it does not. A key prompt is accepted by
// itself; another prompt only once a key is set.
TEST_F(Search, TheKeyCheckTakesTheModulesPrompts) {
  search::search_clear(block().search_state);
  task.cur_prompt = prompt(cr);
  EXPECT_EQ(recommendation_filter(db, 1), 0);
  task.cur_prompt = prompt(title);  // no key prompt, and no key set
  EXPECT_EQ(recommendation_filter(db, 1), 1);
  key(am, "G");
  task.cur_prompt = prompt(title);
  EXPECT_EQ(recommendation_filter(db, 1), 0);
}

TEST_F(Search, AKeyTheGrammarRefusesIsTold) {
  key(cr, "A*B");
  // The refused text must leave no half-made key behind, or the next search would use it.
  EXPECT_EQ(block().search_state.key_count, 0);
  const auto messages = error::take_transcript();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "\"A*B\" is no search key");
}

TEST_F(Search, TheStepperLeavesTheScreenAloneAndStopsOnInterrupt) {
  // Puts 1001 on the screen, so that its address and buffer can be compared after the stepping.
  enter(in, "1001", advisory::advisory);
  error::take_transcript();
  const dma shown = block().current_address;
  buf_block* const loaded = block().current_record;
  ASSERT_NE(shown, 0);
  buf_block* const first = advisory_mmd(1);
  ASSERT_NE(first, nullptr);
  // The stepper hands out a buffer of its own; were it the loaded one, the free below would take
  // the record from under the screen.
  EXPECT_NE(first, loaded);
  basecore::buf_free(first);
  keyentry::set_key_down(keyentry::key::escape, true);
  // No key is set and only one record has been taken, so null here comes from the held key and not
  // from the end of the file.
  EXPECT_EQ(advisory_mmd(0), nullptr);
  keyentry::set_key_down(keyentry::key::escape, false);
  EXPECT_EQ(block().current_address, shown);
  EXPECT_EQ(block().current_record, loaded);
  EXPECT_EQ(text(in), "1001");
}

TEST_F(Search, NextAndPreviousStepFromTheScreen) {
  // A new screen proposes 1002 (the counter): "P" goes back to the one below it.
  put(in, "1005");
  // The step starts from the number standing in the prompt: `put` loaded nothing, yet 1005 leads
  // to 1004.
  advisory::previous();
  EXPECT_EQ(text(in), "1004");
  EXPECT_EQ(text(mode_label), "Select:");
  advisory::next();
  EXPECT_EQ(text(in), "1005");
  advisory::next();
  EXPECT_EQ(text(in), "1006");
  // 1006 is the last number. Stepping past it gives the message and a new screen, with the address
  // back at 0.
  advisory::next();
  const auto messages = error::take_transcript();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "At end of file - no more matches");
  EXPECT_EQ(messages.back().flags, 0x2000000u);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(block().current_address, 0);
}

TEST_F(Search, TheGroupListsTheMatchesAndLoadsTheOneChosen) {
  // Takes the lists shown since the last call, expects exactly one, and joins the cells of each
  // row with " | " for comparison. The early return keeps `lists[0]` from being read when no list
  // was shown.
  const auto listed = [] {
    std::vector<std::string> rows;
    const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
    EXPECT_EQ(lists.size(), 1u);
    if (lists.empty()) return rows;
    EXPECT_EQ(lists[0].titles,
              (std::vector<std::string>{"Date", "Grower", "Location", "Crop", "Chemical"}));
    for (const dbselect::pick_row& row : lists[0].rows) {
      std::string joined;
      for (size_t i = 0; i < row.texts.size(); ++i) joined += (i ? " | " : "") + row.texts[i];
      rows.push_back(joined);
    }
    return rows;
  };
  key(cr, "=MILLER-N80-CORN");
  // The choice is scripted before `group` asks for it. The matches are 1001 and 1003 in that
  // order, so row 2 loads 1003.
  dbselect::script_pick({dbselect::pick_kind::row, 2});
  advisory::group();
  EXPECT_EQ(listed(), (std::vector<std::string>{
                          "05252026 | Miller Family Farms | North 80, Sec 12 Elm Twp, west half | "
                          "Field Corn, Hybrid 101 | Borvane 2EC",
                          " | Miller Family Farms | North 80, Sec 12 Elm Twp, west half | Field "
                          "Corn, Hybrid 101 | Borvane 2EC"}));
  EXPECT_EQ(text(in), "1003");
  EXPECT_EQ(text(mode_label), "Select:");
  error::take_transcript();  // the plant's note

  // None chosen, and no match at all: the end, and a new screen that keeps the keys.
  for (const bool matches : {true, false}) {
    SCOPED_TRACE(matches);
    // A comma means either value, while two prompts must both match. The crops leave 1002, 1004
    // and 1006, none of which has the label BV-CORN. No list appears, so no choice is scripted and
    // `listed` is not called.
    if (!matches) key(cr, "=MILLER-HOME-SOY,=SMITH-ALF");
    if (!matches) key(la, "=BV-CORN");
    if (matches) dbselect::script_pick({dbselect::pick_kind::none});
    block().key_area.fill(0);  // from the first recommendation again
    advisory::group();
    if (matches) listed();
    const auto messages = error::take_transcript();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "At end of file - no more matches");
    EXPECT_EQ(text(mode_label), "Add:");
    EXPECT_EQ(block().current_address, 0);
    EXPECT_NE(block().search_state.key_count, 0);
  }
}

TEST_F(Search, TheInterruptKeyStopsTheWalk) {
  // Enough recommendations that the walk is still under way when the key goes down.
  for (int n = 0; n < 10'000; ++n) add(text::join("X", 10'000 + n), "", {"BV-CORN"}, "", nullptr);
  error::take_transcript();  // the database grew
  key(ch, "=NO SUCH CHEMICAL");
  std::atomic<bool> walking{true};
  // The test cannot tell when the walk begins, so the key goes down and up about once a
  // millisecond until `next` returns.
  std::thread presser([&] {
    while (walking) {
      keyentry::set_key_down(keyentry::key::escape, true);
      keyentry::set_key_down(keyentry::key::escape, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  task.exit_code = 0;
  advisory::next();
  // Must be cleared before the join, or the presser would never end.
  walking = false;
  presser.join();
  // The message and the mode are the same as at an ordinary end, so the exit code, zeroed before
  // the walk, is what shows the interrupt.
  EXPECT_EQ(task.exit_code, 14);
  const auto messages = error::take_transcript();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "At end of file - no more matches");
  EXPECT_EQ(text(mode_label), "Add:");
}

}  // namespace
