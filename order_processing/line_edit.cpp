// Editing the lines of the current row before filing: `amount` dispatches by the prompt worked
// on (invoice date, quantity, item, price code, unit price, tax mark, amount, description,
// account), with the line arithmetic behind it (`line_amount`, `row_totals`) and the item entry
// of a line, kits included. Edits change only the screen; `store_order_lines` copies the line area
// back into the row.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/ledger_lookup.h"
#include "order_processing/handlers.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "sales/line_moves.h"
#include "sales/money.h"

namespace order_processing {
namespace {

// Reacts to the prompt held in `task.cur_prompt`: one branch updates the slots that depend on it,
// and the row totals follow where money may have changed. An item entry goes through
// `enter_line_item`, which stores the found links, has `price_line` fill price, account and tax
// mark, opens lines for a kit's parts and picks the next prompt. The methods share the task's
// cursor and flags and the work block's row, defaults and grand total. The helpers work on
// `task.cur_line`, so it must be set before they are called, and `line_amount` must run before
// `row_totals`, which sums the stored amounts.
constexpr int most_lines = 500;
constexpr std::string_view too_many_lines = "Invoice can't have more than 500 lines";
constexpr std::string_view special_notice = "Using Special Price for this customer.";
constexpr std::string_view not_a_kit = "Not a kit";
constexpr uint16_t clear_line_exit = 11, accept_exit = 1, star_exit = 13, star_key = 42;
constexpr uint32_t item_entry_flags = 0x90002000;
constexpr uint32_t account_entry_flags = 0x2000;
// Both bits are tested in the second flags value of the item record: the first opens the kit's
// parts, the second sends the cursor to the unit price even when a price was found.
constexpr uint16_t kit_flag = 0x800, price_typed_flag = 0x1000;
constexpr size_t description_limit = 199, input_limit = 2049;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// A column item counts as empty when it has no text or starts with byte 0xFF. The cast matters:
// where char is signed, that byte would compare as -1 and miss the test.
bool is_empty_column_item(std::string_view text) {
  return text.empty() || static_cast<unsigned char>(text.front()) == 0xFF;
}

// A line's quantity; an empty one counts as one unit.
int64_t line_quantity(const work_block& block, int line) {
  const std::string typed = slot_text(block, qo, line);
  if (typed.empty()) return sales::quantity_one;
  // Text that does not read as a quantity gives 0, unlike an empty one, so the line comes to no
  // amount instead of being billed as one unit.
  return sales::quantity_of(typed, 0).value_or(0);
}

// The prompts of the line area that move together when a line opens.
std::vector<uint16_t> line_prompts(const work_block& block) {
  // Collects single prompts first, then the link groups, whose prompts are numbered consecutively:
  // 4 for the item, 6 for an account group. With every slot present that makes 6 + 4 + 18 = 28
  // prompts. A column left out here would stay behind when `open_line_after` shifts the others,
  // and its values would sit beside the wrong line.
  std::vector<uint16_t> prompts;
  for (const slot s : {qo, ds, cd, up, la, tx}) {
    if (has_prompt(block, s)) prompts.push_back(prompt_of(block, s));
  }
  for (const auto& [s, width] : {std::pair{in, 4}, {ac, 6}, {hc, 6}, {hi, 6}}) {
    if (!has_prompt(block, s)) continue;
    for (int i = 0; i < width; ++i) prompts.push_back(static_cast<uint16_t>(prompt_of(block, s) + i));
  }
  return prompts;
}

// Writes the account text and its six links: offset 0 is the main account, 1 to 4 the levels, 5
// the job. Zero links are written too, so nothing of an earlier account remains on the line.
void put_default_account(const work_block& block, int line) {
  put_slot(block, ac, block.default_line_account.text, line);
  const account_value& value = block.default_line_account.value;
  put_slot_link(block, ac, static_cast<int64_t>(value.main), line, 0);
  for (int level = 0; level < 4; ++level) {
    put_slot_link(block, ac, static_cast<int64_t>(value.levels[level]), line, level + 1);
  }
  put_slot_link(block, ac, static_cast<int64_t>(value.job), line, 5);
}

// The kit's parts open lines below it, each priced from its item; a priced kit's parts carry no
// price, account or tax mark of their own.
void expand_kit_lines(PWS& task, work_block& block, int db, buf_block* kit) {
  // Price and quantity belong to the kit's own line and are read before the loop below moves
  // `task.cur_line` onto the parts.
  const bool priced = text::text_to_long(slot_text(block, up, task.cur_line)) != 0;
  const int64_t kit_quantity = sales::quantity_of(slot_text(block, qo, task.cur_line), 0).value_or(0);
  const int items = file_of(db, file_kind::inventory);
  std::vector<std::pair<unique_buf, int64_t>> parts;
  std::vector<int64_t> per_kit;
  for (int k = 1;; ++k) {
    const int64_t link = field::fld_num(kit, sales::kit_field::components, k);
    // The first zero link ends the component list. A part whose record can't be read is skipped,
    // and since both vectors grow together, index i still pairs a part with its own quantity.
    if (link == 0) break;
    unique_buf part(record::rcredf(db, static_cast<dma>(link), items));
    if (!part) continue;
    per_kit.push_back(basecore::text_to_int64(field::fld_text(kit, sales::kit_field::component_qty, k)));
    parts.emplace_back(std::move(part), link);
  }
  if (parts.empty()) {
    error::msg_show(msg_flags::refusal, not_a_kit);
    return;
  }
  const std::vector<uint16_t> prompts = line_prompts(block);
  // Checked for the whole kit before a line is opened, so a kit that doesn't fit adds nothing: 498
  // lines and 3 parts make 501 and are refused, 497 and 3 are accepted.
  if (sales::line_count(field::screen_data, prompts) + static_cast<int>(parts.size()) > most_lines) {
    error::msg_show(msg_flags::notice, too_many_lines);
    return;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!sales::open_line_after(field::screen_data, prompts, task.cur_line, most_lines)) break;
    // The cursor moves down with each opened line, which keeps the parts in kit order and points
    // `price_line` at the new line. It stays on the last part when the loop ends, and the caller
    // goes on from there.
    ++task.cur_line;
    const int line = task.cur_line;
    const int64_t quantity = sales::part_quantity(per_kit[i], kit_quantity).value_or(0);
    char buffer[32];
    put_slot(block, qo, sales::quantity_text(quantity, buffer), line);
    put_slot(block, in,
             text::text_trim(field::fld_text(parts[i].first.get(), get::item_field::number, 1)), line);
    put_slot_link(block, in, parts[i].second, line);
    // While `keep_price` is set, `price_line` leaves the unit price alone but still works out the
    // price code, account and tax mark. It needs the item link, so that is put first.
    block.keep_price = 1;
    price_line(task, db);
    block.keep_price = 0;
    if (priced) {
      put_slot(block, up, "", line);
      put_slot(block, ac, "", line);
      put_slot(block, tx, "", line);
      put_slot_link(block, ac, 0, line, 0);
      put_slot_link(block, ac, 0, line, 1);
    }
  }
}

}  // namespace

