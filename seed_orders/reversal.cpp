// The reverse of posting, and the back-links that posting and reversal share: items and lots
// name the orders that hold them, contract orders the orders that drew on them, sales contracts
// the orders that name them.
#include <string>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "seed_orders/contract_draw.h"
#include "seed_orders/filing.h"
#include "seed_orders/handlers.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Quantities in this file are integers with four implied decimals: 10'000 is one unit, 25'000 is
// two and a half.
constexpr int64_t one = 10'000;

int item_file(int db) { return gbl().file_tables[db].of(file_kind::inventory).file_number; }
int lot_file(int db) { return record::dadfil(db, seed_lot::file_name); }

// The item, or its parent when it names one, locked for the change.
buf_block* read_item(int db, dma item) {
  buf_block* record = record::rcredlf(db, item, item_file(db));
  if (!record) return nullptr;
  // The item's own buffer is given back before the parent is read, so the two are never held
  // together. Only one step up is taken, and a parent that cannot be read gives null, which each
  // caller passes over.
  if (const dma parent = field::fld_num(record, seed_item::parent, 1)) {
    basecore::buf_free(record);
    record = record::rcredlf(db, parent, item_file(db));
  }
  return record;
}

// Looks for the codes anywhere in the class text. Since `read_item` may have gone up to a parent,
// it is the parent's class that decides for such an item.
bool keeps_no_links(buf_block* item) {
  const std::string item_class = field::fld_text(item, seed_item::item_class, 1);
  return item_class.find("NDP") != std::string::npos || item_class.find("OSM") != std::string::npos;
}

// Writes the record when `changed`, else gives it back.
void write_if(int db, buf_block* record, bool changed) {
  // The caller's pointer is spent on both branches: nothing may use the record after this call.
  if (changed) {
    record::rcwrtd(db, record);
  } else {
    basecore::buf_free(record);
  }
}

// Gives line k's quantity back to the matching lines of the contract order, each up to what it
// contracted; what no line can take is dropped.
void give_back_line(const work_block& pass, int db, buf_block* contract, buf_block* order, int k) {
  drawn_line line;
  line.item = field::fld_num(order, seed_order::item, k);
  line.lot = field::fld_num(order, seed_order::lot, k);
  line.description = field::fld_text(order, seed_order::description, k);
  if (!line.item && !line.lot && line.description.empty()) return;
  // A quantity text that yields no number counts as one unit, not as nothing.
  line.quantity = quantity_value(field::fld_text(order, seed_order::quantity, k)).value_or(one);
  line.unit = field::fld_text(order, seed_order::unit, k);
  if (line.unit.empty()) line.unit = "L";
  line.variety = field::fld_text(order, seed_order::origin, k);
  line.line_class = field::fld_text(order, seed_order::line_class, k);
  line.start_id = text::text_to_long(field::fld_text(order, seed_order::contract_line, k));
  // The record that unit conversions are figured with: the line's lot, else the account stored on
  // the line.
  const dma conversion_record =
      line.lot ? line.lot : field::fld_num(order, seed_order::line_account, k);

  // An empty open quantity reads as one unit, but one that is filled and is no number reads as 0.
  const auto open_of = [&](int j) {
    const std::string open =
        field::fld_text(contract, seed_order::contract_order::open_quantity, j);
    return open.empty() ? one : quantity_value(open).value_or(0);
  };
  const auto contracted_of = [&](int j) {
    return quantity_value(field::fld_text(contract, seed_order::contracted_quantity, j))
        .value_or(0);
  };
  // What is still to be given back, held in the order line's unit between contract lines.
  int64_t left = line.quantity;
  match_steps steps;
  steps.passed_over = [&](int j) {
    return field::fld_text(contract, seed_order::line_code, j).find('C') != std::string::npos;
  };
  // Adds the remainder in the contract line's unit and caps it at the contracted figure. With
  // equal units, 70 open of 100 contracted and 50 to give back make 120: the line is stored as 100
  // and 20 stays in `left` for the next match. Only the excess is converted back to the order
  // line's unit.
  steps.take = [&](int j) {
    const std::string unit = field::fld_text(contract, seed_order::unit, j);
    const int64_t contracted = contracted_of(j);
    int64_t now = open_of(j) + convert_quantity(db, left, line.unit, unit, conversion_record);
    left = 0;
    if (now > contracted) {
      left = convert_quantity(db, now - contracted, unit, line.unit, conversion_record);
      now = contracted;
    }
    field::fld_put(contract, seed_order::contract_order::open_quantity, j, quantity_text(now));
  };
  steps.satisfied = [&] { return left <= 0; };
  // A line already open to its full contracted quantity has no room and is not offered the
  // remainder.
  steps.may_offer = [&](int j) { return contracted_of(j) > open_of(j); };
  relaxed relax;
  // The setting is worded as a refusal, so it is negated here. The changes stay in the `contract`
  // buffer; `apply_contract_quantities` writes it.
  match_stages(db, contract, line, !pass.settings.no_specie_match, steps, relax);
}

