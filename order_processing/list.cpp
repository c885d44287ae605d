// The order list: a window of `page_size` visible lines over the rows, moved through by keys, the
// mouse and the scroll bar; the cursor switching between the list and the line area; removing a
// row and re-sorting the rows by the customers' sort texts.
#include <algorithm>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "order_processing/handlers.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/mouse/hit_test.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"

namespace order_processing {
namespace {

// Two positions are kept in step: current_row, the absolute row, and list_line, the visible line
// it stands on, so the top visible row is current_row - list_line + 1. do_move turns the task's
// exit code into a new pair, and paint_list, scroll_list and paint_row bring the columns into line
// with it. The line area belongs to the current row, so store_order_lines must put edits back
// before do_move changes the row or resort exchanges rows. cur_prompt, return_prompt and the
// in_list flag record whether the cursor is in the list or the line area.
constexpr int name_sort_text = 3;  // of a name record
constexpr size_t description_limit = 99, summary_limit = 299;
constexpr uint32_t hide_flags = 0x200, show_flags = 0x1000000;
constexpr uint32_t shown_values = 10;  // `display_prompt`: the current prompt's values
constexpr uint16_t released = 504;     // the mouse button went up
constexpr task_flag in_list{&PWS::flag_word_1, 0x2};
constexpr task_flag left_hilited{&PWS::flag_word_1, 0x40000000};
constexpr std::string_view resorting = "Resorting...";

namespace exit_code {
inline constexpr uint16_t previous_keys[] = {3, 5, 41};
inline constexpr uint16_t next_keys[] = {1, 2, 4, 42, 999};
inline constexpr uint16_t first = 7, page_up = 8, page_up_bar = 45, page_down = 9,
                          page_down_bar = 46, last = 10, click = 27, inside = 28, bar = 40,
                          function_key = 14, escape = 6, delete_line = 11;
// When the exit code is 14 and last_key is one of these, do_move returns early and leaves the exit
// code as it found it.
inline constexpr uint16_t passed_keys[] = {312, 315, 316, 317, 318, 319, 320, 327};
}  // namespace exit_code

template <size_t N>
bool one_of(uint16_t code, const uint16_t (&codes)[N]) {
  return std::ranges::find(codes, code) != std::end(codes);
}

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

struct list_view {
  PWS& task;
  work_block& block;
};

// A list column is a prompt number and a visible line is an occurrence of it; the columns are
// taken as one unbroken run of prompts from LD through IT.
uint16_t first_column(const work_block& block) { return prompt_of(block, ld); }
uint16_t last_column(const work_block& block) { return prompt_of(block, it); }
// The result 0 means no scroll bar, which do_move tests before setting the thumb. With IT at
// prompt 40 the bar is prompt 42.
uint16_t scroll_bar(const work_block& block) {
  return has_prompt(block, it) ? last_column(block) + scroll_bar_after_it : 0;
}

bool has_list(const work_block& block) { return has_prompt(block, ld) && has_prompt(block, it); }

// A link of 0 and a name record that cannot be read both give an empty text; the buffer is
// released on return.
std::string name_text(int db, int64_t link, int field) {
  if (link == 0) return {};
  const unique_buf name(record::rcredf(db, static_cast<dma>(link), file_of(db, file_kind::name)));
  return name ? field::fld_text(name.get(), field, 1) : std::string();
}

void show_values(PWS& task) {
  if (task.window_dc != dc_handle::none) screen::display_prompt(shown_values);
}

// Row c at visible line i.
void paint_row(const work_block& block, int db, int c, int i) {
  // The row holds only a link to the customer, so painting a line costs a read of the name record.
  put_slot(block, na, name_text(db, field::fld_num(0, row::customer, c), get::name_field::name), i);
  put_slot(block, ld, field::fld_text(0, row::invoice_date, c), i);
  // The row's descriptions are one text with an item for each order line; the list shows the first
  // item, cut to 99 characters.
  std::string description = row_item(field::fld_text(0, row::descriptions, c), 1);
  if (description.size() > description_limit) description.resize(description_limit);
  put_slot(block, de, description, i);
  put_slot(block, ta, field::fld_text(0, row::tax, c), i);
  put_slot(block, it, field::fld_text(0, row::total, c), i);
}

// Does nothing unless both end columns exist, so callers may use it without testing for a list
// themselves.
void each_column(const work_block& block, auto&& each) {
  if (!has_list(block)) return;
  for (uint16_t p = first_column(block); p <= last_column(block); ++p) each(p);
}

// Turns eight digits such as 03152024 into 03/15/2024; a text of another length, including an
// empty one, comes back unchanged.
std::string slashed(std::string_view digits) {
  if (digits.size() != 8) return std::string(digits);
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

// F1 and F2 trade places: the list state shows F1 and hides F2, the line area state does the
// reverse. A missing prompt is skipped.
void set_toggle_keys(const work_block& block, slot hidden, slot shown) {
  if (has_prompt(block, hidden)) screen::prompt(hide_flags, prompt_of(block, hidden));
  if (has_prompt(block, shown)) screen::prompt(show_flags, prompt_of(block, shown));
}

int64_t value_of(std::string_view text) { return basecore::text_to_int64(text); }

// Works on local copies of the position and writes them back at the end. A branch that paints
// before then must store them in the block first, because paint_list and scroll_list read them
// from there.
void do_move(PWS& task, work_block& block, int db) {
  read_page_size(task, block);
  // Codes 17 and 20 are handled as a step to the previous row, 18 and 19 as a step to the next
  // one.
  if (task.exit_code == 17 || task.exit_code == 20) task.exit_code = 3;
  if (task.exit_code == 18 || task.exit_code == 19) task.exit_code = 2;
  if ((task.exit_code == exit_code::function_key && one_of(task.last_key, exit_code::passed_keys)) ||
      task.exit_code == exit_code::escape) {
    return;
  }
  // Edits in the line area belong to the row being left, so they are stored while current_row
  // still names it. Row 0 means no row is current yet.
  if (block.current_row != 0) store_order_lines(task);
  const int page = std::max<int>(1, block.page_size);
  int current = block.current_row, line = block.list_line;
  // Takes one more row into row_count if the data record already has it, so paging can reach a row
  // the count does not yet cover.
  const auto grow = [&] {
    if (row_exists(block.row_count + 1)) ++block.row_count;
  };
  // Stepping below the last visible line keeps the cursor on that line and moves the rows up by
  // one instead.
  const auto forward = [&] {
    if (line > page) {
      line = page;
      block.current_row = static_cast<uint16_t>(current);
      block.list_line = static_cast<uint16_t>(line);
      scroll_list(task, db, 1);
    }
  };
  const uint16_t code = task.exit_code;
  if (one_of(code, exit_code::next_keys)) {
    int d = 0;
    // The step may go one past the last row, onto the empty row. With 3 rows, row 3 moves to 4; at
    // 4 the count no longer covers the position, so it stays unless a fourth row has appeared.
    if (block.row_count >= current) {
      d = 1;
    } else if (row_exists(block.row_count + 1)) {
      ++block.row_count;
      d = block.row_count >= current ? 1 : 0;
    }
    current += d;
    line += d;
    forward();
  } else if (one_of(code, exit_code::previous_keys)) {
    if (current > 1) {
      --current;
      --line;
      if (line < 1) {
        line = 1;
        block.current_row = static_cast<uint16_t>(current);
        block.list_line = static_cast<uint16_t>(line);
        scroll_list(task, db, -1);
      }
    }
  } else if (code == exit_code::first) {
    if (!(line == 1 && current == 1)) {
      line = current = 1;
      block.current_row = 1;
      block.list_line = 1;
      paint_list(task, db, 0);
    }
  } else if (code == exit_code::page_up || code == exit_code::page_up_bar) {
    const int before = current;
    current = std::max(1, current - page);
    line = 1;
    if (current != before) {
      block.current_row = static_cast<uint16_t>(current);
      block.list_line = 1;
      paint_list(task, db, 0);
    }
  } else if (code == exit_code::page_down || code == exit_code::page_down_bar) {
    const int before = current;
    grow();
    current = std::min(current + page, block.row_count + 1);
    line = std::min(page, block.row_count + 1);
    if (current != before) {
      block.current_row = static_cast<uint16_t>(current);
      block.list_line = static_cast<uint16_t>(line);
      paint_list(task, db, 0);
    }
  } else if (code == exit_code::last) {
    grow();
    if (!(line == page && current == block.row_count + 1)) {
      line = std::min(block.row_count + 1, page);
      current = block.row_count + 1;
      block.current_row = static_cast<uint16_t>(current);
      block.list_line = static_cast<uint16_t>(line);
      paint_list(task, db, 0);
    }
  } else if (code == exit_code::click) {
    const uint32_t hit = screen::is_hot_spot(nullptr);
    const auto prompt = static_cast<uint16_t>(hit & 0xFFFF);
    const auto at = static_cast<int>(hit >> 16);
    // A click on a visible line of the first column; a click beside its lines (line 0) or below
    // the empty row after the last moves nothing, so the current row never leaves the list.
    const int target = current + at - line;
    if (has_prompt(block, ld) && prompt == prompt_of(block, ld) && at >= 1 && at <= page &&
        target >= 1 && target <= block.row_count + 1) {
      current = target;
      line = at;
      block.current_row = static_cast<uint16_t>(current);
      block.list_line = static_cast<uint16_t>(line);
      paint_list(task, db, 0);
    }
  } else if (code == exit_code::inside) {
    // The same bounds for the cursor moved inside the list by the mouse.
    const int d = std::clamp(current + task.cur_line - line, 1, block.row_count + 1) - current;
    current += d;
    line += d;
    forward();
  } else if (code == exit_code::bar) {
    // The thumb counts from 0 and rows from 1, so thumb 4 means row 5. The loop walks there one
    // row at a time.
    const int thumb = static_cast<int>(screen::get_thumb_position(scroll_bar(block)));
    while (current - 1 != thumb) {
      if (thumb > current - 1) {
        ++current;
        ++line;
        if (line > page) {
          line = page;
          // The lines move up and the new row is painted directly at the bottom, so the block's
          // position need not be set here, unlike in the upward case, where scroll_list reads it.
          each_column(block, [](uint16_t p) { field::fld_del(0, p, 1); });
          paint_row(block, db, current, line);
        }
      } else {
        --current;
        --line;
        if (line < 1) {
          line = 1;
          block.current_row = static_cast<uint16_t>(current);
          block.list_line = 1;
          scroll_list(task, db, -1);
        }
      }
    }
    // paint_row does not redisplay, so the rows painted on the way down need this call.
    screen::redisplay();
  }
  block.current_row = static_cast<uint16_t>(std::max(0, current));
  block.list_line = static_cast<uint16_t>(std::max(0, line));

  // The thumb gets the row less 1, its range is the row count, and a current row of 0 puts it at
  // 0.
  if (const uint16_t bar = scroll_bar(block)) {
    screen::set_thumb_position(bar, block.current_row ? block.current_row - 1 : 0, block.row_count);
  }
  // The code has been used up. leave_hilited, which borrows this function with a code of its own,
  // therefore saves and restores the original.
  task.exit_code = 0;
  task.cur_line = block.list_line;

  // Date, name and description are read back from the visible line, so this has to come after the
  // painting and after list_line is final.
  std::string summary = text::join("Order No.: ", field::fld_text(0, row::number, block.current_row),
                                   "   ", slashed(slot_text(block, ld, block.list_line)), "   ",
                                   slot_text(block, na, block.list_line), "   ",
                                   slot_text(block, de, block.list_line));
  if (summary.size() > summary_limit) summary.resize(summary_limit);
  put_slot(block, message_line, summary);
  set_flag(task, goto_prompt);
  show_order_lines(task, db);
}

// Swaps the two places: the cursor goes to the remembered prompt, or to QO the first time, and LD
// becomes the place to return to.
void to_line_area(PWS& task, work_block& block) {
  if (block.return_prompt == 0) block.return_prompt = prompt_of(block, qo);
  task.cur_prompt = block.return_prompt;
  block.return_prompt = prompt_of(block, ld);
  clear_flag(task, in_list);
  task.cur_line = 1;
  set_toggle_keys(block, f1, f2);
}

// Without a first row the cursor stays where it is. Otherwise the prompt being left is remembered,
// so the next toggle goes back to it.
void to_list(PWS& task, work_block& block) {
  if (!row_exists(1)) return;
  if (block.list_line != 0) {
    rehighlight(task, block.list_line);
    task.cur_line = block.list_line;
  } else {
    task.cur_line = 1;
  }
  block.return_prompt = task.cur_prompt ? task.cur_prompt : prompt_of(block, qo);
  set_flag(task, in_list);
  task.cur_prompt = prompt_of(block, ld);
  set_toggle_keys(block, f2, f1);
}

}  // namespace

// The size is read from the screen record once and kept. A negative value becomes 0, and a 0 is
// read again on the next call.
void read_page_size(PWS& task, work_block& block) {
  if (block.page_size != 0 || !has_prompt(block, ld)) return;
  block.page_size = static_cast<uint16_t>(std::max<int>(
      0, text::text_to_short(field::fld_text(task.screen_record, screen::screen_field::rows,
                                             prompt_of(block, ld)))));
}

void paint_list(PWS& task, int db, int line) {
  work_block* const found = block_of(task);
  if (!found || !has_list(*found)) return;
  work_block& block = *found;
  read_page_size(task, block);
  if (line == 0) {
    int i = 1;
    for (; i <= block.page_size; ++i) {
      const int c = block.current_row - block.list_line + i;
      if (c < 1 || !row_exists(c)) break;
      paint_row(block, db, c, i);
    }
    for (; i <= block.page_size; ++i) {
      each_column(block, [&](uint16_t p) { field::fld_put(0, p, i, ""); });
    }
  } else if (row_exists(block.current_row)) {
    paint_row(block, db, block.current_row, line);
  } else {
    each_column(block, [&](uint16_t p) { field::fld_put(0, p, line, ""); });
  }
  screen::redisplay();
  show_values(task);
}

// Shifts the visible lines by one and paints current_row in the gap, so the caller must have set
// the new row beforehand.
void scroll_list(PWS& task, int db, int direction) {
  work_block* const found = block_of(task);
  if (!found || !has_list(*found)) return;
  work_block& block = *found;
  if (direction >= 0) {
    each_column(block, [](uint16_t p) { field::fld_del(0, p, 1); });
    paint_list(task, db, block.page_size);
  } else {
    // The bottom line is deleted before the empty one goes in at the top, which keeps the column
    // at page_size lines.
    each_column(block, [&](uint16_t p) {
      field::fld_del(0, p, block.page_size);
      field::fld_ins(0, p, 1, "");
    });
    paint_list(task, db, 1);
  }
}

// Copies the line area into the current row of the data record, but only when lines_changed is
// set. The flag is cleared even for the empty row, which has nothing to store into.
void store_order_lines(PWS& task) {
  work_block* const found = block_of(task);
  if (!found || found->lines_changed == 0) return;
  work_block& block = *found;
  block.lines_changed = 0;
  const int r = block.current_row;
  if (!row_exists(r)) return;
  const std::pair<int, slot> texts[] = {{row::quantities, qo}, {row::descriptions, ds},
                                        {row::price_codes, cd}, {row::unit_prices, up},
                                        {row::tax_marks, tx},   {row::amounts, la}};
  field::fld_put(0, row::invoice_date, r, slot_text(block, da));
  for (const auto& [f, s] : texts) {
    // Occurrence 0 takes the whole column, and to_row_text makes it one text that fits a single
    // occurrence of the row field.
    field::fld_put(0, f, r, to_row_text(has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s), 0)
                                                              : std::string()));
  }
  // Emptied first because the loop below writes nonzero links only; a link cleared in the line
  // area would otherwise survive in the row.
  for (const int k : {block_field::item, block_field::serial, block_field::lot,
                      block_field::location}) {
    field::fld_del_num(0, line_block_field(r, k), 0);
  }
  for (int k = block_field::account; k < block_field::account + 6; ++k) {
    field::fld_del_num(0, line_block_field(r, k), 0);
  }
  // Counted from the quantities just stored, so the texts have to be written before this.
  const int items = row_item_count(field::fld_text(0, row::quantities, r));
  // Five prompts in a row hold the account and its levels, ended by the first 0; the sixth, the
  // job, is read on its own. For AC in row 1 they go to fields 86 to 90 and 91.
  const auto group = [&](slot s, int k, int n) {
    if (!has_prompt(block, s)) return;
    for (int i = 0; i < 5; ++i) {
      const int64_t link = field::fld_num(0, prompt_of(block, s) + i, n);
      if (link == 0) break;
      field::fld_put_num(0, line_block_field(r, k + i), n, link);
    }
    if (const int64_t job = field::fld_num(0, prompt_of(block, s) + 5, n)) {
      field::fld_put_num(0, line_block_field(r, k + 5), n, job);
    }
  };
  for (int n = 1; n <= items || !slot_text(block, up, n).empty(); ++n) {
    if (const int64_t item = slot_link(block, in, n)) {
      field::fld_put_num(0, line_block_field(r, block_field::item), n, item);
    }
    for (int offset = 1; offset <= 3; ++offset) {
      if (const int64_t aux = slot_link(block, in, n, offset)) {
        field::fld_put_num(0, line_block_field(r, block_field::serial + offset - 1), n, aux);
      }
    }
    group(ac, block_field::account, n);
    group(hc, block_field::cost, n);
    group(hi, block_field::inventory, n);
  }
}