// Multiplies the unit price by the quantity of the cursor line and stores the result in `la`. A
// product that can't be formed is stored as 0, and a zero amount is written as "0", not left
// empty.
void line_amount(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return;
  const work_block& block = *found;
  const int line = task.cur_line;
  const int64_t price = basecore::text_to_int64(slot_text(block, up, line));
  const int64_t amount =
      sales::line_amount(price, line_quantity(block, line), sales::quantity_places).value_or(0);
  put_slot(block, la, std::to_string(amount), line);
}

// Adds up the amounts on screen, works out the tax and writes both to the row's fields and to its
// line in the list. `r` numbers the row and `shown` the list line; they are kept apart because
// they can differ.
void row_totals(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int r = std::max<int>(1, block.current_row);
  const int lines = has_prompt(block, la) ? field::fld_count(0, prompt_of(block, la)) : 0;
  int64_t sum = 0, taxable = 0;
  for (int n = 1; n <= lines; ++n) {
    const std::string amount_text = slot_text(block, la, n);
    if (is_empty_column_item(amount_text)) continue;
    const int64_t amount = basecore::text_to_int64(amount_text);
    sum += amount;
    // A mark that doesn't start with N is taxable, an empty one included. Amounts 1000 (Y), 500
    // (N) and 200 (no mark) give a sum of 1700 and a taxable part of 1200.
    if (!slot_text(block, tx, n).starts_with('N')) taxable += amount;
  }
  const int64_t rate = text::text_to_long(field::fld_text(0, row::tax_rate, r));
  const int64_t tax = sales::tax_of(taxable, rate).value_or(0);
  const std::string tax_text = std::to_string(tax);
  field::fld_put(0, row::tax, r, tax_text);
  const int shown = std::max<int>(1, block.list_line);
  put_slot(block, ta, tax_text, shown);
  const int64_t total = sum + tax;
  const std::string total_text = total != 0 ? std::to_string(total) : std::string();
  // The row's former total must come off before the field is overwritten. With a grand total of
  // 5000, a former total of 1200 and a new one of 1500, it goes to 3800 and then 5300. Swapping
  // the steps would lose the old figure and let the grand total drift with every edit.
  block.grand_total -= basecore::text_to_int64(field::fld_text(0, row::total, r));
  field::fld_put(0, row::total, r, total_text);
  put_slot(block, it, total_text, shown);
  block.grand_total += total;
  put_slot(block, gt, std::to_string(block.grand_total));
}

