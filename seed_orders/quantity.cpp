// The handler of a line's quantity prompts and of the prompts whose change alters quantities or
// prices: scanned codes, the two quantities kept together, the customer's blanket discount, a
// price typed per pound, the prohibited-weeds check of the lot and the acreage that rescales the
// mix lines. Quantities are decimal texts read and written in fixed point.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/seed_order_records.h"
#include "platform/_glnget/season.h"
#include "platform/_glnzb/lot_figures.h"
#include "platform/_glnzb/units.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/exchange/exchange.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "sales/money.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/pricing.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint16_t exit_clear_price = 11;
constexpr uint32_t bad_input_flags = 0x44;
constexpr int64_t percent_of_millionths = 100;  // millionths to "DI"'s hundredths of a percent
constexpr int per_acre_places = 6, acre_places = 2;
constexpr size_t description_limit = 199;
constexpr int line_limit = seed_order::max_lines;
// The item's pack texts that a scanned lot's line takes when its own is empty, in order.
constexpr int item_pack_texts[] = {18, 28, 76};

unique_buf read(int db, dma link) { return unique_buf(link ? record::rcred(db, link) : nullptr); }

bool has_class(buf_block* item, std::string_view code) {
  return item && class_has(field::fld_text(item, seed_item::item_class, 1), code);
}

