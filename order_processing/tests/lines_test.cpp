// The lines of the current row in the line area, the serial notice and question, and the serial
// and lot pick.
#include "get/inventory_fields.h"
#include "order_processing/tests/processing_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"

namespace {

using namespace order_processing;
using dbselect::pick_kind;

// Runs order selection and the serial and lot pick against scripted answers and marks, then checks
// the messages, the line area and the stored row. Each test adds its orders, queues its answers
// and calls select(), which asks the serial question itself while listing; so the answers must be
// scripted first. Later tests decline the question and call serial_pick() directly, after setting
// task.cur_line to the line to fill. A line's item link is at prompt(in) and its lot link two
// fields further on, both by line number.
constexpr std::string_view notice =
    "800 There are invoices which require serial numbers.\rEnter them as you edit the "
    "invoice lines.";

// The item is changed before a test adds orders, so select() finds the lot requirement already in
// force. The filter on C300 matches the customer that the tests give their orders.
struct ProcessingLines : processing_test {
  ProcessingLines() {
    start();
    // CORN-101's lines must name their lot.
    change(item_of("CORN-101"), [](buf_block* r) {
      field::fld_put_num(r, get::item_field::flags, 2, get::item_flag::aux_required);
    });
    wb().customer_filter = name_of("C300");
    set_aside_demo_order();
  }
};

TEST_F(ProcessingLines, TheSerialNoticeComesOncePerSessionAndTheQuestionForTheRow) {
  add_order({"T1", "C300", "02/01/2026", {{"CORN-101", "5", "2450000"}}});
  add_order({"T2", "C300", "02/02/2026", {{"SOY-220", "1", "620000"}, {"CORN-101", "2", ""}}});
  // Two answers are queued because both T1 and T2 have a line of CORN-101; the notice is still
  // expected once for the two.
  error::script_answer("This invoice requires serial numbers", "N");
  error::script_answer("This invoice requires serial numbers", "N");
  select();
  ASSERT_THAT(listed(), ElementsAre("T1", "T2"));
  const texts messages = shown();
  EXPECT_EQ(std::ranges::count(messages, std::string(notice)), 1);
  EXPECT_THAT(messages, Contains(StartsWith("100400 This invoice requires serial numbers. "
                                            "Select them now")));
  // Declined: the line stays as it was.
  EXPECT_EQ(wb().current_row, 1);
  EXPECT_EQ(text(in, 1), "CORN-101");
  EXPECT_EQ(text(qo, 1), "5");
  // A zero lot link shows that declining chose nothing on the line's behalf.
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), 0);
  // A second list in the same session tells nothing more.
  error::clear_script();
  error::script_answer("This invoice requires serial numbers", "N");
  error::script_answer("This invoice requires serial numbers", "N");
  // The data record and row count are emptied without another start(), so what the session
  // remembers about the notice carries over into the second select().
  record::rcclr(task.data_record);
  wb().row_count = 0;
  select();
  EXPECT_EQ(std::ranges::count(shown(), std::string(notice)), 0);
}