void rehighlight(PWS& task, int line) {
  work_block* const found = block_of(task);
  if (!found) return;
  if (line == 0) line = 1;
  each_column(*found, [&](uint16_t p) { screen::hilite(p, static_cast<uint16_t>(line)); });
  task.cur_line = static_cast<uint16_t>(line);
  show_values(task);
}

void move() {
  const auto [task, block] = current_task();
  if (block) do_move(*task, *block, task->dataset);
}

// The current prompt decides the direction: on LD the cursor goes to the line area, from elsewhere
// to the list.
void toggle() {
  const auto [task, block] = current_task();
  if (!block) return;
  if (has_prompt(*block, ld) && task->cur_prompt == prompt_of(*block, ld)) {
    to_line_area(*task, *block);
  } else {
    to_list(*task, *block);
  }
  set_flag(*task, goto_prompt);
}

// Puts the state into that of the line area when the button is released, leaving cur_prompt alone.
// Nothing is done if the cursor is in the list or LD is already the place to return to.
void mouse_click() {
  const auto [task, block] = current_task();
  if (!block || task->mouse_event != released) return;
  if (task->cur_prompt == prompt_of(*block, ld) || block->return_prompt == prompt_of(*block, ld)) {
    return;
  }
  block->return_prompt = prompt_of(*block, ld);
  clear_flag(*task, in_list);
  set_toggle_keys(*block, f1, f2);
  set_flag(*task, goto_prompt);
}

