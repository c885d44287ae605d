/*
 * Drives the list functions the way a look-up does: queue picks, post rows, post the closing
 * entry, then read the block and the transcript. One fixture covers lists with a single choice,
 * the other the loop of closing posts in which rows are marked. The script and the transcript are
 * shared by the whole process, so both fixtures empty them before each test.
 */
#include "platform/dbselect/pick_list.h"

#include <gmock/gmock.h>

namespace {

using dbselect::pick_kind;

class PickList : public testing::Test {
 protected:
  PickList() {
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    clear_pick_list(list);
    list.pick_columns = 2;
    list.pick_titles = {"ID", "Name"};
  }
  ~PickList() override { dbselect::clear_picks(); }

  void post(const char* id, const char* name, int64_t value) {
    list.pick_texts = {id, name};
    list.pick_value = value;
    dbselect::list_post(list);
  }
  void close() {
    list.pick_flags |= pick_closing;
    list.pick_value = 0;
    dbselect::list_post(list);
  }

  pick_list_definition list{};
};

TEST_F(PickList, ScriptedPicksChooseByRowTextOrNone) {
  struct pick_case {
    dbselect::scripted_pick pick;
    int64_t value;
    size_t row;
  };
  // "Smyth" is found as part of "Smyth Orchards" in row 3. Row 9 of three rows gives no choice but
  // still uses up its pick, so the list isn't unexpected.
  for (const pick_case& each :
       {pick_case{{pick_kind::row, 2}, 20, 2}, pick_case{{pick_kind::text, 0, "Smyth"}, 30, 3},
        pick_case{{pick_kind::text, 0, "Nobody"}, 0, 0}, pick_case{{pick_kind::none}, 0, 0},
        pick_case{{pick_kind::row, 9}, 0, 0}}) {
    // The case before left `pick_chosen` set, and with it every post would return at once.
    clear_pick_list(list);
    list.pick_columns = 2;
    dbselect::script_pick(each.pick);
    post("C100", "Miller", 10);
    post("C200", "Smith", 20);
    EXPECT_TRUE(dbselect::list_has(list, 20));
    EXPECT_FALSE(dbselect::list_has(list, 99));
    post("C300", "Smyth Orchards", 30);
    close();
    EXPECT_EQ(list.pick_value, each.value);
    EXPECT_TRUE(list.pick_state & pick_chosen);
    const auto lists = dbselect::take_pick_lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].chosen, each.row);
    EXPECT_EQ(lists[0].rows[2].texts, (std::vector<std::string>{"C300", "Smyth Orchards"}));
    EXPECT_FALSE(lists[0].unexpected);
  }
}

TEST_F(PickList, CloseAfterEndsTheListAtThatPost) {
  dbselect::script_pick({pick_kind::close_after, 2});
  post("C100", "Miller", 10);
  EXPECT_FALSE(list.pick_state & pick_chosen);
  post("C200", "Smith", 20);
  EXPECT_EQ(list.pick_state, pick_closed_early | pick_chosen);
  EXPECT_EQ(list.pick_value, 0);
  // The list has already ended, so this post returns before a row is added, and the count below
  // stays at 2.
  post("C300", "Smyth", 30);  // no longer shown
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].closed_early);
  EXPECT_EQ(lists[0].rows.size(), 2u);
}

TEST_F(PickList, AListWithoutAPickIsUnexpectedButAnEmptyOneIsNot) {
  post("C100", "Miller", 10);
  close();
  clear_pick_list(list);
  // With no row posted, this closing post opens the list and ends it at once, so the transcript
  // still gets an empty one.
  close();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_TRUE(lists[0].unexpected);
  EXPECT_FALSE(lists[1].unexpected);
  EXPECT_EQ(dbselect::printed_list(lists[0]),
            "list ID | Name\n  1: C100 | Miller\n  picked none (unexpected)\n");
}

}  // namespace

// A list of several rows: the filler posts rows of mark, number and quantity, then the closing
// entry again after each change of marks, as a pick of lots does.
class MarkedList : public testing::Test {
 protected:
  MarkedList() {
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    clear_pick_list(list);
    list.pick_columns = 3;
    // Without this flag the closing post would take one pick and end the list.
    list.pick_flags2 = pick_several;
  }
  ~MarkedList() override { dbselect::clear_picks(); }

