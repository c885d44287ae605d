// The handlers of the quote lines: `inventory` after the item prompt (items, kits, text lines and
// the cursor, through the sales library's item handler), and `quantity` after the quantity, price, cost, margin and price-code prompts (the
// extension, the margins and the totals).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "quotes/handlers.h"
#include "quotes/lines.h"
#include "quotes/quote.h"
#include "record/records.h"
#include "sales/handler_run.h"
#include "sales/item_line.h"
#include "sales/kit_lines.h"
#include "sales/line_column.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace quotes {
namespace {

constexpr std::string_view qeltom_site = "QELTOM";
int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

bool on(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// The line refused past the last one loses the texts of every prompt from QO's to TX's number.
void empty_refused_line(const PWS& task, const work_block& block, int line) {
  if (!has_prompt(block, qo) || !has_prompt(block, tx)) return;
  for (uint16_t n = prompt_of(block, qo); n <= prompt_of(block, tx); ++n) {
    if (task.prompt_items[n]) field::fld_put(0, n, line, "");
  }
}

// A margin typed into PP: with no cost the cost follows from the price, with a cost the price
// from the cost. A margin that is no whole number of hundredths of a percent below 100 % is
// refused and the line's own margin shown again. True when the extension is to be made.
bool margin_typed(PWS& task, const work_block& block, int line) {
  const std::string typed = slot_text(block, pp, line);
  const std::optional<int64_t> margin = sales::whole_of(typed);
  const std::optional<int64_t> price = sales::whole_of(slot_text(block, up, line));
  const std::optional<int64_t> cost = sales::whole_of(slot_text(block, uc, line));
  if (!margin || typed.empty() || *margin >= margin_whole || !price || !cost) {
    error::msg_show(msg_flags::warning,
                    typed.empty()
                        ? text::join("Line ", line, ": no margin typed")
                        : text::join("Line ", line, ": \"", typed,
                                     "\" is not a margin: type hundredths of a percent below "
                                     "10000"));
    line_margin(block, line);
    set_flag(task, goto_prompt);
    return false;
  }
  const int64_t remaining = margin_whole - *margin;
  if (*cost == 0) {
    if (*margin < 0) {
      error::msg_show(msg_flags::warning,
                      text::join("Line ", line, ": a margin below 0 needs a unit cost"));
      line_margin(block, line);
      return false;
    }
    int64_t new_cost = 0;
    if (!basecore::int64_muldiv(*price, remaining, margin_whole, new_cost)) return false;
    put_slot(block, uc, std::to_string(new_cost), line);
    line_margin(block, line);
    return false;
  }
  const std::optional<int64_t> priced = sales::cost_based_price(*cost, *margin);
  if (!priced) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return false;
  }
  // Quoted in whole hundredths of a unit.
  const int64_t new_price = *priced / 100 * 100;
  put_slot(block, up, std::to_string(new_price), line);
  return true;
}

void after_prompt(PWS& task, work_block& block, int db) {
  const int line = task.cur_line ? task.cur_line : 1;
  if (on(task, block, qo)) {
    if (line > max_lines) {
      error::msg_show(msg_flags::notice, line_limit_message);
      put_slot(block, qo, "", line);
      --task.cur_line;
      quote_totals(task, block);
      return;
    }
    if (!slot_text(block, kt, line).empty()) {
      fill_line_from_item(task, db, nullptr);
    } else if (line > 1 && line_code(slot_text(block, kt, line + 1)) > kit_line) {
      put_slot(block, kt, slot_text(block, kt, line + 1), line);
      fill_line_from_item(task, db, nullptr);
    }
    task.cur_line = static_cast<uint16_t>(line);
    extend_line(block, line);
  } else if (on(task, block, in) || on(task, block, uc)) {
    if (on(task, block, uc) && !sales::whole_of(slot_text(block, uc, line))) {
      error::msg_show(
          msg_flags::warning,
          text::join("Line ", line, ": \"", slot_text(block, uc, line), "\" is not a unit cost"));
      return;
    }
    line_margin(block, line);
  } else if (on(task, block, pc)) {
    if (!slot_text(block, pc, line).empty()) fill_line_from_item(task, db, nullptr);
    task.cur_line = static_cast<uint16_t>(line);
    line_margin(block, line);
  } else if (on(task, block, up)) {
    if (!sales::whole_of(slot_text(block, up, line))) {
      error::msg_show(
          msg_flags::warning,
          text::join("Line ", line, ": \"", slot_text(block, up, line), "\" is not a price"));
      return;
    }
    if (line_code(slot_text(block, kt, line)) == unpriced_component &&
        !slot_text(block, up, line).empty()) {
      put_slot(block, kp, slot_text(block, up, line), line);
      put_slot(block, up, "", line);
    }
    extend_line(block, line);
  } else if (on(task, block, pp)) {
    if (margin_typed(task, block, line)) extend_line(block, line);
  }
  quote_totals(task, block);
}

// The quote's price code when it has none: the first character of the code of the customer named
// at the customer prompt.
void take_customer_price_code(PWS&, void* raw, int db) {
  work_block& block = *static_cast<work_block*>(raw);
  if (block.price_code[0]) return;
  const dma name_link = field::fld_num(0, quote_screen::customer, 1);
  const unique_buf name(name_link ? record::rcredf(db, name_link, file_of(db, file_kind::name))
                                  : nullptr);
  const dma customer_link =
      name ? field::fld_num(name.get(), get::name_field::customer_link, 1) : 0;
  const unique_buf details(customer_link
                               ? record::rcredf(db, customer_link, file_of(db, file_kind::customer))
                               : nullptr);
  if (!details) return;
  const std::string code = field::fld_text(details.get(), customer::price_code, 1);
  block.price_code[0] = code.empty() ? 0 : code[0];
  block.price_code[1] = 0;
}

// The line past the last one loses the texts of every prompt from QO's to TX's number.
void refuse_line(PWS& task, void* raw, int line) {
  work_block& block = *static_cast<work_block*>(raw);
  empty_refused_line(task, block, line);
  --task.cur_line;
  quote_totals(task, block);
}

void text_line_account(PWS&, void* raw, int, int line) {
  const work_block& block = *static_cast<work_block*>(raw);
  if (slot_link(block, ac, line) == 0 && block.line_account.value.main) {
    put_account(block, ac, block.line_account, line);
  }
}

// What the quote's lines give the shared item handler.
sales::item_line_module item_module(work_block& block) {
  const auto at = [&](slot s) { return has_prompt(block, s) ? prompt_of(block, s) : uint16_t{0}; };
  sales::item_line_module m{};
  m.prompts = {at(qo), 0, at(in), at(ds), at(kt), at(up), at(tx), at(ac), at(uc), at(lp), at(pp)};
  m.max_lines = max_lines;
  m.line_limit_message = line_limit_message;
  m.block = &block;
  m.inventory_error = &block.inventory_error;
  m.taxable_flag = &block.taxable_flag;
  m.special_price = block.special_price;
  m.special_discount = &block.special_discount;
  m.back_clears_error = true;
  m.notice_before_box = true;
  m.refuse_line = refuse_line;
  m.before_lookup = take_customer_price_code;
  m.text_line_account = text_line_account;
  m.fill = fill_line_from_item;
  m.extend = [](void* raw, int line) { extend_line(*static_cast<work_block*>(raw), line); };
  m.totals = [](PWS& task, void* raw) { quote_totals(task, *static_cast<work_block*>(raw)); };
  // A kit's quantity of 0 counts as 1, for its parts as for its price.
  m.kit_quantity = [](void* raw, int line) -> std::optional<int64_t> {
    return line_quantity(*static_cast<work_block*>(raw), line).value_or(sales::quantity_one);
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
  const sales::handler_run run(block.recalc_busy);
  if (run.nested()) return;
  const int db = task->dataset;
  const int line = task->cur_line ? task->cur_line : 1;
  if (task->exit_code == exit_emptied) {
    did_it_change();
    // The removed line keeps no price to be counted; its item is not priced again.
    for (const slot s : {up, lp, pp}) put_slot(block, s, "", line);
    put_slot(block, qo, "0", line);
    quote_totals(*task, block);
    return;
  }
  if (has_flag(*task, data_changed)) did_it_change();
  after_prompt(*task, block, db);
}

void inventory() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  if (acctutil::site_is(qeltom_site)) {
    basecore::call_export("tailorcode", "inventory_quote_qeltom", "");
    return;
  }
  sales::item_entered(*task, item_module(*found));
}

}  // namespace quotes
