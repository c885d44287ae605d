// `next`, `previous` and `group` over the stored invoices.
#include "common/sales_invoice_record.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "tests/support/faults.h"

namespace {

using namespace invoicing;
namespace inv = sales_invoice;

struct Browse : invoice_test {
  Browse() {
    start();
    shown();
    dbselect::clear_picks();
    dbselect::take_pick_lists();
  }
  ~Browse() override { dbselect::clear_picks(); }
  void key(slot s, std::string_view typed) {
    task.cur_prompt = prompt(s);
    task.cur_line = 1;
    field::fld_put(0, prompt(s), 1, typed);
    invoicing::setkey();
  }
};

TEST_F(Browse, PreviousFromAnEmptyScreenStartsBeforeTheNumberInZb) {
  invoicing::clear();
  put_slot(*block(), zb, "1003");  // the proposed number of a new invoice
  invoicing::previous();
  EXPECT_EQ(text(zb), "1002");
  invoicing::previous();
  EXPECT_EQ(text(zb), "1001");
  invoicing::previous();  // the credit memo 1000 is passed over
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
  invoicing::next();
  EXPECT_EQ(text(zb), "1001") << "the end emptied the position";
  invoicing::next();
  invoicing::next();
  EXPECT_EQ(text(zb), "1003");
  invoicing::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

TEST_F(Browse, TheGroupListShowsEachMatchAndLoadsThePick) {
  dbselect::script_pick({dbselect::pick_kind::row, 3});
  invoicing::group();
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Date", "Invoice", "Name", "Description", "Amount"}));
  ASSERT_EQ(lists[0].rows.size(), 3u) << "the credit memo is not listed";
  EXPECT_EQ(lists[0].rows[0].texts,
            (texts{"02/10/26", "1001", "Miller Family Farms", "Hybrid Seed Corn 101", "3929.85"}));
  EXPECT_EQ(lists[0].rows[1].texts,
            (texts{"02/11/26", "1002", "Walk-in customer", "Broadleaf Herbicide", "27.68"}));
  EXPECT_EQ(lists[0].rows[2].texts[1], "1003");
  EXPECT_EQ(lists[0].rows[2].texts[4], "   **VOID.**");
  EXPECT_EQ(text(zb), "1003");
  EXPECT_EQ(block()->void_shown[0], 1);
}

TEST_F(Browse, AGroupWithoutAPickOrMatchEndsAsTheIndexDoes) {
  dbselect::script_pick({dbselect::pick_kind::none});
  invoicing::group();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(mode_label), "Add:");
  key(zb, "2*");  // no invoice
  invoicing::group();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_THAT(dbselect::take_pick_lists(), SizeIs(1)) << "only the first list was shown";
  EXPECT_EQ(block()->document.search_state.key_count, 1) << "the keys stay for the next search";
}

// The interrupt key while the group list fills: the list ends with the rows it has, and the
// clerk still picks from them.
TEST_F(Browse, TheInterruptKeyEndsTheGroupListWithTheRowsItHas) {
  dbselect::script_pick({dbselect::pick_kind::row, 1});
  bool pressed = false;
  {
    // The key goes down at the first read after the first row was posted.
    const fault_scope press([&](const system_call& call) {
      if (call.what == system_call::read && !pressed && task.pick_list &&
          task.pick_list->pick_value != 0) {
        pressed = true;
        keyentry::set_key_down(keyentry::key::escape, true);
        keyentry::set_key_down(keyentry::key::escape, false);
      }
      return 0;
    });
    invoicing::group();
  }
  ASSERT_TRUE(pressed);
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].rows.size(), 1u) << "the rows after the key are not listed";
  EXPECT_EQ(lists[0].rows[0].texts[1], "1001");
  EXPECT_NE(task.exit_code, 14) << "a list with rows is no interrupted walk";
  EXPECT_EQ(text(zb), "1001");
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(Browse, TheInterruptKeyBreaksTheBrowseOff) {
  key(zb, "2*");  // no invoice matches: the walk would go to the end
  bool pressed = false;
  {
    // The key goes down while the browse reads the file.
    const fault_scope press([&](const system_call& call) {
      if (call.what == system_call::read && !pressed) {
        pressed = true;
        keyentry::set_key_down(keyentry::key::escape, true);
        keyentry::set_key_down(keyentry::key::escape, false);
      }
      return 0;
    });
    invoicing::next();
  }
  ASSERT_TRUE(pressed);
  EXPECT_EQ(task.exit_code, 14);
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

TEST_F(Browse, WithTheSalesmanRuleOnlyTheClerksSalesmenAreShown) {
  block()->lsv_on = 1;
  // E100's user names list LARSEN, not ANN: every invoice with a salesman is hidden, and so is
  // every one without.
  invoicing::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  gbl().station.user_name = "LARSEN";
  invoicing::next();
  EXPECT_EQ(text(zb), "1001");
  invoicing::next();
  EXPECT_EQ(text(zb), "1003") << "1002 has no salesman";
  gbl().station.user_name = "ANN";
}

}  // namespace