// A release first moves the current row to the line under the cursor, then switches the state to
// the list with QO as the place to return to.
void leave_hilited() {
  const auto [task, block] = current_task();
  if (!block) return;
  if (task->mouse_event == released) {
    const uint16_t saved = task->exit_code;
    task->exit_code = exit_code::inside;
    do_move(*task, *block, task->dataset);
    task->exit_code = saved;
    if (block->return_prompt != prompt_of(*block, qo)) {
      block->return_prompt = prompt_of(*block, qo);
      set_flag(*task, in_list);
      set_toggle_keys(*block, f2, f1);
      set_flag(*task, goto_prompt);
    }
  }
  set_flag(*task, left_hilited);
}

// Outside the list the call is handed to amount with exit code 11; in the list the current row is
// removed whole.
void remov() {
  const auto [task, block] = current_task();
  if (!block) return;
  const int db = task->dataset;
  if (task->cur_prompt != prompt_of(*block, ld)) {
    task->exit_code = exit_code::delete_line;
    amount();
    return;
  }
  if (block->current_row == 0) block->current_row = 1;
  if (!row_exists(block->current_row)) {
    set_flag(*task, goto_prompt);  // the empty row after the last: nothing to remove
    return;
  }
  // The row's total has to be read before remove_row, which moves the next row into this number.
  block->grand_total -= value_of(field::fld_text(0, row::total, block->current_row));
  put_slot(*block, gt, std::to_string(block->grand_total));
  remove_row(block->current_row);
  if (block->row_count >= block->current_row) --block->row_count;
  // Removing row 2 of 3 leaves the cursor on 2, now the former row 3; removing row 3 leaves it on
  // 3, the empty row.
  block->current_row = static_cast<uint16_t>(std::min<int>(block->current_row, block->row_count + 1));
  paint_list(*task, db, 0);
  show_order_lines(*task, db);
  rehighlight(*task, block->list_line);
  if (block->row_count == 0) {
    block->order_key.fill(0);
    toggle();
    // With no rows left the position returns to 0, as before a selection. This follows toggle,
    // which moves the cursor to the line area.
    block->current_row = 0;
  }
  // The row is removed: the screen's own line removal must not take a visible line as well.
  task->exit_code = 0;
  set_flag(*task, goto_prompt);
}

