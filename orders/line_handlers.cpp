// The handlers of the order lines: `inventory` after the item prompt (items, kits, text lines and
// the cursor), and `quantity` after the quantity, price, price-code, amount and description
// prompts (the remaining quantity, the extension and the totals).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "sales/line_column.h"
#include "sales/linked_text.h"
#include "sales/handler_run.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace orders {
namespace {

constexpr uint32_t item_text_options = 0x10002802;
constexpr uint16_t exit_forward = 1;
constexpr uint16_t exit_held_a = 2, exit_held_b = 4;  // the handler leaves the cursor alone
constexpr uint16_t exit_back_a = 3, exit_back_b = 5, exit_list = 6;
constexpr uint16_t exit_passing = 14;
constexpr uint16_t wildcard_key = '*';
constexpr uint64_t looked_up_changed = 0x2000;  // of `lookup_result`: the look-up changed the line
constexpr uint64_t nothing_chosen = 0x8000;     // of `lookup_result`
constexpr uint32_t category_spread = 0x1;       // of `flag_word_2`
constexpr uint32_t describe_flag = 0x8;         // price flag: the cursor goes to DS
constexpr size_t item_text_limit = 199;
constexpr size_t short_account_size = 20;
constexpr std::string_view special_notice = "Using Special Price for this customer.";
constexpr std::string_view not_a_kit = "Not a kit";
constexpr std::string_view price_parts_question =
    "The kit (above) has a price. Price the components too";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

bool on(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

void go_to(PWS& task, const work_block& block, slot s, int line) {
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
}

std::string quantity_text(int64_t quantity) {
  char buffer[32];
  return std::string(sales::quantity_text(quantity, buffer));
}

// The line slots from QO to TX, which a refused line loses.
constexpr slot line_slots[] = {qo, nd, in, ds, pc, kt, kp, up, xp, ac, tx};


// The customer's line account, or the defaults' when the customer has none, under the mask.
void default_account_into(const work_block& block, int db, int line, size_t size) {
  const account_text& chosen = block.customer_line_account.value.main ? block.customer_line_account
                                                                      : block.default_line_account;
  account_text merged = chosen;
  std::string text = chosen.text;
  sales::merge_linked_text(db, merged.value, block.account_mask, text, size);
  std::snprintf(merged.text, sizeof merged.text, "%s", text.c_str());
  put_account(block, ac, merged, line);
}

// The lines coded as parts right below a kit's line.
int old_parts_below(const work_block& block, int line) {
  return has_prompt(block, kt) ? sales::part_lines_below(0, prompt_of(block, kt), line, max_lines)
                               : 0;
}

// A kit's parts as lines below it, each filled from its item. False when the kit has no parts or
// the lines would pass the last line (nothing is inserted then).
bool explode_kit(PWS& task, work_block& block, int db, int line, buf_block* kit_given) {
  unique_buf kit(kit_given);
  const dma kit_link = slot_link(block, in, line);
  if (line_code(slot_text(block, kt, line)) < kit_line) put_slot(block, kt, "1", line);
  task.cur_line = static_cast<uint16_t>(line);
  fill_line_from_item(task, db, kit.release());
  kit.reset(record::rcredf(db, kit_link, file_of(db, file_kind::inventory)));
  if (!kit) return false;

  const std::string price = slot_text(block, up, line);
  const int kind = price.empty() ? 2 : sales::whole_of(price).value_or(0) != 0 ? 1 : 0;
  const int64_t kit_quantity = sales::quantity_of(slot_text(block, qo, line)).value_or(0);
  put_slot(block, ds, field::fld_text(kit.get(), get::item_field::description, 1), line);

  const std::vector<sales::kit_part> parts = sales::kit_parts(kit.get());
  if (parts.empty()) {
    error::msg_show(msg_flags::notice, not_a_kit);
    return false;
  }
  struct part_line {
    std::string number, quantity;
    unique_buf item;
  };
  std::vector<part_line> lines;
  for (const sales::kit_part& part : parts) {
    part_line each{};
    if (!part.quantity_text.empty()) {
      // A part's quantity per kit is stored in ten-thousandths.
      const std::optional<int64_t> per_kit = sales::whole_of(part.quantity_text);
      const std::optional<int64_t> quantity =
          per_kit ? sales::part_quantity(*per_kit, kit_quantity) : std::nullopt;
      if (!quantity) {
        error::msg_show(msg_flags::internal,
                        text::join("Kit ", field::fld_text(kit.get(), get::item_field::number, 1),
                                   ": part ", lines.size() + 1, " quantity \"",
                                   part.quantity_text, "\" is not a quantity"));
        return false;
      }
      each.quantity = quantity_text(*quantity);
    }
    if (part.item) {
      each.item.reset(record::rcredf(db, part.item, file_of(db, file_kind::inventory)));
      if (each.item) each.number = field::fld_text(each.item.get(), get::item_field::number, 1);
    }
    lines.push_back(std::move(each));
  }
  if (!sales::expand_kit(0, line_prompts(task, block), line, old_parts_below(block, line),
                         static_cast<int>(lines.size()), max_lines)) {
    error::msg_show(msg_flags::notice, line_limit_message);
    return false;
  }
  const char* const code = kind == 1 ? "2" : kind == 2 ? "4" : "3";
  for (size_t k = 0; k < lines.size(); ++k) {
    const int at = line + 1 + static_cast<int>(k);
    part_line& each = lines[k];
    task.cur_line = static_cast<uint16_t>(at);
    put_slot(block, qo, each.quantity, at);
    put_slot(block, nd, each.quantity, at);
    put_slot(block, in, each.number, at);
    put_slot_link(block, in, parts[k].item, at);
    put_slot(block, kt, code, at);
    if (each.item) fill_line_from_item(task, db, each.item.release());
    if (!parts[k].text.empty()) put_slot(block, ds, parts[k].text, at);
    if (kind == 1) {
      for (const slot s : {up, xp, ac, tx}) put_slot(block, s, "", at);
      put_slot_link(block, ac, 0, at);
      put_slot_link(block, ac, 0, at, 1);
    }
  }
  task.cur_line = static_cast<uint16_t>(line);
  return true;
}

// Empties the KT of a run of "2" lines around `line`.
void clear_priced_run(const work_block& block, int line) {
  if (has_prompt(block, kt)) sales::clear_priced_parts(0, prompt_of(block, kt), line, max_lines);
}

// The ND of a line after its QO changed: ND + (new QO - previous QO), never below 0.
void adjust_remaining(const PWS& task, const work_block& block, int line) {
  const std::optional<int64_t> now = sales::quantity_of(slot_text(block, qo, line), 0);
  const std::optional<int64_t> before = sales::quantity_of(task.old_input, 0);
  const std::optional<int64_t> remaining = sales::quantity_of(slot_text(block, nd, line), 0);
  if (!now || !before || !remaining) return;  // the totals name a quantity that is no number
  int64_t result = 0;
  if (__builtin_sub_overflow(*now, *before, &result) ||
      __builtin_add_overflow(result, *remaining, &result)) {
    return;
  }
  put_slot(block, nd, quantity_text(std::max<int64_t>(result, 0)), line);
}

// A line from line 2 on whose next line is a kit part takes that part's code and is priced.
void take_kit_code(PWS& task, const work_block& block, int db, int line) {
  if (line_code(slot_text(block, kt, line)) > kit_line) {
    fill_line_from_item(task, db, nullptr);
  } else if (line >= 2 && line_code(slot_text(block, kt, line + 1)) > kit_line) {
    put_slot(block, kt, slot_text(block, kt, line + 1), line);
    fill_line_from_item(task, db, nullptr);
  }
}

void after_prompt(PWS& task, work_block& block, int db) {
  const int line = task.cur_line ? task.cur_line : 1;
  if (on(task, block, qo) || on(task, block, nd)) {
    take_kit_code(task, block, db, line);
    task.cur_line = static_cast<uint16_t>(line);
    if (on(task, block, qo)) adjust_remaining(task, block, line);
  }
  if (on(task, block, pc) && !slot_text(block, pc, line).empty()) {
    fill_line_from_item(task, db, nullptr);
    task.cur_line = static_cast<uint16_t>(line);
  }
  if (on(task, block, qo) || on(task, block, nd) || on(task, block, up) || on(task, block, pc)) {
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
    const std::string typed = slot_text(block, xp, line);
    const std::optional<int64_t> amount = sales::whole_of(typed);
    const std::optional<int64_t> quantity = line_quantity(block, line);
    if (!quantity) return;
    const std::optional<int64_t> price =
        amount ? sales::unit_price_of_amount(*amount, *quantity, 4) : std::nullopt;
    if (!price) {
      error::msg_show(msg_flags::internal,
                      text::join("Line ", line, ": \"", typed, "\" is not an amount"));
      return;
    }
    put_slot(block, up, price_to_screen(block, std::to_string(*price)), line);
  } else if (on(task, block, ds)) {
    if (!slot_text(block, ds, line).empty() && !slot_text(block, qo, line).empty() &&
        slot_link(block, ac, line) == 0) {
      default_account_into(block, db, line, short_account_size);
    }
  }
  order_totals(task, block);
}

// The cursor after a kit: a line whose item is still to be chosen, else QO of the line after.
void kit_cursor(PWS& task, const work_block& block, int line) {
  if (const int open =
          has_prompt(block, in) ? sales::line_to_choose(0, prompt_of(block, in), max_lines) : 0) {
    return go_to(task, block, in, open);
  }
  go_to(task, block, qo, line + 1 + old_parts_below(block, line));
}

}  // namespace

void quantity() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;
  const sales::handler_run run(block.quantity_guard);
  if (run.nested()) return;
  const int db = task->dataset;
  const int line = task->cur_line ? task->cur_line : 1;
  const bool at_line = on(*task, block, qo) || on(*task, block, nd) || on(*task, block, in) ||
                       on(*task, block, pc) || on(*task, block, up) || on(*task, block, xp) ||
                       on(*task, block, ds);
  if (!at_line) {  // a header prompt's handler asks for the totals
    order_totals(*task, block);
    return;
  }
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

void inventory() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;
  PWS& pws = *task;
  const int db = pws.dataset;
  int line = pws.cur_line ? pws.cur_line : 1;
  if (line > max_lines) {
    error::msg_show(msg_flags::notice, line_limit_message);
    for (const slot s : line_slots) put_slot(block, s, "", line);
    --pws.cur_line;
    return;
  }
  bool newly_filled = false;
  if (pws.exit_code == exit_emptied) return quantity();
  if (pws.exit_code == exit_entered && pws.last_key == wildcard_key) {
    pws.exit_code = exit_forward;
    const size_t typed = std::strlen(pws.input_text);
    if (typed + 1 < sizeof pws.input_text) {
      pws.input_text[typed] = '*';
      pws.input_text[typed + 1] = 0;
    }
    put_slot(block, in, pws.input_text, line);
    newly_filled = true;
  }
  if (pws.exit_code == exit_passing) {
    block.inventory_error = pws.cur_prompt;
    set_flag(pws, goto_prompt);
    return;
  }
  if (pws.exit_code == exit_back_a || pws.exit_code == exit_back_b || pws.exit_code == exit_list) {
    return;
  }
  block.inventory_error = 0;

