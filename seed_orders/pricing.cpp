// `recompute_line` and `price_line`: the price group of a line, the mix line's price from its
// components, each line's amount, pounds and price per pound, the value-added tax, the order's
// tax and totals, and the credit-limit and below-cost notices. Fixed point throughout.
#include "seed_orders/pricing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/find_pws.h"
#include "common/seed_order_records.h"
#include "platform/_glnget/glnget.h"
#include "platform/_glnzb/lot_figures.h"
#include "platform/_glnzb/open_balance.h"
#include "platform/_glnzb/units.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_totals.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr int line_limit = 1000;
constexpr size_t group_limit = 101;
constexpr size_t first_pass_limit = 19;
constexpr size_t kev_prefix = 2;
constexpr std::string_view kev_site = "KEV";
constexpr uint32_t credit_message_flags = 0x10;
constexpr uint32_t below_cost_flags = 0x2000000;
constexpr uint32_t bad_price_flags = 0x44;
constexpr task_flag credit_notice_off{&PWS::flag_word_6, 0x800000};
constexpr char credit_message[] = "Customer exceeds credit limit. Redo as CASH sale";
constexpr char below_cost_message[] = "Selling price of this line is below cost";

unique_buf read(int db, dma link) { return unique_buf(link ? record::rcred(db, link) : nullptr); }

std::string text_of(buf_block* record, int field_number) {
  return record ? field::fld_text(record, field_number, 1) : std::string();
}

// A list of one element per occurrence, joined by 0xFF.
std::string list_of(buf_block* record, int field_number) {
  return record ? field::fld_text(record, field_number, 0) : std::string();
}

bool has_class(buf_block* item, std::string_view code) {
  return item && class_has(text_of(item, seed_item::item_class), code);
}

bool code_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int64_t whole(const work_block& block, slot s, int line) {
  return sales::whole_of(text::text_trim(slot_text(block, s, line))).value_or(0);
}

int64_t quantity_at(const work_block& block, int line) {
  return sales::quantity_of(text::text_trim(slot_text(block, qo, line))).value_or(0);
}

bool converts_by_weight(const work_block& block, int line) {
  const std::string unit = slot_text(block, um, line);
  return !slot_text(block, pl, line).empty() &&
         (unit.empty() || (unit[0] != 'A' && unit[0] != 'H'));
}

int64_t pls_factor(const work_block& block, int line) { return whole(block, ps, line); }

std::string number_text(int64_t value) { return std::to_string(value); }