// The line's quantity caps the marks: of 5 units, L2401 takes 3, and L2402 gets the remaining 2
// although 4 were marked. The line opened below repeats the item, price and account.
TEST_F(ProcessingLines, TwoMarkedLotsFillTheLineAndOneBelowItUpToItsQuantity) {
  add_order({"T1", "C300", "02/01/2026", {{"CORN-101", "5", "2450000"}}});
  error::script_answer("This invoice requires serial numbers", "Y");
  dbselect::script_pick({pick_kind::mark, 0, "L2401", "3"});
  dbselect::script_pick({pick_kind::mark, 0, "L2402", "4"});
  dbselect::script_pick({pick_kind::done});
  select();
  shown();
  EXPECT_EQ(text(qo, 1), "3");
  EXPECT_EQ(text(qo, 2), "2");
  EXPECT_EQ(text(in, 1), "CORN-101.L2401");
  EXPECT_EQ(text(in, 2), "CORN-101.L2402");
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), static_cast<int64_t>(aux_of("L2401")));
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 2), static_cast<int64_t>(aux_of("L2402")));
  EXPECT_EQ(field::fld_num(0, prompt(in), 2), static_cast<int64_t>(item_of("CORN-101")));
  EXPECT_EQ(text(up, 2), "2450000");
  // Price is in ten-thousandths and amount in hundredths: 3 x 245.00 is 735.00, kept as 73500, and
  // 2 x 245.00 is 49000.
  EXPECT_EQ(text(la, 1), "73500");
  EXPECT_EQ(text(la, 2), "49000");
  EXPECT_EQ(field::fld_num(0, prompt(ac), 2), field::fld_num(0, prompt(ac), 1));
  // The picks went back into the row before the list started again at row 1.
  EXPECT_EQ(wb().lines_changed, 0);
  // The row keeps its lines' quantities in one field, parted by \xFE. The literal is split because
  // "\xFE2" would be read as one longer hex escape.
  EXPECT_EQ(field::fld_text(0, row::quantities, 1), "3\xFE" "2");
  EXPECT_EQ(field::fld_num(0, line_block_field(1, block_field::lot), 1),
            static_cast<int64_t>(aux_of("L2401")));
  EXPECT_EQ(field::fld_num(0, line_block_field(1, block_field::lot), 2),
            static_cast<int64_t>(aux_of("L2402")));
  EXPECT_EQ(field::fld_num(0, line_block_field(1, block_field::item), 2),
            static_cast<int64_t>(item_of("CORN-101")));
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_FALSE(lists.empty());
  EXPECT_THAT(lists.back().titles, ElementsAre("", "Serial/Lot #", "Available", ""));
}

TEST_F(ProcessingLines, ALotAnotherLineOfTheItemHasIsNotListed) {
  add_order({"T1", "C300", "02/01/2026", {{"CORN-101", "5", "2450000"}, {"CORN-101", "1", ""}}});
  error::script_answer("This invoice requires serial numbers", "N");
  select();
  shown();
  field::fld_put_num(0, prompt(in) + 2, 2, static_cast<int64_t>(aux_of("L2401")));
  dbselect::script_pick({pick_kind::done});
  task.cur_line = 1;
  serial_pick(task, db);
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  // One list in total also proves that the declined question in select() opened none.
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].rows.size(), 1u);
  EXPECT_EQ(lists[0].rows[0].texts[1], "L2402");
  EXPECT_EQ(lists[0].rows[0].texts[2], "80");
  EXPECT_EQ(text(qo, 1), "5");  // nothing marked: the line stays
  shown();
}

TEST_F(ProcessingLines, AnItemWithoutSerialsOrLotsIsToldSo) {
  add_order({"T1", "C300", "02/01/2026", {{"SOY-220", "5", "620000"}}});
  select();
  shown();
  task.cur_line = 1;
  serial_pick(task, db);
  EXPECT_THAT(shown(), ElementsAre("44 No serial numbers found"));
  // Only the link is zeroed. This gives the other refusal, so a missing item is told apart from an
  // item without serials.
  field::fld_put_num(0, prompt(in), 1, 0);
  serial_pick(task, db);
  EXPECT_THAT(shown(), ElementsAre("800 You must specify an item first"));
}

TEST_F(ProcessingLines, NoLineOpensPastTheFiveHundredth) {
  add_order({"T1", "C300", "02/01/2026", {{"CORN-101", "5", "2450000"}}});
  error::script_answer("This invoice requires serial numbers", "N");
  select();
  shown();
  for (int n = 2; n <= 500; ++n) put(qo, "1", n);
  dbselect::script_pick({pick_kind::mark, 0, "L2401", "3"});
  dbselect::script_pick({pick_kind::mark, 0, "L2402", "4"});
  dbselect::script_pick({pick_kind::done});
  task.cur_line = 1;
  serial_pick(task, db);
  EXPECT_THAT(shown(), Contains("44 Invoice may contain no more than 500 lines"));
  EXPECT_EQ(field::fld_count(0, prompt(qo)), 500);
  EXPECT_EQ(text(qo, 1), "3");
  EXPECT_EQ(text(in, 1), "CORN-101.L2401");
  EXPECT_EQ(text(qo, 2), "1");
}

}  // namespace