  // The look-up, with the change mark of this call alone.
  const bool changed_before = clear_flag(pws, data_changed);
  int64_t item = slot_link(block, in, line), serial = slot_link(block, in, line, 1),
          lot = slot_link(block, in, line, 2), location = slot_link(block, in, line, 3);
  const int64_t needed = sales::quantity_of(slot_text(block, qo, line)).value_or(0);
  get::getinv(item_text_options, &item, &serial, &lot, &location, &needed);
  const uint64_t result = gbl().lookup_result.bits();
  if (has_flag(pws, data_changed) || (result & looked_up_changed)) newly_filled = true;
  const bool typed_now = has_flag(pws, data_changed) || changed_before;
  if (changed_before) set_flag(pws, data_changed);

  put_slot_link(block, in, item, line);
  put_slot_link(block, in, serial, line, 1);
  put_slot_link(block, in, lot, line, 2);
  if (location == 0 && block.customer_location) {
    location = block.customer_location;
    put_slot(block, in,
             text::join(slot_text(block, in, line), ".", block.customer_location_number)
                 .substr(0, item_text_limit),
             line);
  }
  put_slot_link(block, in, location, line, 3);

  // A text line.
  const std::string typed = slot_text(block, in, line);
  if ((std::string_view(pws.input_text).empty() && !typed_now &&
       !pws.flag_word_2.has(category_spread)) ||
      (item == 0 && typed.empty())) {
    if (slot_link(block, ac, line) == 0 && block.default_line_account.value.main) {
      default_account_into(block, db, line, 100);
    }
    if (slot_text(block, tx, line).empty()) {
      put_slot(block, tx, block.taxable_flag == 'N' ? "N" : "Y", line);
    }
    go_to(pws, block, ds, line);
    return;
  }
  if ((result & nothing_chosen) || item == 0) {
    block.inventory_error = pws.cur_prompt;
    set_flag(pws, goto_prompt);
    return;
  }
  unique_buf record(record::rcredf(db, item, file_of(db, file_kind::inventory)));
  if (!record) return;
  const auto item_flags = static_cast<uint32_t>(
      field::fld_num(record.get(), sales::price_field::flags, sales::price_field::narrow));
  const auto price_flags = static_cast<uint32_t>(
      field::fld_num(record.get(), sales::price_field::price_flags, sales::price_field::word));
  const bool is_kit = (item_flags & sales::item_bit::kit) != 0;
  const std::string description = field::fld_text(record.get(), get::item_field::description, 1);