// Whether some line of the contract order with the same record in `field` has a whole quantity
// open; the contract order must be one ('3').
bool open_line_holds(buf_block* contract, int field, dma record) {
  if (!has_letter(field::fld_text(contract, seed_order::status, 1),
                  seed_order::letter::contract_order)) {
    return false;
  }
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    if (field::fld_num(contract, field, j) != record) continue;
    const int64_t open =
        quantity_value(field::fld_text(contract, seed_order::contract_order::open_quantity, j))
            .value_or(0);
    // Integer division drops the fraction: 5'000 (half a unit) gives 0 and does not hold the link,
    // 10'000 does.
    if (open / one != 0) return true;
  }
  return false;
}

// The back-links of the contract order's lots and items: kept exactly while a line of it for them
// has a quantity open (posting), or put back (give-back).
void relink_contract(int db, buf_block* contract, dma contract_address, int mode) {
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    if (const dma lot = field::fld_num(contract, seed_order::lot, j)) {
      buf_block* const record = record::rcredlf(db, lot, lot_file(db));
      if (record) {
        // Giving back puts the link in place without looking at the open quantities; posting keeps
        // it only while some line for this lot, not just line j, is still open.
        const bool keep = mode == give_back || open_line_holds(contract, seed_order::lot, lot);
        write_if(db, record,
                 keep ? add_link_first(record, seed_lot::order_links, contract_address)
                      : remove_link(record, seed_lot::order_links, contract_address));
      }
    }
    if (const dma item = field::fld_num(contract, seed_order::item, j)) {
      buf_block* const record = read_item(db, item);
      if (record) {
        const bool keep = mode == give_back || open_line_holds(contract, seed_order::item, item);
        write_if(db, record,
                 keep ? add_link_first(record, seed_item::order_links, contract_address)
                      : remove_link(record, seed_item::order_links, contract_address));
      }
    }
  }
}

}  // namespace

// Adds the order's address to the items and lots its lines name. The item's record stays locked
// while its lot is linked, and is written last.
void link_order_items(const work_block& pass, int db, buf_block* source, dma address) {
  for (int line = 1;; ++line) {
    const dma item = source_link(pass, source, in, line);
    // The first line with no item, quantity or description ends the walk; a line of text alone
    // does not, it is merely passed over below.
    const bool has_line = item || !source_text(pass, source, qo, line).empty() ||
                          !source_text(pass, source, de, line).empty();
    if (!has_line) break;
    if (!item || source_text(pass, source, lc, line).find('C') != std::string::npos) continue;
    buf_block* const record = read_item(db, item);
    if (!record) continue;
    // Tested before the lot is read, so a line with such an item leaves no link on its lot either.
    if (keeps_no_links(record)) {
      basecore::buf_free(record);
      continue;
    }
    if (const dma lot = source_link(pass, source, in, line, 1)) {
      if (buf_block* const lot_record = record::rcredlf(db, lot, lot_file(db))) {
        write_if(db, lot_record, add_link_first(lot_record, seed_lot::order_links, address));
      }
    }
    write_if(db, record, add_link_first(record, seed_item::order_links, address));
  }
}