void enter_line_item(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int line = task.cur_line;
  int64_t links[4] = {};
  get::getinv(item_entry_flags, &links[0], &links[1], &links[2], &links[3], nullptr);
  for (int i = 0; i < 4; ++i) put_slot_link(block, in, links[i], line, i);
  // Nothing counts as typed when the input is empty and unchanged, or when no item was found and
  // the item text is empty. Such a line only gets the default account if it has none, and the
  // cursor is left alone.
  const bool nothing_typed = (task.input_text[0] == 0 && !has_flag(task, data_changed)) ||
                             (links[0] == 0 && slot_text(block, in, line).empty());
  if (nothing_typed) {
    if (slot_link(block, ac, line) == 0 && block.default_line_account.value.main != 0) {
      put_default_account(block, line);
    }
    return;
  }
  // Cleared so that the former item's price can't survive: if `price_line` writes none, the test
  // further down finds no price and stops at the unit price.
  put_slot(block, up, "", line);
  if ((gbl().lookup_result.bits() & 0xFFFF & lookup_failed) || links[0] == 0) {
    // `cur_prompt` is left as it is, so the failed lookup leads back to the same prompt.
    set_flag(task, goto_prompt);
    return;
  }
  uint16_t flags = 0;
  const int items = file_of(db, file_kind::inventory);
  if (const unique_buf item(record::rcredf(db, static_cast<dma>(links[0]), items)); item) {
    std::string code = slot_text(block, cd, line).substr(0, 1);
    if (code.empty()) {
      // The default goes onto the line before `price_line` runs, which then reads it as the line's
      // own code and not as a missing one.
      code = block.default_price_code;
      put_slot(block, cd, code, line);
    }
    std::snprintf(block.price_code, sizeof block.price_code, "%s", code.c_str());
    std::string description =
        field::fld_text(item.get(), get::item_field::description, 1).substr(0, description_limit);
    if (links[1] != 0) {
      const unique_buf serial(record::rcredf(db, static_cast<dma>(links[1]),
                                             file_of(db, file_kind::inventory_aux)));
      if (serial) description += text::join(", ", field::fld_text(serial.get(), get::aux_field::description, 1));
    }
    put_slot(block, ds, description, line);
    if (line == 1) {
      put_slot(block, de, field::fld_text(item.get(), get::item_field::description, 1),
               std::max<int>(1, block.list_line));
    }
    // Stays 0 if the item record can't be read, so neither the kit step nor the typed-price stop
    // applies.
    flags = static_cast<uint16_t>(field::fld_num(item.get(), get::item_field::flags, 2));
    price_line(task, db);
    if (block.special_price[0] != 0) {
      error::msg_show(msg_flags::notice, special_notice);
      get::showinv();
    }
  }
  if (flags & kit_flag) {
    const unique_buf kit(record::rcredf(db, static_cast<dma>(links[0]), items));
    if (kit) expand_kit_lines(task, block, db, kit.get());
  }
  line_amount(task);
  // Read again because a kit's parts move the cursor; `line` still names the line where the item
  // was entered.
  const int now = task.cur_line;
  if (text::text_to_long(slot_text(block, up, now)) == 0 || (flags & price_typed_flag)) {
    task.cur_prompt = prompt_of(block, up);
    set_flag(task, goto_prompt);
    return;
  }
  if (slot_link(block, ac, now) == 0) {
    if (block.default_line_account.value.main == 0) {
      task.cur_prompt = prompt_of(block, ac);
      set_flag(task, goto_prompt);
      return;
    }
    put_default_account(block, now);
  }
  task.cur_prompt = prompt_of(block, qo);
  task.cur_line = static_cast<uint16_t>(now + 1);
  set_flag(task, goto_prompt);
}

