// The handlers of the order lines: `inventory` after the item prompt (items, kits, text lines and
// the cursor, through the sales library's item handler), and `quantity` after the quantity, price, price-code, amount and description
// prompts (the remaining quantity, the extension and the totals).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/linked_text.h"
#include "sales/handler_run.h"
#include "sales/item_line.h"
#include "sales/money.h"

namespace orders {
namespace {

// Caps the item text once take_location has added the customer's location number to it.
constexpr size_t item_text_limit = 199;
constexpr size_t short_account_size = 20;

// True when the cursor is at the prompt of slot s. has_prompt is tested first, so prompt_of is
// asked only about a slot this block has.
bool on(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// Builds a string from the characters, so the result outlives the local buffer.
std::string quantity_text(int64_t quantity) {
  char buffer[32];
  return std::string(sales::quantity_text(quantity, buffer));
}

// The line slots from QO to TX, which a refused line loses.
constexpr slot line_slots[] = {qo, nd, in, ds, pc, kt, kp, up, xp, ac, tx};

// The customer's line account, or the defaults' when the customer has none, under the mask.
void default_account_into(const work_block& block, int db, int line, size_t size) {
  // The choice rests on the main account alone: a customer record with levels but a zero main
  // account still gives way to the defaults.
  const account_text& chosen = block.customer_line_account.value.main ? block.customer_line_account
                                                                      : block.default_line_account;
  // Works on a copy, so the account kept in the block is unchanged for the next line that needs
  // it.
  account_text merged = chosen;
  std::string text = chosen.text;
  sales::merge_linked_text(db, merged.value, block.account_mask, text, size);
  std::snprintf(merged.text, sizeof merged.text, "%s", text.c_str());
  put_account(block, ac, merged, line);
}

// The ND of a line after its QO changed: ND + (new QO - previous QO), never below 0.
void adjust_remaining(const PWS& task, const work_block& block, int line) {
  // old_input stands for the previous QO, so this may run only while the cursor is at QO, as
  // after_prompt ensures. With QO changed from 10 to 12 and ND at 4, ND becomes 6; with QO changed
  // from 10 to 5 the sum is -1 and ND becomes 0.
  const std::optional<int64_t> now = sales::quantity_of(slot_text(block, qo, line), 0);
  const std::optional<int64_t> before = sales::quantity_of(task.old_input, 0);
  const std::optional<int64_t> remaining = sales::quantity_of(slot_text(block, nd, line), 0);
  if (!now || !before || !remaining) return;  // the totals name a quantity that is no number
  int64_t result = 0;
  // On overflow ND keeps its present value.
  if (__builtin_sub_overflow(*now, *before, &result) ||
      __builtin_add_overflow(result, *remaining, &result)) {
    return;
  }
  put_slot(block, nd, quantity_text(std::max<int64_t>(result, 0)), line);
}

// A line from line 2 on whose next line is a kit part takes that part's code and is priced.
void take_kit_code(PWS& task, const work_block& block, int db, int line) {
  // A line with no code gives 0 here and so does not count as a kit part. A line that is itself a
  // part is simply priced again.
  if (line_code(slot_text(block, kt, line)) > kit_line) {
    fill_line_from_item(task, db, nullptr);
  } else if (line >= 2 && line_code(slot_text(block, kt, line + 1)) > kit_line) {
    // The code must be in KT before the fill, which reads it to decide whether the price goes to
    // KP, to UP or nowhere.
    put_slot(block, kt, slot_text(block, kt, line + 1), line);
    fill_line_from_item(task, db, nullptr);
  }
}

// Each step builds on the one before: pricing, then ND, then the line's extension, then the
// order's totals. The early returns for unusable input skip the totals.
void after_prompt(PWS& task, work_block& block, int db) {
  const int line = task.cur_line ? task.cur_line : 1;
  if (on(task, block, qo) || on(task, block, nd)) {
    take_kit_code(task, block, db, line);
    // Puts the cursor line back to the line being worked on after the fill; a cur_line of 0
    // becomes 1 here.
    task.cur_line = static_cast<uint16_t>(line);
    if (on(task, block, qo)) adjust_remaining(task, block, line);
  }
  // An emptied price code does not price the line again. A code that was typed does, and then goes
  // on to the extension below.
  if (on(task, block, pc) && !slot_text(block, pc, line).empty()) {
    fill_line_from_item(task, db, nullptr);
    task.cur_line = static_cast<uint16_t>(line);
  }
  if (on(task, block, qo) || on(task, block, nd) || on(task, block, up) || on(task, block, pc)) {
    // A component priced by its parts keeps its price in KP, where price_kit_above looks for it,
    // so a price found in UP is converted, moved there and UP emptied.
    if (line_code(slot_text(block, kt, line)) == unpriced_component &&
        !slot_text(block, up, line).empty()) {
      put_slot(block, kp, price_from_screen(block, slot_text(block, up, line)), line);
      put_slot(block, up, "", line);
    }
    if (on(task, block, up) && !sales::whole_of(slot_text(block, up, line))) {
      error::msg_show(msg_flags::internal, text::join("Line ", line, ": \"",
                                                      slot_text(block, up, line),
                                                      "\" is not a price"));
      return;
    }
    extend_line(block, line);
  } else if (on(task, block, xp)) {
    // The reverse of the usual direction: the amount is given and the unit price is worked out
    // from it.
    const std::string typed = slot_text(block, xp, line);
    const std::optional<int64_t> amount = sales::whole_of(typed);
    const std::optional<int64_t> quantity = line_quantity(block, line);
    // line_quantity has already shown its message. It also turns a zero quantity into one, so zero
    // never reaches the division.
    if (!quantity) return;
    const std::optional<int64_t> price =
        amount ? sales::unit_price_of_amount(*amount, *quantity, 4) : std::nullopt;
    // Covers both text that is no amount and an amount for which no unit price can be worked out.
    if (!price) {
      error::msg_show(msg_flags::internal,
                      text::join("Line ", line, ": \"", typed, "\" is not an amount"));
      return;
    }
    // Unlike the branch above, this one does not call extend_line, since XP is the typed figure
    // and UP the derived one.
    put_slot(block, up, price_to_screen(block, std::to_string(*price)), line);
  } else if (on(task, block, ds)) {
    // A description with a quantity but no account gets the default one; a line already linked to
    // an account keeps it.
    if (!slot_text(block, ds, line).empty() && !slot_text(block, qo, line).empty() &&
        slot_link(block, ac, line) == 0) {
      default_account_into(block, db, line, short_account_size);
    }
  }
  order_totals(task, block);
}

// What the order's lines give the shared item handler.
void refuse_line(PWS& task, void* raw, int line) {
  // raw is the block that item_module stored in m.block; the other callbacks cast it back the same
  // way.
  const work_block& block = *static_cast<work_block*>(raw);
  for (const slot s : line_slots) put_slot(block, s, "", line);
  --task.cur_line;
}

// A location already found wins; only when it is 0 does the customer's own location apply. The
// item text then shows it too: "ABC" with location number 12 becomes "ABC.12".
void take_location(PWS&, void* raw, int line, int64_t& location) {
  const work_block& block = *static_cast<work_block*>(raw);
  if (location != 0 || !block.customer_location) return;
  location = block.customer_location;
  put_slot(block, in,
           text::join(slot_text(block, in, line), ".", block.customer_location_number)
               .substr(0, item_text_limit),
           line);
}

// This test looks at the defaults' account, but once it passes default_account_into still prefers
// the customer's.
void text_line_account(PWS&, void* raw, int db, int line) {
  const work_block& block = *static_cast<work_block*>(raw);
  if (slot_link(block, ac, line) == 0 && block.default_line_account.value.main) {
    default_account_into(block, db, line, 100);
  }
}

// The module holds pointers into the block, so it must not outlive it; inventory() builds a new
// one for each call.
sales::item_line_module item_module(work_block& block) {
  const auto at = [&](slot s) { return has_prompt(block, s) ? prompt_of(block, s) : uint16_t{0}; };
  sales::item_line_module m{};
  // The values go by position, so their order must match the module's prompts. A slot without a
  // prompt gives 0, as do the two places this order does not use.
  m.prompts = {at(qo), at(nd), at(in), at(ds), at(kt), at(up), at(tx), at(ac), 0, at(xp), 0};
  m.max_lines = max_lines;
  m.line_limit_message = line_limit_message;
  m.block = &block;
  m.inventory_error = &block.inventory_error;
  m.taxable_flag = &block.taxable_flag;
  m.special_price = block.special_price;
  m.special_discount = &block.special_discount;
  m.error_names_prompt = true;
  m.passing_is_error = true;
  m.untaxed_items_marked = true;
  m.account_before_next = true;
  m.keep_unreadable_parts = true;
  m.kit_code_below_one = true;
  m.refuse_line = refuse_line;
  m.after_lookup = take_location;
  m.text_line_account = text_line_account;
  // The fill puts the buffer it is given into a unique_buf, so passing one hands over ownership.
  // Null makes it read the item through the line's link.
  m.fill = fill_line_from_item;
  m.extend = [](void* raw, int line) { extend_line(*static_cast<work_block*>(raw), line); };
  m.totals = [](PWS& task, void* raw) { order_totals(task, *static_cast<work_block*>(raw)); };
  m.kit_quantity = [](void* raw, int line) -> std::optional<int64_t> {
    return sales::quantity_of(slot_text(*static_cast<work_block*>(raw), qo, line)).value_or(0);
  };
  m.line_prompts = [](const PWS& task, void* raw) {
    return line_prompts(task, *static_cast<work_block*>(raw));
  };
  m.did_it_change = did_it_change;
  m.quantity = quantity;
  return m;
}

}  // namespace

void quantity() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;
  // Pricing a line from after_prompt can lead back here, because fill_line_from_item calls
  // quantity() when the guard is 0. The guard held by this run stops that recursion.
  const sales::handler_run run(block.quantity_guard);
  if (run.nested()) return;
  const int db = task->dataset;
  const int line = task->cur_line ? task->cur_line : 1;
  // IN belongs to this list though after_prompt has no branch for it, so an unemptied item prompt
  // leads just to the totals.
  const bool at_line = on(*task, block, qo) || on(*task, block, nd) || on(*task, block, in) ||
                       on(*task, block, pc) || on(*task, block, up) || on(*task, block, xp) ||
                       on(*task, block, ds);
  if (!at_line) {  // a header prompt's handler asks for the totals
    order_totals(*task, block);
    return;
  }
  // Emptying any of these prompts clears the price and amount and sets both quantities to "0", not
  // blank. It returns before after_prompt, so the line is not priced again.
  if (task->exit_code == exit_emptied) {
    did_it_change();
    put_slot(block, up, "", line);
    put_slot(block, xp, "", line);
    put_slot(block, qo, "0", line);
    put_slot(block, nd, "0", line);
    order_totals(*task, block);
    return;
  }
  if (has_flag(*task, data_changed)) did_it_change();
  after_prompt(*task, block, db);
}

// Does nothing when there is no current task or the task has no order block.
void inventory() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (found) sales::item_entered(*task, item_module(*found));
}

}  // namespace orders
