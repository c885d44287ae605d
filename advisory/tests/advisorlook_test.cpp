// The crop and pest look-ups and the plant note over the demo company's records.
#include <gtest/gtest.h>

#include <tuple>

#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/dbselect/pick_list.h"
#include "platform/string/compare.h"

namespace {

using advisorlook::pick_flag::empty_accepted;
using advisorlook::pick_flag::new_recommendation;

// Calls the look-ups directly, without a screen or a prompt handler. Each call resets the task
// first, so the flags and the result seen afterwards come from that one look-up.
struct Lookups : advice_test {
  // Types the text as into a prompt left with the key, and looks it up.
  dma crop(std::string_view typed, uint32_t flags, uint16_t key = 13) {
    type(typed, key);
    return advisorlook::pick_crop(flags, 0, 0);
  }
  dma pest(std::string_view typed, uint32_t flags, uint16_t key = 13) {
    type(typed, key);
    return advisorlook::pick_pest(flags);
  }
  void type(std::string_view typed, uint16_t key) {
    text::copy_text(task.input_text, sizeof task.input_text, typed);
    task.last_key = key;
    task.exit_code = 0;
    // Without this, a cursor held by one case would still count as held in the next.
    clear_flag(task, goto_prompt);
    gbl().lookup_result.store(1);
  }
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    // The flags are printed in decimal here, so 0x800 shows as 2048. Taking the transcript empties
    // it, and a second call returns only newer messages.
    for (const error::message& each : error::take_transcript()) {
      texts.push_back(join(each.flags, " ", each.text));
    }
    return texts;
  }
};

TEST_F(Lookups, ATypedTextFindsByTheFirstIndex) {
  const dma corn = find("CROP", "MILLER-N80-CORN");
  // The closed field is still found when its whole ID is typed, even for a new recommendation.
  // Only the list, tested further down, leaves it out.
  const dma closed = find("CROP", "SMITH-ALF");
  const dma borer = find("PEST", "European Corn Borer");
  ASSERT_NE(corn, 0);
  struct typed_case {
    bool is_crop;
    const char* typed;
    uint32_t flags;
    dma found;
    bool held;
    const char* message;
  };
  // An empty text gives 0 in both crop cases, but only without empty_accepted is the cursor held,
  // and then without a message. A text that finds nothing holds the cursor and gives a message
  // even with empty_accepted. "Corn Borer" finds nothing because the match starts at the first
  // character of the name.
  const typed_case cases[] = {
      {true, "MILLER-N80-CORN", empty_accepted, corn, false, nullptr},
      {true, "miller-n80-corn", empty_accepted, corn, false, nullptr},
      {true, "  MILLER-N80-CORN ", 0, corn, false, nullptr},
      {true, "SMITH-ALF", empty_accepted | new_recommendation, closed, false, nullptr},
      {true, "NOSUCH", empty_accepted, 0, true, "2048 Crop NOSUCH not found"},
      {true, "", empty_accepted, 0, false, nullptr},
      {true, "", 0, 0, true, nullptr},
      {false, "European Corn Borer", empty_accepted, borer, false, nullptr},
      {false, "european corn borer", empty_accepted, borer, false, nullptr},
      {false, "Corn Borer", empty_accepted, 0, true, "2048 Pest Corn Borer not found"},
      {false, "", empty_accepted, 0, false, nullptr},
  };
  for (const typed_case& each : cases) {
    SCOPED_TRACE(each.typed);
    const dma found = each.is_crop ? crop(each.typed, each.flags) : pest(each.typed, each.flags);
    EXPECT_EQ(found, each.found);
    EXPECT_EQ(has_flag(task, goto_prompt), each.held);
    EXPECT_EQ(shown(),
              each.message ? std::vector<std::string>{each.message} : std::vector<std::string>{});
    // Failure is flagged only when nothing is found and empty_accepted is absent. NOSUCH with
    // empty_accepted therefore holds the cursor but does not set lookup_failed, while an empty
    // text with flags 0 sets it.
    EXPECT_EQ(gbl().lookup_result.has(lookup_failed),
              !each.found && !(each.flags & empty_accepted));
  }
  // No case may have opened a list, not even the ones that found nothing.
  EXPECT_TRUE(dbselect::take_pick_lists().empty());
}

// NOSUCH left with key 13 would hold the cursor and give a message. With these keys neither
// happens, which shows that the text was not looked up at all.
TEST_F(Lookups, TheKeysThatSkipALookUpGiveNothingAtOnce) {
  for (const uint16_t key : {312, 313, 316, 329, 332, 362}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(crop("NOSUCH", empty_accepted, key), 0);
    EXPECT_EQ(pest("NOSUCH", empty_accepted, key), 0);
    EXPECT_FALSE(has_flag(task, goto_prompt));
  }
  EXPECT_TRUE(shown().empty());
}

