/*
 * Lowers the open quantities of contract orders by what the lines of an order ask, and marks the
 * status of sources that are finished. For each order line its source is read, checked, drawn from
 * and written back before the next line, so a later line naming the same source works on what the
 * earlier one left. The matching stages choose the contract lines and call back into a `draw`,
 * whose `left` carries the remaining demand from one contract line to the next. What no line can
 * cover is reported and then booked as an overdraw.
 */
#include "seed_orders/contract_draw.h"

#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Quantities are whole ten-thousandths, so 1 is 10,000 and 2.5 is 25,000. It also serves as the
// default for an order line whose quantity gives no number.
constexpr int64_t one = 10'000;

drawn_line line_of(buf_block* order, int k) {
  drawn_line line;
  line.item = field::fld_num(order, seed_order::item, k);
  line.lot = field::fld_num(order, seed_order::lot, k);
  line.quantity = quantity_value(field::fld_text(order, seed_order::quantity, k)).value_or(one);
  line.unit = field::fld_text(order, seed_order::unit, k);
  line.description = field::fld_text(order, seed_order::description, k);
  line.variety = field::fld_text(order, seed_order::origin, k);
  line.line_class = field::fld_text(order, seed_order::line_class, k);
  line.start_id = text::text_to_long(field::fld_text(order, seed_order::contract_line, k));
  return line;
}

// An empty open quantity counts as 1, not as 0, so such a line can still be drawn from. A text
// that is no number counts as 0.
int64_t open_of(buf_block* contract, int j) {
  const std::string open = field::fld_text(contract, seed_order::contract_order::open_quantity, j);
  return open.empty() ? one : quantity_value(open).value_or(0);
}

struct draw {
  int db;
  buf_block* contract;
  drawn_line line;
  int64_t left;  // what the line still asks, in its unit

  // Takes from line j; `overdraw` lets its open quantity go below zero.
  void from(int j, bool overdraw) {
    int64_t open = open_of(contract, j);
    if (open <= 0 && !overdraw) return;
    const std::string unit = field::fld_text(contract, seed_order::unit, j);
    const dma conversion_lot = line.lot ? line.lot : line.item;
    // The demand is converted to the contract line's unit, and any shortfall back to the order's
    // unit. With equal units, 5 asked and 3 open gives 30,000 - 50,000 = -20,000: 0 is stored and
    // `left` becomes 20,000 for the next line. With `overdraw`, -2 is stored and nothing is left.
    open -= convert_quantity(db, left, line.unit, unit, conversion_lot);
    left = 0;
    if (!overdraw && open < 0) {
      left = convert_quantity(db, -open, unit, line.unit, conversion_lot);
      open = 0;
    }
    field::fld_put(contract, seed_order::contract_order::open_quantity, j, quantity_text(open));
  }
};

// Draws line k from the contract order: the stages, then, for what is still asked, the message
// and the overdraw of the first matching line.
void draw_line(const work_block& pass, int db, buf_block* contract, buf_block* order, int k) {
  draw d{db, contract, line_of(order, k), 0};
  d.left = d.line.quantity;
  match_steps steps;
  steps.take = [&](int j) { d.from(j, false); };
  steps.satisfied = [&] { return d.left <= 0; };
  // Lines with nothing open are not offered, so the user is not asked about a line that could give
  // nothing.
  steps.may_offer = [&](int j) { return open_of(contract, j) > 0; };
  relaxed relax;
  if (match_stages(db, contract, d.line, !pass.settings.no_specie_match, steps, relax)) return;
  const unique_buf item(record::rcred(db, d.line.item));
  std::string named = item ? field::fld_text(item.get(), seed_item::number, 1) : std::string();
  if (d.line.lot) {
    const unique_buf lot(record::rcred(db, d.line.lot));
    if (lot) named += "." + field::fld_text(lot.get(), seed_lot::number, 1);
  }
  error::msg_show(filing_refusal_flags,
                  text::join("Quantity of ", named, " on order greater than contract"));
  // Uses the `relax` that match_stages left, so the search is as lenient as its last stage.
  // line_matches still insists on the same item, so the overdraw does not land on another item's
  // line.
  const int lines = contract_lines(contract);
  int ignored = failed::nothing;
  for (int j = 1; j <= lines; ++j) {
    if (line_matches(db, contract, j, d.line, relax, ignored)) {
      d.from(j, true);
      return;
    }
  }
}

bool used_up(buf_block* contract) {
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    // Lines without an item do not keep a contract open. A contract that has no item lines
    // therefore counts as used up.
    if (!field::fld_num(contract, seed_order::item, j)) continue;
    const std::string open =
        field::fld_text(contract, seed_order::contract_order::open_quantity, j);
    if (open.empty() || quantity_value(open).value_or(0) > 0) return false;
  }
  return true;
}

}  // namespace

void draw_from_contract_orders(const work_block& pass, int db, buf_block* target, dma, int lines) {
  const int order_file_number = order_file(db);
  const std::string status = field::fld_text(target, seed_order::status, 1);
  for (int k = 1; k <= lines; ++k) {
    const dma source = field::fld_num(target, seed_order::contract_orders, k);
    if (!source) continue;
    buf_block* const contract = record::rcredlf(db, source, order_file_number);
    if (!contract) continue;
    const std::string contract_status = field::fld_text(contract, seed_order::status, 1);
    const bool is_contract = has_letter(contract_status, seed_order::letter::contract_order);
    if (is_contract && !open_quantities_are_numbers(contract)) {
      tell_damaged_contract(contract);
      // No write follows for this contract, so its buffer is freed here.
      basecore::buf_free(contract);
      continue;
    }
    bool stays_open = !is_contract;
    if (is_contract) {
      draw_line(pass, db, contract, target, k);
      stays_open = !used_up(contract);
    }
    // This letter, like the closed letter below, is read from the order being filed and not from
    // the contract.
    const bool never_closes = has_letter(status, seed_order::letter::never_closes);
    // A source that is no contract order is marked at once, a contract order once it is used up.
    // One with quantities left keeps its status.
    if ((!is_contract || !stays_open) && !never_closes) {
      field::fld_put(contract, seed_order::status, 1,
                     text::set_add(field::fld_text(contract, seed_order::status, 1), "1"));
    }
    if (is_contract && (stays_open || never_closes) &&
        has_letter(status, seed_order::letter::closed)) {
      // The message does not hold anything up: the contract is still written below.
      error::msg_show(filing_refusal_flags,
                      "This order is flagged closed, but still has quantities");
    }
    record::rcwrtd(db, contract);
  }
}

}  // namespace seed_orders
