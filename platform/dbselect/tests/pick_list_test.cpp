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
  for (const pick_case& each :
       {pick_case{{pick_kind::row, 2}, 20, 2}, pick_case{{pick_kind::text, 0, "Smyth"}, 30, 3},
        pick_case{{pick_kind::text, 0, "Nobody"}, 0, 0}, pick_case{{pick_kind::none}, 0, 0},
        pick_case{{pick_kind::row, 9}, 0, 0}}) {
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
  close();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_TRUE(lists[0].unexpected);
  EXPECT_FALSE(lists[1].unexpected);
  EXPECT_EQ(dbselect::printed_list(lists[0]),
            "list ID | Name\n  1: C100 | Miller\n  picked none (unexpected)\n");
}

}  // namespace
