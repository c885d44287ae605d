// The order list: moving by keys, the mouse and the scroll bar, switching between the list and the
// line area, removing rows and re-sorting them.
#include "common/task_flags.h"
#include "order_processing/tests/processing_fixture.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace {

using namespace order_processing;

// Drives the order list through move(), toggle(), remov() and resort() on rows written straight
// into the fields, without selecting orders. A test calls make_rows(), acts through the task's
// exit code, prompt, line and mouse fields, and then compares the current row, its list line and
// the painted texts. The current row in the work block ties the list to the line area: when it
// changes, the order number and the lines follow. The flag here tells which of the two areas has
// the cursor.
constexpr task_flag in_list{&PWS::flag_word_1, 0x2};
// Tested in a prompt's action bits to see which of the F1 and F2 prompts is hidden.
constexpr uint64_t hidden_bit = 0x20000;

// The screen is altered inside start(), through its callback: the five list columns are found by
// their code in field 22 and get "10" at the same index of field 36. The paging tests rely on the
// resulting page size of 10.
struct ProcessingList : processing_test {
  ProcessingList() {
    start([](buf_block* screen) {
      // A page of ten lines.
      for (const char* code : {"LD", "NA", "DE", "TA", "IT"}) {
        for (int n = 1; n <= field::fld_count(screen, 22); ++n) {
          if (text::text_trim(field::fld_text(screen, 22, n)) == code) field::fld_put(screen, 36, n, "10");
        }
      }
    });
  }

  // Rows 1 to `count`, each of customer C100 (or `names`), numbered "R1", "R2", ..., with a line
  // block whose cost and inventory accounts hold 1000 and 2000 times the row and the line and a total of 100 times the row.
  void make_rows(int count, const std::vector<dma>& names = {}) {
    for (int r = 1; r <= count; ++r) {
      const dma name = names.empty() ? name_of("C100") : names[static_cast<size_t>(r - 1)];
      field::fld_put_num(0, row::order, r, 500 + r);
      field::fld_put_num(0, row::customer, r, static_cast<int64_t>(name));
      field::fld_put_num(0, row::salesman, r, 600 + r);
      field::fld_put_num(0, row::tax_account, r, 700 + r);
      field::fld_put(0, row::invoice_date, r, "03152026");
      field::fld_put(0, row::number, r, join("R", r));
      field::fld_put(0, row::descriptions, r, join("Line of R", r, "\xFE" "second"));
      field::fld_put(0, row::quantities, r, "1\xFE" "2");
      field::fld_put(0, row::unit_prices, r, "10000\xFE" "20000");
      field::fld_put(0, row::amounts, r, "100\xFE" "400");
      field::fld_put(0, row::total, r, std::to_string(100 * r));
      // Links that the line area shows without reading them.
      for (int n = 1; n <= 2; ++n) {
        field::fld_put_num(0, line_block_field(r, block_field::cost), n, 1000 * r + n);
        field::fld_put_num(0, line_block_field(r, block_field::inventory), n, 2000 * r + n);
      }
    }
    wb().row_count = static_cast<uint16_t>(count);
    wb().grand_total = 0;
    for (int r = 1; r <= count; ++r) wb().grand_total += 100 * r;
    wb().current_row = 0;
    wb().list_line = 0;
    paint_list(task, db, 0);
    task.cur_prompt = prompt(qo);
    toggle();
    key(1);
  }

  // Acts as if the current prompt had been left with this exit code. move() may rewrite the code,
  // so callers set it afresh for each key.
  void key(uint16_t exit, uint16_t last_key = 0) {
    task.exit_code = exit;
    task.last_key = last_key;
    move();
  }
  // The current row of the whole list, then the line of the page it stands on.
  std::pair<int, int> where() const { return {wb().current_row, wb().list_line}; }

  // Flattens the row's line block, writing each column's value count before its values. The counts
  // keep columns of different lengths apart, and an empty block becomes one zero for each column.
  std::vector<int64_t> block_of_row(int r) const {
    std::vector<int64_t> values;
    for (int k = 1; k <= block_field::width; ++k) {
      const int f = line_block_field(r, k);
      values.push_back(field::fld_count_num(0, f));
      for (int n = 1; n <= field::fld_count_num(0, f); ++n) values.push_back(field::fld_num(0, f, n));
    }
    return values;
  }
};