void resort() {
  const auto [task, block] = current_task();
  if (!block) return;
  const int db = task->dataset;
  put_slot(*block, message_line, resorting);
  show_slot(*task, *block, message_line, show_now);
  // The edits must reach their row before the exchanges give that row number to another order.
  store_order_lines(*task);

  const int n = field::fld_count(0, row::invoice_date);
  // The sort text of a row's customer; none when the row has no customer or its name is unread.
  const auto sort_text = [&](int r) -> std::optional<std::string> {
    const int64_t link = field::fld_num(0, row::customer, r);
    if (link == 0) return std::nullopt;
    const unique_buf name(record::rcredf(db, static_cast<dma>(link), file_of(db, file_kind::name)));
    if (!name) return std::nullopt;
    return field::fld_text(name.get(), name_sort_text, 1);
  };
  // A Shell sort: with 9 rows the gaps are 4, 2 and 1. Each exchange moves whole rows, line blocks
  // included.
  for (int gap = n / 2; gap != 0; gap /= 2) {
    for (int i = 1; i <= n - gap; ++i) {
      for (int j = i;;) {
        const std::optional<std::string> a = sort_text(j), b = sort_text(j + gap);
        if (!a || !b) break;
        // Equal texts stay as they are. A row without a sort text ends the chain too, so it is not
        // exchanged.
        if (text::text_compare(*a, *b) >= 0) break;
        exchange_rows(j, j + gap);
        if (j - gap < 1) break;
        j -= gap;
      }
    }
  }
  // The cursor keeps its row number and line, not its order, so both the list and the line area
  // are shown anew.
  paint_list(*task, db, 0);
  show_order_lines(*task, db);
  rehighlight(*task, block->list_line);
  put_slot(*block, message_line, "");
  set_flag(*task, goto_prompt);
}

}  // namespace order_processing