// Goes by the stored count of items, so an empty line in between does not stop it. It asks neither
// the line code nor the item's class: taking out a link that was never put in changes nothing, and
// the record is then given back unwritten.
void unlink_order_items(int db, buf_block* stored, dma address) {
  const int lines = field::fld_count_num(stored, seed_order::item);
  for (int line = 1; line <= lines; ++line) {
    if (const dma lot = field::fld_num(stored, seed_order::lot, line)) {
      if (buf_block* const record = record::rcredlf(db, lot, lot_file(db))) {
        write_if(db, record, remove_link(record, seed_lot::order_links, address));
      }
    }
    if (const dma item = field::fld_num(stored, seed_order::item, line)) {
      if (buf_block* const record = read_item(db, item)) {
        write_if(db, record, remove_link(record, seed_item::order_links, address));
      }
    }
  }
}

void apply_contract_quantities(const work_block& pass, int db, int mode, buf_block* order,
                               dma address) {
  // The list of contract orders runs parallel to the order's lines: entry k is the contract order
  // that line k drew on. One named by several lines is read, changed and written once for each.
  const int count = field::fld_count_num(order, seed_order::contract_orders);
  for (int k = 1; k <= count; ++k) {
    const dma source = field::fld_num(order, seed_order::contract_orders, k);
    if (!source) continue;
    buf_block* const contract = record::rcredlf(db, source, order_file(db));
    if (!contract) continue;
    // A contract order with an open quantity that is no number is left as it is (the draw has
    // told of it; the give-back tells here).
    if (has_letter(field::fld_text(contract, seed_order::status, 1),
                   seed_order::letter::contract_order) &&
        !open_quantities_are_numbers(contract)) {
      if (mode == give_back) tell_damaged_contract(contract);
      basecore::buf_free(contract);
      continue;
    }
    if (mode == give_back) give_back_line(pass, db, contract, order, k);
    // Posting draws no quantities here: the links follow the open quantities as they already stand
    // in the contract order.
    relink_contract(db, contract, source, mode);
    if (mode == give_back) {
      field::fld_put(contract, seed_order::status, 1,
                     text::set_remove(field::fld_text(contract, seed_order::status, 1), "1"));
      remove_link(contract, seed_order::contract_order::drawing_orders, address);
      // Entries of 0 are taken out along with the order's own.
      remove_link(contract, seed_order::contract_order::drawing_orders, 0);
    } else if (!has_link(contract, seed_order::contract_order::drawing_orders, address)) {
      // A list that is empty or starts with 0 takes the address in its first place, otherwise it
      // goes behind the last: with three entries, into the fourth. The `has_link` test above keeps
      // a second line on the same contract order from adding it twice.
      const int drawn = field::fld_count_num(contract, seed_order::contract_order::drawing_orders);
      if (drawn == 0 ||
          field::fld_num(contract, seed_order::contract_order::drawing_orders, 1) == 0) {
        field::fld_put_num(contract, seed_order::contract_order::drawing_orders, 1, address);
      } else {
        field::fld_put_num(contract, seed_order::contract_order::drawing_orders, drawn + 1,
                           address);
      }
    }
    record::rcwrtd(db, contract);
  }
}

void unpost_order(const work_block& pass, int db, buf_block* stored, buf_block* source,
                  dma address) {
  // Recorded before the null test, so a call without a stored order shows up too.
  record_call("unpost_order " + std::to_string(address));
  if (!stored) return;
  const std::string status = field::fld_text(stored, seed_order::status, 1);
  // Quotations and orders that post nothing skip the items and contract orders, but the sales
  // contracts below are still walked for them.
  if (!has_letter(status, seed_order::letter::quotation) &&
      !has_letter(status, seed_order::letter::posts_nothing)) {
    unlink_order_items(db, stored, address);
    apply_contract_quantities(pass, db, give_back, stored, address);
  }
  const uint16_t cc_prompt = prompt_of(pass, cc);
  const int contract_file = record::dadfil(db, sales_contract::file_name);
  for (int k = 1;; ++k) {
    // The list ends at its first 0.
    const dma contract = field::fld_num(stored, seed_order::contracts, k);
    if (!contract) break;
    if (cc_prompt && field::fld_num(source_of(source), cc_prompt, k) == contract) break;
    if (buf_block* const record = record::rcredlf(db, contract, contract_file)) {
      remove_link(record, sales_contract::order_links, address);
      record::rcwrtd(db, record);
    }
  }
}

}  // namespace seed_orders