TEST_F(ProcessingList, PagesEndAndHomeMoveTheCurrentRowAndItsLine) {
  make_rows(25);
  ASSERT_EQ(wb().page_size, 10);
  EXPECT_EQ(where(), std::pair(1, 1));
  key(9);  // PgDn
  // A page of ten takes row 1 to row 11, shown on the bottom line, so the page now holds rows 2 to
  // 11.
  EXPECT_EQ(where(), std::pair(11, 10));
  EXPECT_EQ(text(ld, 10), "03152026");
  EXPECT_EQ(text(na, 1), "Miller Family Farms");
  EXPECT_EQ(text(zr), "R11");
  key(10);  // End: the empty row after the last
  // The list has one empty row past its end: with 25 rows, End goes to 26, where the order number
  // and the lines are blank.
  EXPECT_EQ(where(), std::pair(26, 10));
  EXPECT_EQ(text(zr), "");
  EXPECT_EQ(text(qo, 1), "");
  key(7);  // Home
  EXPECT_EQ(where(), std::pair(1, 1));
  EXPECT_EQ(text(zr), "R1");
  key(8);  // PgUp on row 1 stays
  EXPECT_EQ(where(), std::pair(1, 1));
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(ProcessingList, NeitherEndMovesPastItself) {
  make_rows(3);
  key(3);  // previous on row 1
  EXPECT_EQ(where(), std::pair(1, 1));
  key(17);  // Up, read as previous
  EXPECT_EQ(where(), std::pair(1, 1));
  // Down and two nexts lead from row 1 through 2 and 3 to 4, the empty row after three orders; a
  // further next has nowhere to go.
  key(18);  // Down, read as next
  key(1);
  key(1);
  EXPECT_EQ(where(), std::pair(4, 4));
  key(1);  // next on the empty row after the last
  EXPECT_EQ(where(), std::pair(4, 4));
  key(6);  // Esc: nothing at all
  EXPECT_EQ(task.exit_code, 6);
  key(14, 316);  // a function key of the screen
  EXPECT_EQ(task.exit_code, 14);
}

TEST_F(ProcessingList, TheListScrollsALineAtATime) {
  make_rows(12);
  for (int i = 0; i < 10; ++i) key(1);
  EXPECT_EQ(where(), std::pair(11, 10));
  EXPECT_EQ(text(zr), "R11");
  EXPECT_EQ(text(de, 10), "Line of R11");
  EXPECT_EQ(text(de, 1), "Line of R2");
  // Nine steps back reach row 2 on the top line without scrolling; the tenth scrolls the page back
  // by one to show row 1.
  for (int i = 0; i < 10; ++i) key(3);
  EXPECT_EQ(where(), std::pair(1, 1));
  EXPECT_EQ(text(de, 1), "Line of R1");
  EXPECT_EQ(text(de, 10), "Line of R10");
}

TEST_F(ProcessingList, AClickOnTheFirstColumnMovesAndOnAnotherDoesNot) {
  make_rows(5);
  window(800, 600);
  const prompt_item& first = item(prompt(ld));
  const prompt_item& other = item(prompt(na));
  const auto click_at = [&](const prompt_item& at, int line) {
    task.mouse_x = static_cast<int16_t>(at.value_area.x + at.value_area.width / 2);
    const int height = at.value_area.height / 10;  // ten lines shown
    // Aims at the middle of the line: whole lines above it, plus half a line's height. That keeps
    // the rounding of the division by ten away from a line's border.
    task.mouse_y = static_cast<int16_t>(at.value_area.y + (line - 1) * height + height / 2);
    key(27);
  };
  click_at(first, 3);
  EXPECT_EQ(where(), std::pair(3, 3));
  click_at(other, 5);
  EXPECT_EQ(where(), std::pair(3, 3));
  // Below the empty row after the last: nothing moves.
  click_at(first, 9);
  EXPECT_EQ(where(), std::pair(3, 3));
  click_at(first, 6);
  EXPECT_EQ(where(), std::pair(6, 6));
}

TEST_F(ProcessingList, TheScrollBarsThumbMovesTheRowAndFollowsIt) {
  make_rows(25);
  const uint16_t bar = prompt(it) + scroll_bar_after_it;
  EXPECT_EQ(screen::get_thumb_position(bar), 0u);
  screen::set_thumb_position(bar, 14, 25);
  key(40);
  EXPECT_EQ(where(), std::pair(15, 10));
  EXPECT_EQ(text(zr), "R15");
  EXPECT_EQ(text(de, 10), "Line of R15");
  screen::set_thumb_position(bar, 2, 25);
  key(40);
  EXPECT_EQ(where(), std::pair(3, 1));
  EXPECT_EQ(text(de, 1), "Line of R3");
  key(9);
  EXPECT_EQ(screen::get_thumb_position(bar), static_cast<uint32_t>(wb().current_row - 1));
}

TEST_F(ProcessingList, TheCursorSwitchesBetweenTheListAndTheLines) {
  make_rows(3);
  EXPECT_EQ(task.cur_prompt, prompt(ld));
  EXPECT_TRUE(has_flag(task, in_list));
  EXPECT_TRUE(screen::action(prompt(f2)) & hidden_bit);
  EXPECT_FALSE(screen::action(prompt(f1)) & hidden_bit);
  toggle();  // F1: to the lines
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  // toggle() leaves the prompt it came from in return_prompt and goes to the one stored there
  // before, which is how DS is found again below.
  EXPECT_EQ(wb().return_prompt, prompt(ld));
  EXPECT_FALSE(has_flag(task, in_list));
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_TRUE(screen::action(prompt(f1)) & hidden_bit);
  EXPECT_FALSE(screen::action(prompt(f2)) & hidden_bit);
  task.cur_prompt = prompt(ds);
  toggle();  // F2: back to the list, DS remembered
  EXPECT_EQ(task.cur_prompt, prompt(ld));
  EXPECT_EQ(wb().return_prompt, prompt(ds));
  EXPECT_TRUE(has_flag(task, in_list));
  toggle();
  EXPECT_EQ(task.cur_prompt, prompt(ds));
}

TEST_F(ProcessingList, TheMouseSwitchesTheAreasOnlyWhenTheButtonIsReleased) {
  constexpr uint16_t pressed = 501, released = 504;
  constexpr task_flag left_hilited{&PWS::flag_word_1, 0x40000000};
  make_rows(5);
  toggle();  // in the lines
  ASSERT_EQ(task.cur_prompt, prompt(qo));
  // toggle() has just stored the list's prompt here. Another value is put in its place so that the
  // change made by the release can be seen.
  wb().return_prompt = prompt(qo);
  task.mouse_event = pressed;
  mouse_click();
  EXPECT_EQ(wb().return_prompt, prompt(qo));
  task.mouse_event = released;
  mouse_click();
  EXPECT_EQ(wb().return_prompt, prompt(ld));
  EXPECT_FALSE(has_flag(task, in_list));
  // On the list: the row under the cursor becomes current.
  task.cur_prompt = prompt(ld);
  task.cur_line = 4;
  task.exit_code = 1;
  task.mouse_event = pressed;
  // The press only marks the field as left; the current row stays at 1 until the release, which
  // takes the row from cur_line.
  leave_hilited();
  EXPECT_EQ(where(), std::pair(1, 1));
  EXPECT_TRUE(has_flag(task, left_hilited));
  task.mouse_event = released;
  task.cur_line = 4;
  leave_hilited();
  EXPECT_EQ(where(), std::pair(4, 4));
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_EQ(wb().return_prompt, prompt(qo));
  EXPECT_TRUE(has_flag(task, in_list));
}

TEST_F(ProcessingList, RemovingARowMovesTheLaterOnesUpWithTheirLines) {
  make_rows(5);
  key(1);
  key(1);
  ASSERT_EQ(where(), std::pair(3, 3));
  const std::vector<int64_t> fourth = block_of_row(4);
  const std::vector<int64_t> fifth = block_of_row(5);
  remov();
  EXPECT_EQ(wb().row_count, 4);
  // The totals of rows 1 to 5 add up to 1500, and the removed third row takes its 300 with it.
  EXPECT_EQ(wb().grand_total, 1500 - 300);
  EXPECT_EQ(text(gt), "1200");
  EXPECT_EQ(field::fld_text(0, row::number, 3), "R4");
  EXPECT_EQ(field::fld_num(0, row::order, 3), 504);
  EXPECT_EQ(field::fld_num(0, row::salesman, 3), 604);
  EXPECT_EQ(field::fld_num(0, row::tax_account, 3), 704);
  EXPECT_EQ(field::fld_text(0, row::total, 3), "400");
  EXPECT_EQ(block_of_row(3), fourth);
  EXPECT_EQ(block_of_row(4), fifth);
  // The last row's old block must be emptied after the shift, or row 5 would still hold a second
  // copy of the lines now in row 4.
  EXPECT_EQ(block_of_row(5), std::vector<int64_t>(block_field::width, 0));
  EXPECT_FALSE(row_exists(5));
  EXPECT_EQ(text(zr), "R4");
  EXPECT_EQ(text(de, 3), "Line of R4");
  EXPECT_EQ(text(de, 5), "");
  EXPECT_THAT(take_recorded_calls(), IsEmpty());
}

TEST_F(ProcessingList, RemovingTheLastRowEmptiesTheList) {
  make_rows(1);
  // Any nonzero value serves here; it lets the test see that the key is cleared along with the
  // last row.
  wb().order_key[0] = 7;
  remov();
  EXPECT_EQ(wb().row_count, 0);
  EXPECT_EQ(wb().current_row, 0);
  EXPECT_EQ(wb().order_key[0], 0);
  EXPECT_EQ(wb().grand_total, 0);
  EXPECT_FALSE(row_exists(1));
  EXPECT_EQ(task.cur_prompt, prompt(qo));  // the cursor went to the line area
  EXPECT_EQ(text(de, 1), "");
}

// The same remov() works on the line when the cursor is in the line area: the row stays, and exit
// code 11 marks the line as removed. The total goes from the stored 100 to 400, so it was added up
// again from the lines.
TEST_F(ProcessingList, RemovingInTheLineAreaEmptiesTheLinesAmount) {
  make_rows(2);
  toggle();
  task.cur_line = 1;
  remov();
  EXPECT_EQ(task.exit_code, 11);
  // The removed line ships nothing: no price or amount, quantity 0, no item; the row's total is
  // its other line's.
  EXPECT_EQ(text(up, 1), "");
  EXPECT_EQ(text(la, 1), "");
  EXPECT_EQ(text(qo, 1), "0");
  EXPECT_EQ(slot_link(wb(), in, 1), 0);
  EXPECT_EQ(text(la, 2), "400");
  EXPECT_EQ(field::fld_text(0, row::total, 1), "400");
  EXPECT_EQ(wb().lines_changed, 1);
  EXPECT_EQ(wb().row_count, 2);
}

TEST_F(ProcessingList, ResortingOrdersTheRowsDownByTheCustomersSortTexts) {
  // The sort texts run B, C, A down the rows, so both the first swap and a row already in place
  // are covered: sorted downwards they are C, B, A, which moves R2 above R1 and leaves R3 last.
  // The line blocks must travel with their rows.
  const dma b = add_customer("TB", "B"), c = add_customer("TC", "C"), a = add_customer("TA", "A");
  make_rows(3, {b, c, a});
  const std::vector<int64_t> blocks[] = {block_of_row(1), block_of_row(2), block_of_row(3)};
  resort();
  EXPECT_EQ(listed(), (std::vector<std::string>{"R2", "R1", "R3"}));  // C, B, A
  EXPECT_EQ(block_of_row(1), blocks[1]);
  EXPECT_EQ(block_of_row(2), blocks[0]);
  EXPECT_EQ(block_of_row(3), blocks[2]);
  EXPECT_EQ(field::fld_num(0, row::order, 1), 502);
  EXPECT_EQ(field::fld_num(0, row::customer, 1), static_cast<int64_t>(c));
  EXPECT_EQ(text(na, 1), "Customer TC");
  EXPECT_EQ(text(message_line), "");
}

TEST_F(ProcessingList, ARowWithoutAReadableNameStopsTheInsertionStep) {
  const dma b = add_customer("TB", "B"), a = add_customer("TA", "A");
  make_rows(2, {a, b});
  // With both customers readable, B would sort above A and give R2, R1. Without a customer on row
  // 1 there is nothing to compare with, so row 2 stays where it is.
  field::fld_put_num(0, row::customer, 1, 0);  // row 1 has lost its customer
  resort();
  EXPECT_EQ(listed(), (std::vector<std::string>{"R1", "R2"}));
}

}  // namespace
