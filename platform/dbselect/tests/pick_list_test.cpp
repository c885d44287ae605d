#include "platform/dbselect/pick_list.h"

#include <cstring>

#include "tests/support/fixtures.h"

namespace {

using dbselect::scripted_pick;

class PickList : public task_test {
 protected:
  ~PickList() override { dbselect::take_pick_lists(); }

  pick_list_definition& block() { return *dbselect::pick_list_of(task); }
  void post(const char* first, const char* second, int64_t value) {
    block().pick_texts = {first, second};
    block().pick_value = value;
    dbselect::list_post();
  }
  void end() {
    block().pick_flags |= pick_end_post;
    block().pick_value = 0;
    dbselect::list_post();
  }
  void columns() {
    block() = {};
    block().pick_columns = 2;
    block().pick_titles = {"Account", "Description"};
    std::strcpy(block().pick_heading, "Accounts");
  }
};

TEST_F(PickList, TheScriptedPickChoosesByRowOrText) {
  columns();
  dbselect::script_pick({scripted_pick::kind_of::text, 0, "Cash"});
  post("1000", "Petty cash", 11);
  EXPECT_TRUE(dbselect::list_has(11));
  EXPECT_FALSE(dbselect::list_has(12));
  block().pick_serial = 7;
  post("1010", "Cash in bank", 12);
  end();
  EXPECT_EQ(block().pick_value, 12);
  EXPECT_EQ(block().pick_serial, 7);
  EXPECT_EQ(block().pick_state, pick_chosen);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_EQ(lists[0].heading, "Accounts");
  EXPECT_THAT(lists[0].titles, ElementsAre("Account", "Description"));
  EXPECT_THAT(lists[0].rows[0].texts, ElementsAre("1000", "Petty cash"));
  EXPECT_EQ(lists[0].chosen, 1u);
  EXPECT_FALSE(lists[0].unexpected);

  columns();
  dbselect::script_pick({scripted_pick::kind_of::row, 1});
  post("2000", "Payables", 21);
  end();
  EXPECT_EQ(block().pick_value, 21);
}

TEST_F(PickList, AListWithoutAPickChoosesNothingAndIsUnexpected) {
  columns();
  post("1000", "Petty cash", 11);
  end();
  EXPECT_EQ(block().pick_value, 0);
  EXPECT_EQ(block().pick_state, pick_chosen);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_TRUE(lists[0].unexpected);

  columns();
  end();  // an empty list needs no pick
  EXPECT_FALSE(dbselect::take_pick_lists().at(0).unexpected);
}

TEST_F(PickList, TheUserMayCloseTheListWhileItFills) {
  columns();
  dbselect::script_pick({scripted_pick::kind_of::close_after, 2});
  post("1000", "Petty cash", 11);
  post("1010", "Cash in bank", 12);
  EXPECT_EQ(block().pick_state, pick_closed_early | pick_chosen);
  EXPECT_EQ(block().pick_value, 0);
  post("1020", "Savings", 13);  // ignored
  end();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_TRUE(lists[0].closed_early);
  EXPECT_THAT(lists[0].rows, SizeIs(2));
}

}  // namespace
