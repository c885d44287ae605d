/*
 * Checks where the arrow button of a drop-down list can be hit, how it is painted, and when an
 * automatic list opens by itself. `DropDown` places the mouse and asks for a hit. `AutoList` gives
 * the delivery prompt two choices and marks the list as due; its tests then script a pick, call
 * `auto_list_box` and look at the shown list, the stored value and the exit code. Scripted picks
 * and shown lists outlive a call, so they are drained between cases.
 */
#include "screen/mouse/drop_down.h"
#include "platform/dbselect/pick_list.h"
#include "screen/paint/area_geometry.h"
#include "screen/tests/mouse_fixture.h"

namespace {

using namespace screen;
using paint_prompt::delivery;

constexpr uint32_t arrow_pressed = 0x800000;  // `flag_word_3`
constexpr uint32_t auto_list_mark = 0x4000000;

struct DropDown : mouse_test {
  // The hit test takes its position from the task and not from arguments, so the coordinates are
  // stored there first.
  bool touching(int x, int y) {
    task.mouse_x = static_cast<int16_t>(x);
    task.mouse_y = static_cast<int16_t>(y);
    return touching_lbx_button(delivery, 1) != 0;
  }
};

// The value area of "DL" is 150 wide at x 120, 20 high at y 350, with top and bottom margins
// of 1: the arrow runs from y 350 to 370.
TEST_F(DropDown, TheArrowLiesInTheWiderMarginOfTenOrMore) {
  struct arrow_case {
    uint16_t left, right;
    int first_x, last_x;  // -1: no arrow
  };
  const arrow_case cases[] = {
      {4, 12, 120 + 150 - 12, 120 + 150 - 12 + 9},   // at the right, 9 wide
      {12, 9, 121, 121 + 11},                        // at the left, 11 wide
      {12, 12, 120 + 150 - 12, 120 + 150 - 12 + 9},  // equal margins: the right one
      {4, 9, -1, -1},                                // neither holds an arrow
  };
  prompt_item& list = item(delivery);
  for (const arrow_case& c : cases) {
    SCOPED_TRACE(join(c.left, "/", c.right));
    list.value_area.e3 = c.left;
    list.value_area.e4 = c.right;
    if (c.first_x < 0) {
      // With margins of 4 and 9, x 120 lies in the left margin and 265 in the right one, which
      // starts at 261. Neither may react.
      for (int x : {0, 1, 120, 125, 265}) EXPECT_FALSE(touching(x, 360)) << x;
      continue;
    }
    EXPECT_TRUE(touching(c.first_x, 350));
    EXPECT_TRUE(touching(c.last_x, 370));
    EXPECT_FALSE(touching(c.first_x - 1, 360));
    EXPECT_FALSE(touching(c.last_x + 1, 360));
    EXPECT_FALSE(touching(c.first_x, 349));
    EXPECT_FALSE(touching(c.first_x, 371));
  }
}

TEST_F(DropDown, ARowOfAListHasTheArrowOfItsCell) {
  prompt_item& column = item(paint_prompt::item_column);  // 8 rows of 20 at y 146
  column.value_area.e4 = 12;
  const display_area& v = column.value_area;
  task.cur_prompt = paint_prompt::item_column;
  display_area cell{};
  get_display_xywd(0, 0, &v, whole_cells, 2, &cell);
  task.cur_prompt = 0;
  task.mouse_x = static_cast<int16_t>(v.x + v.width - 12);
  task.mouse_y = static_cast<int16_t>(cell.y + 1);
  EXPECT_EQ(touching_lbx_button(paint_prompt::item_column, 2), 1);
  EXPECT_EQ(touching_lbx_button(paint_prompt::item_column, 3), 0);
}

TEST_F(DropDown, PaintingTheArrowRecordsWhetherItIsPressed) {
  for (const bool before : {false, true}) {
    // Starts with the flag both clear and set, so painting an arrow that is up has to clear it and
    // not just leave it alone.
    task.flag_word_3.assign(arrow_pressed, before);
    paint_lbx_button(0, delivery, 1);
    EXPECT_FALSE(task.flag_word_3.has(arrow_pressed)) << before;
  }
  // Drops the pictures painted by the loop, so that the list below holds the pressed arrow alone.
  take_painted_pictures(task);
  paint_lbx_button(1, delivery, 1);
  EXPECT_TRUE(task.flag_word_3.has(arrow_pressed));
  EXPECT_FALSE(has_flag(task, painting_arrow)) << "only around the paint";
  std::vector<std::string> names;
  for (const painted_picture& p : take_painted_pictures(task)) names.push_back(p.name);
  EXPECT_THAT(names, ElementsAre("lbxnorm"));
}

struct AutoList : DropDown {
  AutoList() {
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    // The byte FE separates the choices. A hex escape runs on over further hex digits: `S` ends it
    // here, but a choice beginning with A to F would need its string literal split after the
    // escape.
    put(screen_field::default_value, delivery, "NORTH; - {North yard}\xFESOUTH; - {South yard}");
    task.cur_prompt = delivery;
    task.cur_line = 1;
    task.flag_word_3.set(auto_list_mark);
  }
  ~AutoList() override { dbselect::clear_picks(); }
};

TEST_F(AutoList, OpensOnlyOnAnAutomaticListPromptWithTheButtonUpOrRowsType) {
  struct list_case {
    uint64_t bits;
    bool held;
    bool opens;
  };
  const list_case cases[] = {
      {attribute::no_default, false, false},  // a drop-down list, not automatic
      {attribute::auto_list_box, true, false},
      {attribute::auto_list_box, false, true},
      {attribute::auto_list_box | 0x4000, true, true},  // rows-type: even while held
  };
  // The prompt's own attributes without the automatic bit, so that each case decides that bit for
  // itself.
  const uint64_t designed = item(delivery).attribute_word & ~attribute::auto_list_box;
  for (const list_case& c : cases) {
    SCOPED_TRACE(join(c.bits, c.held ? " held" : ""));
    item(delivery).attribute_word = designed | c.bits;
    left_down = c.held;
    // An earlier case may have opened and closed a list or used up the mark, so the state is set
    // again for each case.
    task.lbx_prompt = 0;
    task.lbx_closed_prompt = 0;
    task.flag_word_3.set(auto_list_mark);
    field::fld_put(field::screen_data, delivery, 1, "");
    dbselect::script_pick({dbselect::pick_kind::text, 0, "South"});
    auto_list_box();
    const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
    // A case that opens no list leaves its scripted pick behind, and the next case would take it.
    dbselect::clear_picks();
    if (!c.opens) {
      EXPECT_THAT(lists, IsEmpty());
      EXPECT_EQ(task.lbx_prompt, 0);
      // The mark is used up even when no list opens, so the attempt is not repeated later.
      EXPECT_FALSE(task.flag_word_3.has(auto_list_mark));
      EXPECT_EQ(value(delivery, 1), "");
      continue;
    }
    // The assertion ends the test at once on a wrong count, because `lists[0]` is read next.
    ASSERT_THAT(lists, SizeIs(1));
    EXPECT_EQ(dbselect::printed_list(lists[0]),
              "list Delivery\n  1: NORTH; - {North yard}\n  2: SOUTH; - {South yard}\n"
              "  picked 2\n");
    EXPECT_EQ(value(delivery, 1), "SOUTH") << "the chosen item's code";
    EXPECT_EQ(task.exit_code, 1);
    EXPECT_EQ(task.lbx_closed_prompt, delivery);
    EXPECT_EQ(task.lbx_prompt, 0) << "the list is closed again";
  }
}

TEST_F(AutoList, ANoneEndsTheListWithEscapeAndTheValueKept) {
  item(delivery).attribute_word |= attribute::auto_list_box;
  field::fld_put(field::screen_data, delivery, 1, "NORTH");
  dbselect::script_pick({dbselect::pick_kind::none});
  auto_list_box();
  // Leaving without a choice gives exit code 6, where a pick gives 1.
  EXPECT_EQ(task.exit_code, 6);
  EXPECT_EQ(value(delivery, 1), "NORTH");
  ASSERT_THAT(dbselect::take_pick_lists(), SizeIs(1));
}

}  // namespace

namespace {

TEST_F(AutoList, AnEmptyChoiceListTakesNoPick) {
  item(delivery).attribute_word |= attribute::auto_list_box;
  put(screen_field::default_value, delivery, "");
  dbselect::script_pick({dbselect::pick_kind::row, 1});
  auto_list_box();
  // The list is shown although it has no rows, and it ends as if nothing had been chosen.
  EXPECT_EQ(task.exit_code, 6);
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_FALSE(lists[0].unexpected);
  // The pick is left for the next list.
  put(screen_field::default_value, delivery, "EAST");
  // The pick for row 1 that was scripted above now finds a row, which stores EAST.
  auto_list_box();
  EXPECT_EQ(value(delivery, 1), "EAST");
}

}  // namespace