// A value with `places` implied decimals as a decimal text, the trailing zeros and a bare point
// dropped.
std::string trimmed_decimal(int64_t value, int places) {
  std::string text = text::text_unscale(value, places);
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

// The typed quantity with its extra points taken out from the right until one is left.
std::string one_point(std::string text) {
  while (std::count(text.begin(), text.end(), '.') > 1) text.erase(text.rfind('.'), 1);
  return text;
}

bool whole_number(std::string_view text) {
  text = text::text_trim(text);
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return true;
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

void refuse(PWS& task, std::string_view message) {
  error::msg_show(bad_input_flags, message);
  set_flag(task, goto_prompt);
}

bool price_is_per_pound() {
  return userprefs::user_setting(0, userprefs::user_scope, "UPRICE_IS_PER_LB").starts_with('Y');
}

// After a scanned code: a lot's line without quantities gets one unit and the lot's pack text.
void fill_scanned_line(const work_block& block, int db, int line) {
  if (slot_text(block, oq, line).empty()) put_slot(block, oq, slot_text(block, qo, line), line);
  const unique_buf lot = read(db, slot_link(block, in, line, 1));
  if (!lot || !slot_text(block, oq, line).empty()) return;
  put_slot(block, qo, "1", line);
  put_slot(block, oq, "1", line);
  put_slot(block, um, "U", line);
  const unique_buf item = read(db, slot_link(block, in, line));
  if (!item || !slot_text(block, pa, line).empty()) return;
  std::string pack = field::fld_text(lot.get(), seed_lot::variety_text, 1);
  for (const int f : item_pack_texts) {
    if (!pack.empty()) break;
    pack = field::fld_text(item.get(), f, 1);
  }
  pack = pack.substr(0, pack.find(':'));
  if (!pack.empty()) put_slot(block, pa, pack, line);
}

// A quantity text of a mix line, "1" when empty, scaled.
int64_t mix_quantity(const work_block& block, slot s, int line, int places) {
  const std::string text(text::text_trim(slot_text(block, s, line)));
  return text::text_scale(text.empty() ? "1" : text, places);
}

// The mix lines' quantities per acre, then times the new acreage; the mix lines' descriptions
// name the acres.
void rescale_acreage(const work_block& block, int db, int64_t old_acres, int64_t new_acres) {
  const uint16_t items = prompt_of(block, in);
  if (!items) return;
  const int last = std::min(field::fld_count_num(0, items), line_limit);
  bool in_run = false;
  for (int k = 1; k <= last; ++k) {
    const dma item_link = slot_link(block, in, k);
    if (!item_link) {
      in_run = false;
      continue;
    }
    const unique_buf item = read(db, item_link);
    const bool mix = has_class(item.get(), "OSM");
    if (mix) in_run = true;
    if (!in_run) continue;
    for (const slot s : {oq, qo}) {
      if (old_acres) {
        int64_t q = mix_quantity(block, s, k, per_acre_places);
        basecore::int64_div(q, old_acres);
        put_slot(block, s, trimmed_decimal(q, sales::quantity_places), k);
      }
      if (new_acres) {
        int64_t q = 0;
        if (basecore::int64_muldiv(mix_quantity(block, s, k, sales::quantity_places), new_acres, 1,
                                   q)) {
          put_slot(block, s, trimmed_decimal(q, per_acre_places), k);
        }
      }
    }
    if (!mix) continue;
    std::string description = slot_text(block, de, k).substr(0, description_limit);
    const size_t open = description.rfind('(');
    if (text::text_find_nocase(description, "ACRES)") != std::string::npos &&
        open != std::string::npos) {
      description.resize(open);
      while (description.ends_with(' ')) description.pop_back();
    }
    const int64_t acres = text::text_scale(text::text_trim(slot_text(block, ac)), 0);
    if (acres != 0) {
      description += " (" + trimmed_decimal(acres, acre_places) + " acres)";
    }
    put_slot(block, de, description.substr(0, description_limit), k);
  }
}

// A typed price per pound into the line's unit.
std::string price_from_pounds(const work_block& block, int db, int line, std::string_view typed) {
  int64_t v = text::text_scale(text::text_trim(typed), 0);
  // With the line's lot, else its item: an item knows no unit weight of its own.
  if (slot_link(block, in, line, 1) || slot_link(block, in, line)) {
    const std::string pack = slot_text(block, pa, line);
    v = glnzb::convert_price_units(v, "L", pack, slot_text(block, um, line), pack,
                                   glnzb::figures_of_link(db, slot_link(block, in, line, 1)))
            .value_or(v);
  }
  return std::to_string(v);
}

}  // namespace

void quantity() {
  const auto [task, found] = context();
  if (!found) return;
  work_block& block = *found;
  did_it_change();
  const int db = task->dataset;
  const int line = task->cur_line;
  const char prefix = block.settings.scan_prefix[0], suffix = block.settings.scan_suffix[0];

  if (prefix && task->last_key == static_cast<unsigned char>(prefix)) {
    task->cur_prompt = prompt_of(block, in);
    set_flag(*task, goto_prompt);
    return;
  }
  if (suffix && task->last_key == static_cast<unsigned char>(suffix)) {
    const std::string code = text::join(".", task->input_text);
    if (task->cur_prompt) field::fld_put(0, task->cur_prompt, line, code);
    text::copy_text(task->input_text, sizeof task->input_text, code);
    set_flag(*task, data_changed);
    task->exit_code = 1;
    task->last_key = 0;
    inventory();
    fill_scanned_line(block, db, line);
  }

  if (task->exit_code == exit_clear_price) {
    put_slot(block, up, "", line);
    if (has_flag(*task, multiple_currencies) && prompt_of(block, up)) {
      field::fld_put(0, prompt_of(block, up) + 1, line, "");
    }
  } else {
    const uint16_t at = task->cur_prompt;
    const auto is = [&](slot s) { return at != 0 && at == prompt_of(block, s); };
    const std::string typed = task->input_text;
    if (is(oq) || is(qo) || is(pro)) {
      const std::string text = is(pro) ? typed : one_point(typed);
      if (!text::text_trim(text).empty() && !sales::is_decimal_text(text::text_trim(text))) {
        refuse(*task, text::join("\"", text, "\" is not a quantity"));
        return;
      }
      if (!is(pro) && text != typed) {
        field::fld_put(0, at, line, text);
        text::copy_text(task->input_text, sizeof task->input_text, text);
      }
    }
    if (is(oq)) {
      put_slot(block, qo, task->input_text, line);
      if (prompt_of(block, di) && block.blanket_discount != 0 &&
          slot_text(block, di, line).empty()) {
        int64_t discount = block.blanket_discount;
        basecore::int64_div(discount, percent_of_millionths);
        put_slot(block, di, std::to_string(discount), line);
      }
      if (slot_text(block, up, line).empty()) recompute_line(*task, db);
    } else if (is(pro)) {
      const int64_t sum =
          text::text_scale(text::text_trim(slot_text(block, oq, line)), sales::quantity_places) +
          text::text_scale(text::text_trim(typed), sales::quantity_places);
      put_slot(block, qo, quantity_text_of(sum), line);
    } else if (is(pp)) {
      store_currency(*task, block, pp, line);
    } else if (is(up)) {
      if (price_is_per_pound()) {
        put_slot(block, up, price_from_pounds(block, db, line, typed), line);
      }
      store_currency(*task, block, up, line);
    } else if (is(in)) {
      dma party = slot_link(block, st);
      if (!party) party = slot_link(block, na);
      check_prohibited(slot_link(block, in, line, 1), party);
    } else if (is(ac)) {
      if (!whole_number(typed)) {
        refuse(*task, text::join("\"", typed, "\" is not a number of acres"));
        return;
      }
      // After a refused acreage the previous text is the refused one: the acreage last applied
      // stands for it.
      const int64_t old_acres = whole_number(task->old_input)
                                    ? text::text_scale(text::text_trim(task->old_input), 0)
                                    : block.acreage_applied;
      const int64_t new_acres = text::text_scale(text::text_trim(typed), 0);
      rescale_acreage(block, db, old_acres, new_acres);
      block.acreage_applied = new_acres;
    } else if (is(ds)) {
      int64_t first = 0, second = 0;
      glnget::quantity_hook(0, order_day(block), typed, &first, &second, "");
    }
  }
  check_below_cost(db);
  price_line(db, 0);
}

}  // namespace seed_orders
