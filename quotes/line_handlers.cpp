// The handlers of the quote lines: `inventory` after the item prompt (items, kits, text lines and
// the cursor), and `quantity` after the quantity, price, cost, margin and price-code prompts (the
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
#include "sales/kit_lines.h"
#include "sales/line_column.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace quotes {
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
constexpr std::string_view qeltom_site = "QELTOM";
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

// The line refused past the last one loses the texts of every prompt from QO's to TX's number.
void empty_refused_line(const PWS& task, const work_block& block, int line) {
  if (!has_prompt(block, qo) || !has_prompt(block, tx)) return;
  for (uint16_t n = prompt_of(block, qo); n <= prompt_of(block, tx); ++n) {
    if (task.prompt_items[n]) field::fld_put(0, n, line, "");
  }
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
  if (slot_text(block, kt, line).empty()) put_slot(block, kt, "1", line);
  task.cur_line = static_cast<uint16_t>(line);
  fill_line_from_item(task, db, kit.release());
  kit.reset(record::rcredf(db, kit_link, file_of(db, file_kind::inventory)));
  if (!kit) return false;

  const std::string price = slot_text(block, up, line);
  const int kind = price.empty() ? 2 : sales::whole_of(price).value_or(0) != 0 ? 1 : 0;
  // A kit's quantity of 0 counts as 1, for its parts as for its price.
  const int64_t kit_quantity = line_quantity(block, line).value_or(sales::quantity_one);

  std::vector<sales::kit_part> parts = sales::kit_parts(kit.get());
  struct part_line {
    std::string number, quantity;
    unique_buf item;
    dma link;
    std::string text;
  };
  std::vector<part_line> lines;
  for (const sales::kit_part& part : parts) {
    part_line each{};
    each.link = part.item;
    each.text = part.text;
    if (part.item) {
      each.item.reset(record::rcredf(db, part.item, file_of(db, file_kind::inventory)));
      // A part whose link reads nothing is passed over.
      if (!each.item) continue;
      each.number = field::fld_text(each.item.get(), get::item_field::number, 1);
    } else if (part.quantity_text.empty() && part.text.empty()) {
      continue;
    }
    if (!part.quantity_text.empty()) {
      // A part's quantity per kit is stored in ten-thousandths.
      const std::optional<int64_t> per_kit = sales::whole_of(part.quantity_text);
      const std::optional<int64_t> quantity =
          per_kit ? sales::part_quantity(*per_kit, kit_quantity) : std::nullopt;
      if (!quantity) {
        error::msg_show(msg_flags::internal,
                        text::join("Kit ", field::fld_text(kit.get(), get::item_field::number, 1),
                                   ": part ", lines.size() + 1, " quantity \"", part.quantity_text,
                                   "\" is not a quantity"));
        return false;
      }
      each.quantity = quantity_text(*quantity);
    }
    lines.push_back(std::move(each));
  }
  if (lines.empty()) {
    error::msg_show(msg_flags::notice, not_a_kit);
    return false;
  }
  put_slot(block, ds, field::fld_text(kit.get(), get::item_field::description, 1), line);
  // Every line column moves with the parts opened below the kit, so the lines after them keep
  // their own values; a kit that would pass the last line is refused whole.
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
    put_slot(block, in, each.number, at);
    put_slot_link(block, in, each.link, at);
    put_slot(block, kt, code, at);
    if (each.item) {
      fill_line_from_item(task, db, each.item.release());
    } else {
      put_slot(block, ds, each.text, at);
    }
    if (!each.text.empty()) put_slot(block, ds, each.text, at);
    if (kind == 1) {
      for (const slot s : {uc, up, lp, pp, ac, tx}) put_slot(block, s, "", at);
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

// The cursor after a kit: a line whose item is still to be chosen, else QO of the line after.
void kit_cursor(PWS& task, const work_block& block, int line) {
  if (const int open =
          has_prompt(block, in) ? sales::line_to_choose(0, prompt_of(block, in), max_lines) : 0) {
    return go_to(task, block, in, open);
  }
  go_to(task, block, qo, line + 1 + old_parts_below(block, line));
}

// The quote's price code when it has none: the first character of the code of the customer named
// at the customer prompt.
void take_customer_price_code(work_block& block, int db) {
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
  work_block& block = *found;
  PWS& pws = *task;
  const int db = pws.dataset;
  if (acctutil::site_is(qeltom_site)) {
    basecore::call_export("tailorcode", "inventory_quote_qeltom", "");
    return;
  }
  const int line = pws.cur_line ? pws.cur_line : 1;
  if (line > max_lines) {
    error::msg_show(msg_flags::notice, line_limit_message);
    empty_refused_line(pws, block, line);
    --pws.cur_line;
    quote_totals(pws, block);
    return;
  }
  if (pws.exit_code == exit_emptied) return quantity();
  bool newly_filled = false;  // the item was chosen now: it is priced, a kit is expanded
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
  if (pws.exit_code == exit_passing) return;
  if (pws.exit_code == exit_back_a || pws.exit_code == exit_back_b || pws.exit_code == exit_list) {
    block.inventory_error = 0;
    return;
  }
  block.inventory_error = 0;
  take_customer_price_code(block, db);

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
  put_slot_link(block, in, location, line, 3);

  // A text line.
  const std::string typed = slot_text(block, in, line);
  if ((std::string_view(pws.input_text).empty() && !typed_now &&
       !pws.flag_word_2.has(category_spread)) ||
      (item == 0 && typed.empty())) {
    if (slot_link(block, ac, line) == 0 && block.line_account.value.main) {
      put_account(block, ac, block.line_account, line);
    }
    if (slot_text(block, tx, line).empty()) {
      put_slot(block, tx, block.taxable_flag == 'N' ? "N" : "Y", line);
    }
    go_to(pws, block, ds, line);
    return;
  }
  if ((result & nothing_chosen) || item == 0) {
    block.inventory_error = 1;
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
  // A line that holds a price keeps it when its item is typed again without '*'.
  if (newly_filled || price.empty() || price.starts_with('\xFF')) {
    did_it_change();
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
    error::msg_show(msg_flags::notice, special_notice);
    const flag_scope box(pws, special_price_box);
    get::showinv();
  }
  extend_line(block, line);
  quote_totals(pws, block);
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
  go_to(pws, block, qo, line + 1);
}

}  // namespace quotes