  const std::string price = slot_text(block, up, line);
  bool kit_or_stop = false;
  if (newly_filled || price.empty() || price.starts_with('\xFF')) {
    did_it_change();
    if (item_flags & sales::item_bit::not_taxable) put_slot(block, tx, "N", line);
    if (is_kit) {
      kit_or_stop = true;
      if (newly_filled || typed_now) explode_kit(pws, block, db, line, record.release());
    } else {
      while (line_code(slot_text(block, kt, line)) == priced_component) {
        if (!error::msg_ask(0, price_parts_question, 0, 0)) break;
        clear_priced_run(block, line);
      }
      const char code = line_code(slot_text(block, kt, line));
      if (code == priced_component || code == kept_line) {
        kit_or_stop = true;
        if (!description.empty()) put_slot(block, ds, description, line);
      } else {
        pws.cur_line = static_cast<uint16_t>(line);
        // A line that cannot be priced stays as typed; its message named it.
        if (!fill_line_from_item(pws, db, record.release())) return;
        kit_or_stop = code != 0;
      }
    }
  }
  pws.cur_line = static_cast<uint16_t>(line);

  if (!kit_or_stop && (block.special_price[0] || block.special_discount != 0)) {
    {
      const flag_scope box(pws, special_price_box);
      get::showinv();
    }
    error::msg_show(msg_flags::notice, special_notice);
  }
  extend_line(block, line);
  order_totals(pws, block);
  gbl().lookup_result.store(newly_filled ? 1 : 0);

  if (pws.exit_code == exit_held_a || pws.exit_code == exit_held_b) return;
  if (kit_or_stop) return kit_cursor(pws, block, line);
  if (sales::whole_of(slot_text(block, up, line)).value_or(0) == 0 ||
      (item_flags & sales::item_bit::price_typed)) {
    return go_to(pws, block, up, line);
  }
  if (slot_text(block, ds, line).empty() || (price_flags & describe_flag)) {
    return go_to(pws, block, ds, line);
  }
  if (slot_link(block, ac, line) == 0) return go_to(pws, block, ac, line);
  go_to(pws, block, qo, line + 1);
}

}  // namespace orders