// Pounds as "###,###,###,###.####" with the trailing zeros of the fraction dropped.
std::string pounds_text(int64_t pounds) {
  const bool negative = pounds < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(pounds) : pounds;
  std::string whole_part = std::to_string(magnitude / 10'000);
  for (int at = static_cast<int>(whole_part.size()) - 3; at > 0; at -= 3) {
    whole_part.insert(static_cast<size_t>(at), ",");
  }
  std::string fraction = std::to_string(magnitude % 10'000 + 10'000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + whole_part + (fraction.empty() ? "" : "." + fraction);
}

// The last line of the order: the lines go on while a line has an item, a price or a quantity.
int line_count(const work_block& block) {
  int last = 0;
  for (int k = 1; k <= line_limit; ++k) {
    if (slot_link(block, in, k) || !slot_text(block, qo, k).empty() ||
        !slot_text(block, up, k).empty()) {
      last = k;
    } else if (slot_text(block, de, k).empty()) {
      break;
    }
  }
  return last;
}

struct group_line {
  int line;
  dma lot;
  int64_t quantity;
  bool in_group = true;
};

// The price for a quantity; a bad row of the price data is told with the lot and the row.
std::optional<int64_t> price_for(const work_block& block, buf_block* lot,
                                 const glnzb::price_data& data, int64_t quantity) {
  const auto answer = glnzb::line_price_calc(data, block.customer_price_code, quantity,
                                             block.has_special_price ? block.special_price : -1);
  if (answer.bad_row) {
    error::msg_show(bad_price_flags, "Lot " + text_of(lot, seed_lot::number) + ": row " +
                                         std::to_string(answer.bad_row) +
                                         " of its price data is no number (" + answer.bad_text +
                                         ")");
    return std::nullopt;
  }
  return answer.price;
}

}  // namespace

bool class_has(std::string_view set, std::string_view code) {
  const std::string wanted = text::text_upper(code);
  size_t at = 0;
  while (at < set.size()) {
    while (at < set.size() && !code_character(set[at])) ++at;
    size_t end = at;
    while (end < set.size() && code_character(set[end])) ++end;
    if (end > at && text::text_upper(set.substr(at, end - at)) == wanted) return true;
    at = end;
  }
  return false;
}

std::string class_add(std::string_view set, std::string_view code) {
  if (class_has(set, code)) return std::string(set);
  return set.empty() ? std::string(code) : std::string(set) + "," + std::string(code);
}

glnzb::price_data price_data_of(int db, buf_block* lot, buf_block* item) {
  glnzb::price_data data;
  if (lot) {
    data = {list_of(lot, seed_lot::price_codes), list_of(lot, seed_lot::price_breaks),
            list_of(lot, seed_lot::prices)};
    if (data.empty()) {
      const unique_buf parent = read(db, field::fld_num(lot, seed_lot::parent, 1));
      if (parent) {
        data = {list_of(parent.get(), seed_lot::price_codes),
                list_of(parent.get(), seed_lot::price_breaks),
                list_of(parent.get(), seed_lot::prices)};
      }
    }
  }
  if (data.empty() && item && !list_of(item, seed_item::price_codes).empty()) {
    data = {list_of(item, seed_item::price_codes), list_of(item, seed_item::price_breaks),
            list_of(item, seed_item::prices)};
  }
  return data;
}

void recompute_line(PWS& task, int db) {
  work_block* const block_pointer = block_of(task);
  if (!block_pointer) return;
  const work_block& block = *block_pointer;
  const int current = task.cur_line;
  const dma item_link = slot_link(block, in, current);
  const dma lot_link = slot_link(block, in, current, 1);
  const unique_buf item = read(db, item_link);
  const unique_buf lot = read(db, lot_link);
  if (!lot_link && !item) return;
  const bool kev = acctutil::site_is(kev_site);

  // The group: the lines of the item (at KEV, of the first two characters of the pack text).
  const std::string pack_prefix = slot_text(block, pa, current).substr(0, kev_prefix);
  std::vector<group_line> group;
  int64_t total = 0;
  // The current line is of the group even below empty lines.
  const int last = std::max(line_count(block), current);
  for (int k = 1; k <= last && group.size() < group_limit; ++k) {
    const bool member = kev ? slot_text(block, pa, k).substr(0, kev_prefix) == pack_prefix
                            : slot_link(block, in, k) == item_link && item_link != 0;
    if (!member && k != current) continue;
    const int64_t q = quantity_at(block, k);
    group.push_back({k, slot_link(block, in, k, 1), q});
    total += q;
  }

  const glnzb::price_data own = price_data_of(db, lot.get(), item.get());

  // First pass: a line whose lot prices otherwise leaves, and so does one whose own price is the
  // price of the whole group's quantity rather than of its own.
  for (size_t i = 0; i < group.size() && i < first_pass_limit; ++i) {
    group_line& each = group[i];
    if (each.line == current) continue;
    unique_buf other;
    if (each.lot) {
      other = read(db, each.lot);
      if (!other) continue;
      if (!lot_link || price_data_of(db, other.get(), item.get()) != own) {
        each.in_group = false;
        total -= each.quantity;
        continue;
      }
    }
    const glnzb::price_data data = price_data_of(db, other.get(), item.get());
    const auto p1 = price_for(block, other.get(), data, each.quantity);
    if (!p1) return;
    const int64_t price = whole(block, up, each.line);
    if (*p1 == price) continue;
    const auto p2 = price_for(block, other.get(), data, total);
    if (!p2) return;
    if (*p2 == price) {
      each.in_group = false;
      total -= each.quantity;
    }
  }

  // Second pass: every line still in the group priced for the group's quantity, where its price is
  // empty (at KEV always).
  size_t priced = 0;
  for (const group_line& each : group) {
    if (!each.in_group || priced++ >= group_limit) continue;
    const unique_buf each_lot = read(db, each.lot);
    if (each.lot && !each_lot) continue;
    const auto found =
        price_for(block, each_lot.get(), price_data_of(db, each_lot.get(), item.get()), total);
    if (!found) return;
    int64_t p = *found;
    if (converts_by_weight(block, each.line)) {
      int64_t none = 0, none2 = 0, p2 = 0;
      glnget::convert_weight_pair(pls_factor(block, current), none, none2, p, p2);
    }
    if (slot_text(block, up, each.line).empty() || kev) {
      put_slot(block, up, p ? number_text(p) : std::string(), each.line);
    }
  }
}

namespace {

struct line_records {
  unique_buf item, lot;
};

line_records records_at(const work_block& block, int db, int line) {
  return {read(db, slot_link(block, in, line)), read(db, slot_link(block, in, line, 1))};
}

// The amount of a line at its price, quantity (1 when empty) and discount; 0 when it does not fit.
int64_t amount_at(const work_block& block, int line) {
  const int64_t q = quantity_at(block, line);
  const int64_t discount = prompt_of(block, di) ? whole(block, di, line) : 0;
  return discounted_amount(whole(block, up, line), q, discount).value_or(0);
}

// A mix line's quantity and price from its components, which follow it up to a line without an
// item or with a mix or non-seed item.
void price_mix(const work_block& block, int db, int current, order_totals& totals) {
  int mix = 0;
  {
    const unique_buf item = read(db, slot_link(block, in, current));
    if (has_class(item.get(), "OSM")) {
      mix = current;
    } else {
      for (int k = current - 1; k >= 1; --k) {
        const unique_buf above = read(db, slot_link(block, in, k));
        if (!above) break;
        if (has_class(above.get(), "OSM")) {
          mix = k;
          break;
        }
      }
    }
  }
  if (!mix) return;
  const std::string mix_unit = slot_text(block, um, mix);
  int64_t mix_quantity = 0, mix_amount = 0;
  for (int k = mix + 1; k <= line_limit; ++k) {
    const line_records each = records_at(block, db, k);
    if (!each.item || has_class(each.item.get(), "OSM")) break;
    const int64_t amount = amount_at(block, k);
    mix_amount += amount;
    if (has_class(each.item.get(), "NSD") || has_class(each.item.get(), "NDP")) {
      totals.non_seed += amount;
      continue;
    }
    int64_t q = quantity_at(block, k);
    if (converts_by_weight(block, k)) {
      q = glnget::pounds_to_units(q, pls_factor(block, k)).value_or(q);
    }
    q = glnzb::convert_qty_units(q, slot_text(block, um, k), mix_unit,
                                 glnzb::figures_of(each.lot.get()))
            .value_or(q);
    mix_quantity += q;
  }
  if (converts_by_weight(block, mix)) {
    mix_quantity =
        glnget::units_to_pounds(mix_quantity, pls_factor(block, mix)).value_or(mix_quantity);
  }
  char buffer[32];
  const std::string quantity(sales::quantity_text(mix_quantity, buffer));
  put_slot(block, qo, quantity, mix);
  const PWS* const task = find_pws();
  if (!task || task->cur_prompt != prompt_of(block, qo)) put_slot(block, oq, quantity, mix);
  // Components whose quantities total 0 leave the mix line's price as it was.
  if (const auto price = mix_unit_price(mix_amount - totals.non_seed, mix_quantity)) {
    put_slot(block, up, number_text(*price), mix);
  }
}

// A line's pounds and price per pound into "LB" and "PP"; the pounds.
int64_t weigh_line(const work_block& block, int line, const line_records& records) {
  int64_t q = quantity_at(block, line);
  const std::string unit = slot_text(block, um, line);
  // A line without a unit has no pounds.
  if (slot_text(block, qo, line).empty() || q == 0 || unit.empty()) return 0;
  const glnzb::unit_figures figures = glnzb::figures_of(records.lot.get());
  int64_t p = whole(block, up, line);
  // A unit whose pounds are unknown gives the line none, rather than its count as pounds.
  const auto pounds = glnzb::convert_qty_units(q, unit, "L", figures);
  if (!pounds) {
    put_slot(block, lb, "", line);
    put_slot(block, pp, "", line);
    return 0;
  }
  q = *pounds;
  p = glnzb::convert_qty_value(p, unit, "L", figures).value_or(p);
  if (converts_by_weight(block, line)) {
    int64_t q2 = 0, p2 = 0;
    glnget::convert_weight_pair(pls_factor(block, line), q, q2, p, p2);
  }
  put_slot(block, lb, pounds_text(q), line);
  const bool counted_unit =
      !unit.empty() && std::string_view("MXCZB").find(unit[0]) != std::string_view::npos;
  put_slot(block, pp, !records.lot && counted_unit ? std::string() : number_text(p), line);
  return q;
}

void value_added_taxes(const work_block& block, order_totals& totals) {
  if (!prompt_of(block, vx)) return;
  for (int k = 1; k <= line_limit; ++k) {
    const std::string mark = slot_text(block, vx, k);
    if (mark.empty()) break;
    if (mark[0] == 'Y') {
      const int64_t tax =
          value_added_tax(whole(block, up, k), quantity_at(block, k), whole(block, vr, k))
              .value_or(0);
      put_slot(block, vt, number_text(tax), k);
      totals.value_added += tax;
    } else {
      put_slot(block, vt, "", k);
    }
  }
}

void credit_check(PWS& task, work_block& block, int64_t grand_total) {
  const bool entering =
      block.order_changed || (!block.loaded_order && !slot_text(block, na).empty());
  if (!entering || block.credit_warned || block.credit_limit == 0) return;
  acctutil::parse_terms(acctutil::terms_mode::from_text, slot_text(block, te), block.terms_block);
  if (block.terms_block.flags & acctutil::terms_flag::cash) return;
  const int64_t open = glnzb::open_balance(task.dataset, slot_link(block, na), block.order_address);
  if (grand_total + block.credit_balance + open > block.credit_limit &&
      !has_flag(task, credit_notice_off)) {
    error::msg_show(credit_message_flags, credit_message);
    block.credit_warned = 1;
  }
}

}  // namespace

void warn_below_cost(PWS& task, work_block& block) {
  const int line = task.cur_line;
  const int64_t cost = whole(block, uc, line);
  if (cost == 0 || slot_text(block, up, line).empty()) return;
  if (whole(block, up, line) < cost && block.below_cost_warned_line != line) {
    error::msg_show(below_cost_flags, below_cost_message);
    block.below_cost_warned_line = static_cast<uint16_t>(line);
  }
}

void price_line(int db, int totals_only) {
  PWS* const task = find_pws();
  work_block* const block_pointer = task ? block_of(*task) : nullptr;
  if (!block_pointer) return;
  work_block& block = *block_pointer;
  order_totals totals;
  if (!totals_only) price_mix(block, db, task->cur_line, totals);

  for (int k = 1; k <= line_limit;) {
    if (slot_text(block, qo, k).empty() && slot_text(block, up, k).empty()) break;
    const int64_t amount = amount_at(block, k);
    put_slot(block, am, number_text(amount), k);
    totals.lines += amount;
    if (slot_text(block, tx, k).starts_with('Y')) totals.taxable += amount;
    const line_records records = records_at(block, db, k);
    ++k;
    if (!records.item) continue;
    const bool mix = has_class(records.item.get(), "OSM");
    if (!mix && (has_class(records.item.get(), "PAK") || has_class(records.item.get(), "NDP"))) {
      continue;
    }
    totals.pounds += weigh_line(block, k - 1, records);
    if (!mix) continue;
    // The mix's seed components: weighed, but priced into the mix line and not counted again.
    for (; k <= line_limit; ++k) {
      const line_records each = records_at(block, db, k);
      if (!each.item || has_class(each.item.get(), "OSM") || has_class(each.item.get(), "NSD") ||
          has_class(each.item.get(), "NDP")) {
        break;
      }
      weigh_line(block, k, each);
      put_slot(block, am, "", k);
    }
  }

  value_added_taxes(block, totals);
  const int64_t tax = sales::tax_of(totals.taxable, block.order_tax_rate).value_or(0);
  put_slot(block, zw, number_text(tax + totals.value_added));
  const int64_t grand = tax + totals.lines;
  put_slot(block, gt, number_text(grand));
  credit_check(*task, block, grand);
  put_slot(block, tp, pounds_text(totals.pounds));
  if (prompt_of(block, p1)) {
    const auto average = price_per_pound(totals.lines - totals.non_seed, totals.pounds);
    put_slot(block, p1, average ? number_text(*average) : std::string());
  }
  if (!totals_only) warn_below_cost(*task, block);
  // What pricing wrote is shown at once: the clerk sees each line's price and amount and the
  // order's totals as the line is left, not at the next repaint.
  for (const slot shown : {up, am, lb, pp, vt, zw, gt, tp, p1}) {
    show_slot(*task, block, shown, screen::prompt_flag::not_current);
  }
}

}  // namespace seed_orders
