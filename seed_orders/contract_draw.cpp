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

constexpr int64_t one = 10'000;
constexpr int lots_failed = 1, classes_failed = 4;

bool lots_related(int db, dma a, dma b) {
  if (a == b) return true;
  if (!a || !b) return false;
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    const unique_buf lot(record::rcred(db, from));
    if (lot && field::fld_num(lot.get(), seed_lot::related_lot, 1) == to) return true;
  }
  return false;
}

drawn_line line_of(buf_block* order, int k) {
  drawn_line line;
  line.item = field::fld_num(order, seed_order::item, k);
  line.lot = field::fld_num(order, seed_order::lot, k);
  line.quantity = quantity_value(field::fld_text(order, seed_order::quantity, k)).value_or(one);
  line.unit = field::fld_text(order, seed_order::unit, k);
  line.description = field::fld_text(order, seed_order::description, k);
  line.line_class = field::fld_text(order, seed_order::line_class, k);
  line.start_id = text::text_to_long(field::fld_text(order, seed_order::contract_line, k));
  return line;
}

// The name of the first open quantity of the contract order that is no number; empty when all are.
bool open_quantities_are_numbers(buf_block* contract) {
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    const std::string open =
        field::fld_text(contract, seed_order::contract_order::open_quantity, j);
    if (!open.empty() && !quantity_value(open)) return false;
  }
  return true;
}

struct draw {
  int db;
  buf_block* contract;
  drawn_line line;
  int64_t left;  // what the line still asks, in its unit

  // Takes from line j; `overdraw` lets its open quantity go below zero.
  void from(int j, bool overdraw) {
    const std::string open_text =
        field::fld_text(contract, seed_order::contract_order::open_quantity, j);
    int64_t open = open_text.empty() ? one : quantity_value(open_text).value_or(0);
    if (open <= 0 && !overdraw) return;
    const std::string unit = field::fld_text(contract, seed_order::unit, j);
    const dma conversion_lot = line.lot ? line.lot : line.item;
    open -= convert_quantity(db, left, line.unit, unit, conversion_lot);
    left = 0;
    if (!overdraw && open < 0) {
      left = convert_quantity(db, -open, unit, line.unit, conversion_lot);
      open = 0;
    }
    field::fld_put(contract, seed_order::contract_order::open_quantity, j, quantity_text(open));
  }

  // One pass from `start` (1 the first line); the first failure goes into `failure`.
  void pass(int start, relaxed relax, int& failure) {
    const int lines = contract_lines(contract);
    for (int j = start; j <= lines && left > 0; ++j) {
      if (line_matches(db, contract, j, line, relax, failure)) from(j, false);
    }
  }
};

std::string item_number(int db, dma item) {
  const unique_buf record(record::rcred(db, item));
  return record ? field::fld_text(record.get(), seed_item::number, 1) : std::string();
}

// Draws line k from the contract order; false when the contract order cannot be drawn from.
void draw_line(int db, buf_block* contract, buf_block* order, int k) {
  draw d{db, contract, line_of(order, k), 0};
  d.left = d.line.quantity;
  int start = d.line.start_id ? line_with_id(contract, d.line.start_id) : 0;
  if (start && field::fld_num(contract, seed_order::item, start) != d.line.item) start = 0;
  relaxed relax;
  for (;;) {
    int failure = 0;
    d.pass(start ? start : 1, relax, failure);
    if (d.left <= 0) return;
    if (failure == lots_failed && !relax.lots) {
      relax.lots = true;
    } else if (failure == classes_failed && !relax.classes) {
      relax.classes = true;
    } else if (start) {
      start = 0;
    } else {
      break;
    }
  }
  std::string named = item_number(db, d.line.item);
  if (d.line.lot) {
    const unique_buf lot(record::rcred(db, d.line.lot));
    if (lot) named += "." + field::fld_text(lot.get(), seed_lot::number, 1);
  }
  error::msg_show(filing_refusal_flags,
                  text::join("Quantity of ", named, " on order greater than contract"));
  const int lines = contract_lines(contract);
  int ignored = 0;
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
    if (!field::fld_num(contract, seed_order::item, j)) continue;
    const std::string open =
        field::fld_text(contract, seed_order::contract_order::open_quantity, j);
    if (open.empty() || quantity_value(open).value_or(0) > 0) return false;
  }
  return true;
}

}  // namespace

int contract_lines(buf_block* contract) {
  int j = 1;
  while (field::fld_num(contract, seed_order::item, j) ||
         !field::fld_text(contract, seed_order::description, j).empty()) {
    ++j;
  }
  return j - 1;
}

int line_with_id(buf_block* contract, int64_t id) {
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    if (text::text_to_long(field::fld_text(contract, seed_order::line_id, j)) == id) return j;
  }
  return 0;
}

bool line_matches(int db, buf_block* contract, int j, const drawn_line& line, relaxed relax,
                  int& failure) {
  const dma item = field::fld_num(contract, seed_order::item, j);
  if (item != line.item) return false;
  const dma lot = field::fld_num(contract, seed_order::lot, j);
  if (!relax.lots && !lots_related(db, lot, line.lot)) {
    if (!failure) failure = lots_failed;
    return false;
  }
  if (!line.item && !line.lot &&
      field::fld_text(contract, seed_order::description, j) != line.description) {
    return false;
  }
  if (!relax.classes && field::fld_text(contract, seed_order::line_class, j) != line.line_class) {
    if (!failure) failure = classes_failed;
    return false;
  }
  return true;
}

void draw_from_contract_orders(const work_block&, int db, buf_block* target, dma, int lines) {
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
      error::msg_show(
          filing_refusal_flags,
          text::join("Contract order ", field::fld_text(contract, seed_order::number, 1),
                     " holds an open quantity that is no number; it was passed over"));
      basecore::buf_free(contract);
      continue;
    }
    bool stays_open = !is_contract;
    if (is_contract) {
      draw_line(db, contract, target, k);
      stays_open = !used_up(contract);
    }
    const bool never_closes = has_letter(status, seed_order::letter::never_closes);
    if ((!is_contract || !stays_open) && !never_closes) {
      field::fld_put(contract, seed_order::status, 1,
                     text::set_add(field::fld_text(contract, seed_order::status, 1), "1"));
    }
    if (is_contract && (stays_open || never_closes) &&
        has_letter(status, seed_order::letter::closed)) {
      error::msg_show(filing_refusal_flags,
                      "This order is flagged closed, but still has quantities");
    }
    record::rcwrtd(db, contract);
  }
}

}  // namespace seed_orders