  void post(const char* number, const char* quantity, int64_t value) {
    list.pick_texts = {"", number, quantity};
    list.pick_value = value;
    dbselect::list_post(list);
  }
  // Closes the entries and answers each change as the filler does; the marks seen at each change.
  std::vector<std::vector<std::string>> run() {
    std::vector<std::vector<std::string>> seen;
    list.pick_flags |= pick_closing;
    for (;;) {
      // Set again before each post: value 0 is what makes it the closing one.
      list.pick_value = 0;
      dbselect::list_post(list);
      if (!(list.pick_state & pick_marks_changed)) break;
      std::vector<std::string> marks;
      for (const dbselect::pick_row& row : dbselect::list_rows(list))
        marks.push_back(row.texts[0] + "/" + row.texts[2]);
      seen.push_back(marks);
      // If `pick_marks_changed` stayed set, the post that ends the list would look like one more
      // change and the loop wouldn't stop.
      list.pick_state.fetch_and(static_cast<uint16_t>(~(pick_marks_changed | pick_chosen | 0x4)));
    }
    return seen;
  }
  void fill() {
    post("L2401", "120.00", 1001);
    post("L2402", "80.00", 1002);
    post("L2403", "5.00", 1003);
  }

  pick_list_definition list{};
};

TEST_F(MarkedList, EachMarkIsAChangeAndDoneTurnsMarksIntoOnes) {
  dbselect::script_pick({pick_kind::mark, 1, "", "3"});
  // Number 0 has the row found by its text, here the second. The next step gives no quantity and
  // so takes all of the row's 5.00.
  dbselect::script_pick({pick_kind::mark, 0, "L2402", "4"});
  dbselect::script_pick({pick_kind::mark, 3});
  dbselect::script_pick({pick_kind::unmark, 3});
  dbselect::script_pick({pick_kind::done});
  fill();
  const auto seen = run();
  // Five steps make four changes, as `done` ends the list instead.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"{{x}}/3", "/80.00", "/5.00"}));
  EXPECT_EQ(seen[1], (std::vector<std::string>{"{{x}}/3", "{{x}}/4", "/5.00"}));
  EXPECT_EQ(seen[2], (std::vector<std::string>{"{{x}}/3", "{{x}}/4", "{{x}}/5.00"}));
  EXPECT_EQ(seen[3], (std::vector<std::string>{"{{x}}/3", "{{x}}/4", "/5.00"}));
  EXPECT_TRUE(list.pick_state & pick_chosen);
  EXPECT_TRUE(list.pick_flags & pick_marks_taken);
  const auto rows = dbselect::list_rows(list);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"1", "L2401", "3"}));
  EXPECT_EQ(rows[1].texts, (std::vector<std::string>{"1", "L2402", "4"}));
  EXPECT_EQ(rows[2].texts, (std::vector<std::string>{"", "L2403", "5.00"}));
  EXPECT_EQ(rows[1].value, 1002);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_FALSE(lists[0].unexpected);
  EXPECT_EQ(lists[0].marked, 2u);
  // The empty mark still gets its separator, hence the two spaces after the colon.
  EXPECT_THAT(dbselect::printed_list(lists[0]),
              testing::EndsWith("  3:  | L2403 | 5.00\n  marked 2\n"));
}

TEST_F(MarkedList, AMarkAboveTheRowIsRefusedAndNoneEndsWithoutMarks) {
  dbselect::script_pick({pick_kind::mark, 3, "", "6"});  // the row holds 5
  dbselect::script_pick({pick_kind::none});
  fill();
  // 6 is more than 5, so the refused step is passed over and `none` ends the list in the same
  // post; no change is seen.
  EXPECT_TRUE(run().empty());
  EXPECT_TRUE(list.pick_state & pick_chosen);
  EXPECT_FALSE(list.pick_flags & pick_marks_taken);
  EXPECT_EQ(list.pick_value, 0);
}

TEST_F(MarkedList, AScriptThatRunsOutLeavesTheListUnexpected) {
  dbselect::script_pick({pick_kind::mark, 2});
  fill();
  // The first closing post takes the mark; the second finds the script empty and ends the list.
  EXPECT_EQ(run().size(), 1u);
  EXPECT_TRUE(list.pick_state & pick_chosen);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].unexpected);
}