// Marks the lines changed, makes sure there is a current row, then dispatches. Clearing a line is
// tested first, so it applies whatever prompt the cursor is on.
void amount() {
  const auto [task, found] = current_task();
  if (!found) return;
  work_block& block = *found;
  const int db = task->dataset;
  if (has_flag(*task, data_changed)) block.lines_changed = 1;
  const bool clearing = task->exit_code == clear_line_exit;
  if (clearing) block.lines_changed = 1;
  if (block.current_row == 0) {
    block.current_row = 1;
    block.list_line = 1;
  }
  if (block.current_row > block.row_count) block.row_count = block.current_row;
  const int line = task->cur_line;
  const uint16_t p = task->cur_prompt;
  const auto is = [&](slot s) { return has_prompt(block, s) && p == prompt_of(block, s); };
  const int shown = std::max<int>(1, block.list_line);

  if (clearing) {
    // A removed line ships nothing: no price, no amount, a quantity of 0 and no item.
    put_slot(block, up, "", line);
    put_slot(block, la, "", line);
    // The 0 is written out because `line_quantity` takes an empty quantity as one unit.
    put_slot(block, qo, "0", line);
    for (int i = 0; i < 4; ++i) put_slot_link(block, in, 0, line, i);
    row_totals(*task);
  } else if (is(da)) {
    put_slot(block, ld, task->input_text, shown);
  } else if (is(qo)) {
    if (line > most_lines) {
      error::msg_show(msg_flags::notice, too_many_lines);
      put_slot(block, qo, "", line);
      task->cur_line = static_cast<uint16_t>(line - 1);
      return;
    }
    const std::string mark = slot_text(block, tx, line);
    if (is_empty_column_item(mark)) put_slot(block, tx, block.default_tax_flag, line);
    // Without a unit price there is nothing to work out yet; `enter_line_item` does it once an
    // item is chosen.
    if (!slot_text(block, up, line).empty()) {
      line_amount(*task);
      row_totals(*task);
    }
  } else if (is(in)) {
    enter_line_item(*task, db);
    row_totals(*task);
  } else if (is(cd)) {
    price_line(*task, db);
    line_amount(*task);
    row_totals(*task);
  } else if (is(up) || is(tx)) {
    if (!slot_text(block, ac, line).empty() && task->exit_code == accept_exit) {
      // Must precede the cursor move, since `line_amount` works on `task.cur_line` and would
      // otherwise fill the next line.
      line_amount(*task);
      task->cur_prompt = prompt_of(block, qo);
      task->cur_line = static_cast<uint16_t>(line + 1);
      set_flag(*task, goto_prompt);
    } else {
      line_amount(*task);
    }
    row_totals(*task);
  } else if (is(la)) {
    const int64_t typed = basecore::text_to_int64(slot_text(block, la, line));
    const std::string quantity_text = slot_text(block, qo, line);
    const int64_t quantity = quantity_text.empty() ? sales::quantity_one
                                                   : sales::quantity_of(quantity_text, 0).value_or(0);
    // Works backwards from a typed amount: 3000 for 2 units gives a unit price of 1500. The amount
    // isn't recomputed from that price, so what was typed stays even if the division leaves a
    // remainder.
    const std::optional<int64_t> price =
        sales::unit_price_of_amount(typed, quantity, sales::quantity_places);
    if (price) put_slot(block, up, std::to_string(*price), line);
    row_totals(*task);
  } else if (is(ds)) {
    if (line == 1) put_slot(block, de, task->input_text, shown);
  } else if (is(ac)) {
    if (task->exit_code == star_exit && task->last_key == star_key) {
      task->exit_code = accept_exit;
      const size_t length = std::strlen(task->input_text);
      // The star and its terminator go to `length` and `length + 1`, at most 2048 and 2049, so
      // `input_text` needs room for 2050 characters. Longer input is left without the star.
      if (length < input_limit) {
        task->input_text[length] = '*';
        task->input_text[length + 1] = 0;
      }
    }
    account_value value{};
    get::getgl(account_entry_flags, &value);
    put_slot_link(block, ac, static_cast<int64_t>(value.main), line, 0);
    for (int level = 0; level < 4; ++level) {
      put_slot_link(block, ac, static_cast<int64_t>(value.levels[level]), line, level + 1);
    }
    put_slot_link(block, ac, static_cast<int64_t>(value.job), line, 5);
  }
  // The list shows the row's line again; the cursor stays where the edit put it.
  const uint16_t kept_line = task->cur_line;
  rehighlight(*task, block.list_line);
  task->cur_line = kept_line;
}

}  // namespace order_processing