// The typed text is a pattern: * stands for any run of characters and ? for one, so S?ITH* finds
// SMITH-ALF. The same * gives three rows, or two once new_recommendation drops SMITH-ALF.
TEST_F(Lookups, TheCropListLeavesClosedFieldsOutOfANewRecommendation) {
  const std::tuple<const char*, uint32_t, std::vector<std::string>> cases[] = {
      {"*",
       empty_accepted,
       {"MILLER-HOME-SOY | Miller Family Farms | Home Place | Soybeans | 40.00",
        "MILLER-N80-CORN | Miller Family Farms | North 80, Sec 12 Elm Twp | Field Corn | 80.00",
        "SMITH-ALF | Smith Brothers Dairy |  | Alfalfa | 0.00"}},
      {"*",
       empty_accepted | new_recommendation,
       {"MILLER-HOME-SOY | Miller Family Farms | Home Place | Soybeans | 40.00",
        "MILLER-N80-CORN | Miller Family Farms | North 80, Sec 12 Elm Twp | Field Corn | 80.00"}},
      {"MILLER-N*",
       empty_accepted,
       {"MILLER-N80-CORN | Miller Family Farms | North 80, Sec 12 Elm Twp | Field Corn | 80.00"}},
      {"S?ITH*", empty_accepted, {"SMITH-ALF | Smith Brothers Dairy |  | Alfalfa | 0.00"}},
  };
  for (const auto& [typed, flags, rows] : cases) {
    SCOPED_TRACE(typed);
    // The choice has to be scripted before the look-up, which opens the list and takes the choice
    // during the call.
    dbselect::script_pick({dbselect::pick_kind::row, 1});
    const dma chosen = crop(typed, flags);
    const auto lists = dbselect::take_pick_lists();
    // A fatal check, because lists[0] below would be out of range if no list had opened.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].titles,
              (std::vector<std::string>{"Crop", "Grower", "Location", "Plant", "Acres"}));
    std::vector<std::string> printed;
    for (const dbselect::pick_row& row : lists[0].rows) {
      std::string line;
      // The separator is added only once the line has text. An empty column in the middle still
      // shows, as in "Smith Brothers Dairy |  | Alfalfa".
      for (const std::string& text : row.texts) line += (line.empty() ? "" : " | ") + text;
      printed.push_back(line);
    }
    EXPECT_EQ(printed, rows);
    // The script chose row 1, counted from one, which is rows[0] in the vector. The look-up
    // returns the value of that row.
    EXPECT_EQ(chosen, lists[0].rows[0].value);
    EXPECT_TRUE(gbl().lookup_result.has(lookup_unique));
    EXPECT_FALSE(has_flag(task, goto_prompt));
  }
  // The list key opens the list whatever was typed; a list closed without a choice holds the
  // cursor.
  dbselect::script_pick({dbselect::pick_kind::none});
  EXPECT_EQ(pest("Water", empty_accepted, 42), 0);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, std::vector<std::string>{"Pest"});
  EXPECT_EQ(lists[0].rows.size(), 3u);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_FALSE(gbl().lookup_result.has(lookup_unique));
}

TEST_F(Lookups, ThePlantNoteShowsItsLinesAsANote) {
  const dma corn = find("PLANT", "Field Corn");
  const dma soybeans = find("PLANT", "Soybeans");
  advisorlook::advisory_link_note(corn);
  const auto notes = error::take_transcript();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].kind, error::message_kind::note);
  EXPECT_EQ(notes[0].text, "Scout weekly for corn borer egg masses.");
  EXPECT_EQ(notes[0].row, 4);
  EXPECT_EQ(notes[0].column, 4);
  // Writes the second occurrence of field 3. The note then joins the two lines with a carriage
  // return into a single message.
  change(corn, [](buf_block* plant) { field::fld_put(plant, 3, 2, "Rotate with soybeans."); });
  advisorlook::advisory_link_note(corn);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "0 Scout weekly for corn borer egg masses.\rRotate with soybeans."});
  // No note without one, nor for a link that is no plant's (which the engine reports).
  for (const dma none : {soybeans, dma{0}, find("PEST", "Waterhemp")}) {
    advisorlook::advisory_link_note(none);
    // Other messages are allowed here, so only their kind is checked. The address is printed on
    // failure to tell which of the three links gave a note.
    for (const error::message& each : error::take_transcript()) {
      EXPECT_NE(each.kind, error::message_kind::note) << none;
    }
  }
}

}  // namespace
