// Discount lines under an item line: one per discount type of the item that the user chooses from
// the "Discount Type" list (or the item's only type), each opened below the last with every line
// prompt moving together, each discount taken off the price the ones before it left.
#include <string>
#include <vector>

#include "common/pick_list.h"
#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/basecore/muldiv.h"
#include "platform/dbselect/pick_list.h"
#include "platform/dbselect/pick_wait.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "sales/document_flags.h"
#include "sales/line_moves.h"
#include "sales/money.h"
#include "screen/prompt/navigation.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr int max_lines = 500;
constexpr uint32_t too_many_lines_flags = 0x800;
constexpr int64_t fraction_whole = 1'000'000;  // a discount fraction of 1, in millionths
constexpr uint16_t list_width = 240;
constexpr unsigned char first_marked_byte = 0x80;

struct discount_type {
  int occurrence;
  std::string name;
};

// The type the user chooses from the list of those not yet inserted; 0 for none.
int choose_type(PWS& task, buf_block* item, const std::vector<std::string>& inserted) {
  pick_list_definition& list = dbselect::pick_list_of(task);
  clear_pick_list(list);
  list.pick_columns = 1;
  list.pick_titles[0] = "Discount Type";
  list.pick_formats[0] = pick_text_column;
  list.pick_widths[0] = list_width;
  list.pick_flags = pick_standard;
  list.pick_rows = pick_standard_rows;
  dbselect::list_begin(list);
  size_t posted = 0;
  const int count = field::fld_count(item, seed_item::discount_names);
  for (int j = 1; j <= count; ++j) {
    const std::string name = field::fld_text(item, seed_item::discount_names, j);
    // The first empty name ends the types, so a name stored after a gap is not offered.
    if (name.empty()) break;
    // A skipped name still uses up its number j, which is why the list value below is j and not a
    // count of rows: with three names and the second skipped, choosing the last row returns 3.
    if (static_cast<unsigned char>(name[0]) >= first_marked_byte) continue;
    if (list.pick_state & pick_closed_early) break;
    bool taken = false;
    // Types are told apart by name, so two occurrences with equal names both leave the list once
    // either is inserted.
    for (const std::string& each : inserted) taken = taken || text::text_compare(each, name) == 0;
    if (taken) continue;
    list.pick_texts[0] = name.c_str();
    list.pick_value = j;
    dbselect::list_post(list);
    // The texts point into the local name, which ends with this pass, so they are cleared as soon
    // as the row is posted.
    list.pick_texts.fill(nullptr);
    ++posted;
  }
  const bool open = !(list.pick_state & pick_closed_early);
  const int64_t chosen = dbselect::finish_pick_list(list, open);
  // When every type is taken nothing is posted, and the 0 returned here ends the caller's loop.
  if (!posted || chosen < 1 || chosen > count) return 0;
  return static_cast<int>(chosen);
}

}  // namespace

void item_discount(PWS& task, buf_block* item) {
  work_block* const found = block_of(task);
  if (!found || !item) return;
  const work_block& block = *found;
  const int db = task.dataset;
  const int item_line = task.cur_line;
  // The price is read once, from the item line, before the current line starts to move down; after
  // that it is carried in base and not read back from the screen. Text that gives no number counts
  // as 0.
  int64_t base = sales::whole_of(text::text_trim(slot_text(block, up, item_line))).value_or(0);
  // With no second name the item takes occurrence 1 without showing the list, and the loop ends
  // after that line.
  const bool single = field::fld_text(item, seed_item::discount_names, 2).empty();
  std::vector<uint16_t> prompts = screen::group_of(task, prompt_of(block, qo));
  if (prompts.empty()) prompts.push_back(prompt_of(block, qo));
  std::vector<std::string> inserted;

  for (;;) {
    const int j = single ? 1 : choose_type(task, item, inserted);
    if (j == 0) break;
    const int above = task.cur_line;
    // Discounts inserted before the line limit is reached stay, and the code after the loop still
    // runs.
    if (!sales::open_line_after(0, prompts, above, max_lines)) {
      error::msg_show(too_many_lines_flags, "Order can't have more than 500 lines");
      break;
    }
    const int n = above + 1;
    const std::string name = field::fld_text(item, seed_item::discount_names, j);
    put_slot(block, oq, slot_text(block, oq, above), n);
    put_slot(block, qo, slot_text(block, qo, above), n);
    put_slot(block, um, "E", n);
    put_slot(block, de, name, n);
    put_slot(block, tx, "N", n);

    // A nonzero fraction wins over the amount per unit. With a base of 200000 and a fraction of
    // 50000, d is 200000 * 50000 / 1000000 = 10000 and the line's price is -10000; a second type
    // with 100000 then works on 190000 and gives 19000.
    const int64_t fraction =
        sales::whole_of(field::fld_text(item, seed_item::discount_fraction, j)).value_or(0);
    int64_t d = 0;
    if (fraction != 0) {
      basecore::int64_muldiv(base, fraction, fraction_whole, d);
    } else {
      d = sales::whole_of(field::fld_text(item, seed_item::discount_per_unit, j)).value_or(0);
    }
    base -= d;
    put_slot(block, up, std::to_string(-d), n);
    store_currency(task, block, pp, n);
    store_currency(task, block, up, n);

    account_value value{};
    if (const dma main = field::fld_num(item, seed_item::discount_account_main, j)) {
      value.main = main;
      // The order's profit centre, when set, replaces the type's own level; the block's discount
      // account below keeps the level it came with.
      value.levels[0] = block.order_profit_centre
                            ? block.order_profit_centre
                            : field::fld_num(item, seed_item::discount_account_level, j);
    } else {
      value.main = block.discount_account.main;
      value.levels[0] = block.discount_account.levels[0];
    }
    put_line_account(block, db, value, n);
    inserted.push_back(name);
    // The lines below moved: the whole screen is shown again.
    if (task.window_dc != dc_handle::none) screen::prompt(screen::prompt_flag::whole, 0);
    // The new line becomes current, so the next pass opens below it and copies oq and qo from it.
    task.cur_line = static_cast<uint16_t>(n);
    if (single) break;
  }

  // One below the last discount, or one below the item line when none was inserted.
  task.cur_line = static_cast<uint16_t>(task.cur_line + 1);
  task.cur_prompt = prompt_of(block, oq);
  text::copy_text(task.input_text, sizeof task.input_text,
                  slot_text(block, qo, task.cur_line).substr(0, sizeof task.input_text - 1));
  set_flag(task, goto_prompt);
}

}  // namespace seed_orders
