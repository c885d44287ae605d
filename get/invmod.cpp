// `invmod`: a receipt or an issue posted to an item and to its serial, lot and location records,
// all of them or none.
#include <algorithm>
#include <array>
#include <mutex>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/frame.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "get/invmod.h"
#include "get/posting.h"
#include "get/routine_marks.h"
#include "get/task_block.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "record/records.h"

namespace get {
namespace {

// Posts a stock movement to an item and to the serial, lot, location and component records it
// touches. invmod works in stages: lock_all takes the records, costs and stock rows are worked out
// on one shared `posting`, the new quantities are checked against 32 bits, and the rcwrtd calls
// come last, the item's after the others. A preview leaves before the writing stages. invadd and
// compose run one step on an item record that the caller holds: they lock the components, do the
// step and write the components, leaving the item's own write to the caller.
constexpr uint16_t invmod_id = 676;
constexpr int64_t unit = quantity_unit;
constexpr size_t netting_rows = 20;
constexpr uint32_t refusal_flags = 0x44;
constexpr uint32_t edition_flags = 4;
constexpr char edition_message[] =
    "Attempt to adjust a seed variety record with invmod(). Please report this to Corvanta "
    "Research now.";

bool seed_edition() {
  static std::once_flag asked;
  static bool active = false;
  // The question is asked once per process and the answer kept in `active`; call_once makes other
  // threads wait until the first has it. A task, if there is one, carries mods_running during the
  // call.
  std::call_once(asked, [] {
    PWS* const task = find_pws();
    if (task) {
      const flag_scope asking(*task, mods_running);
      active = acctutil::addon_edition();
    } else {
      active = acctutil::addon_edition();
    }
  });
  return active;
}

int64_t value_of(const int64_t* pointer) { return pointer ? *pointer : 0; }

// The records of a posting, locked in the order that every posting takes them: the items in
// ascending address, then the auxiliary records in ascending address.
struct locked_records {
  unique_buf item;
  std::array<unique_buf, 3> aux;  // serial, lot, location
  bool refused = false;
};

// Reads a record locked; a refused lock fails the posting, a record that is gone is passed over.
// A preview writes nothing and reads without the lock, so that working out a cost never waits for
// another clerk who holds the record.
unique_buf read_locked(int db, dma address, int file, bool& refused, bool preview) {
  if (preview) return unique_buf(record::rcredf(db, address, file));
  unique_buf record(record::rcredlf(db, address, file));
  // A null from the locking read can mean two things, so the record is read again without a lock.
  // If that finds it, the lock was refused; if not, the record is gone and the caller gets null
  // with `refused` unchanged.
  if (!record && unique_buf(record::rcredf(db, address, file))) refused = true;
  return record;
}

std::vector<dma> components_of(buf_block* item) {
  std::vector<dma> parts;
  const int count = field::fld_count_num(item, posting_field::components);
  // Occurrences count from 1 and zero links are dropped. Duplicates stay in the list, so both
  // callers remove them before locking.
  for (int k = 1; k <= count; ++k)
    if (const auto part = static_cast<dma>(field::fld_num(item, posting_field::components, k)))
      parts.push_back(part);
  return parts;
}

bool lock_all(posting& post, uint32_t flags, dma item, const std::array<int64_t, 3>& aux,
              locked_records& held) {
  const int items = item_file(post.db);
  // This first read takes no lock. The components must be known before the lock order can be, and
  // locking the item at once could put it ahead of a component with a lower address; two postings
  // locking in opposite orders could then block each other.
  const unique_buf first(record::rcredf(post.db, item, items));
  if (!first) return false;
  std::vector<dma> addresses{item};
  const bool composed = ((flags | item_flags_of(first.get())) & posting_flags::composed) != 0;
  if (composed) {
    // The list starts with the item, so an item that names itself as a component, or names one
    // twice, is still locked once.
    for (const dma part : components_of(first.get()))
      if (std::ranges::find(addresses, part) == addresses.end()) addresses.push_back(part);
  }
  std::ranges::sort(addresses);
  for (const dma address : addresses) {
    unique_buf record = read_locked(post.db, address, items, held.refused, post.preview);
    if (held.refused) return false;
    if (address == item) {
      held.item = std::move(record);
    } else if (record) {
      post.components.push_back({address, std::move(record)});
    }
  }
  if (!held.item) return false;
  std::array<size_t, 3> order{0, 1, 2};
  // Indexes are sorted, not addresses, so that each record still lands in the slot of its kind.
  // With serial 900, no lot and location 300 the order is 1, 2, 0: the zero lot is skipped, then
  // the location is locked, then the serial.
  std::ranges::sort(order, [&](size_t a, size_t b) { return aux[a] < aux[b]; });
  for (const size_t i : order) {
    if (!aux[i]) continue;
    // If serial and lot are both 500, the lot's slot stays null and the quantity is later posted
    // to record 500 once, through the serial's slot.
    if (i > 0 && std::ranges::find(aux.begin(), aux.begin() + i, aux[i]) != aux.begin() + i)
      continue;  // the same record twice: read once
    held.aux[i] = read_locked(post.db, static_cast<dma>(aux[i]), aux_file(post.db), held.refused,
                                post.preview);
    if (held.refused) return false;
  }
  return true;
}

std::string quantity_text(int64_t value) { return text::text_unscale(value, quantity_places); }

}  // namespace

int64_t invmod(uint32_t flags, int64_t* item, int64_t* serial, int64_t* lot, int64_t* location,
               int64_t* quantity, int64_t* add_a, int64_t* add_b, int64_t* cost,
               int64_t* extra_cost, int64_t* factor, int32_t source_low, int32_t source_high) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const basecore::trace_scope trace(invmod_id);
  const mark_scope mark('K');
  PWS& pws = *task;
  ini_G_get();
  task_block* const found = block_of(pws);
  if (!found) return 0;
  task_block& block = *found;
  const int db = dbselect::current_database();

  if (seed_edition()) {
    error::msg_show(edition_flags, edition_message);
    if (cost) *cost = 0;
    return 0;
  }
  int64_t working = value_of(cost);
  const bool keep_given = has_flag(pws, keep_given_cost);
  const int64_t given_cost = working;
  int64_t result = 0;
  // Exits from here on go through this, so that the caller's cost is filled in on refusals too.
  // Under keep_given_cost a nonzero given cost comes back unchanged, whatever cost the posting
  // worked with. `result` stays 0 until the item is written.
  const auto finish = [&] {
    if (cost) *cost = keep_given && given_cost != 0 ? given_cost : working;
    return result;
  };
  if (!item || *item == 0) return finish();
  int64_t no_location = 0;
  // `place` refers to the caller's own variable when there is one, so a default location chosen
  // here is also handed back to the caller.
  int64_t& place = location ? *location : no_location;
  if (place == 0) place = static_cast<int64_t>(gbl().default_location.load());

  posting post{pws, block, db, has_flag(pws, stock_preview)};
  locked_records held;
  if (!lock_all(post, flags, static_cast<dma>(*item), {value_of(serial), value_of(lot), place},
                held))
    return finish();
  buf_block* const record = held.item.get();
  std::vector<posting_row> rows = read_rows(record);
  // Both halves pass through uint32_t so that a negative low half is not sign-extended over the
  // high one: low -1 with high 1 gives 0x1FFFFFFFF.
  const movement_links links{serial, lot, &place,
                             static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(source_high)) << 32) |
                                                  static_cast<uint32_t>(source_low))};

  const auto price_flags = static_cast<uint32_t>(field::fld_num(record, item_field::stock_mode, 4));
  // In this mode the cost is a percentage of `factor`, and the given cost is dropped: 25 percent
  // of 80000 gives 20000.
  if (price_flags & percent_cost_mode) {
    block.percent_cost = 1;
    working = post.muldiv((price_flags >> percent_shift) & percent_mask, value_of(factor), 100);
  } else {
    block.percent_cost = 0;
  }
  // The item's own flags join the caller's, except purchase_units: conversion happens on the
  // caller's request alone, since quantities already in stock units must not be multiplied.
  flags |= item_flags_of(record) & ~posting_flags::purchase_units;
  int64_t conversion = 0;
  if (flags & posting_flags::purchase_units) {
    conversion = field::fld_num(record, posting_field::conversion, 4);
    if (conversion <= 0) conversion = 0;  // no conversion
  }
  // The item's cost stands in when no positive cost was given. A preview and keep_given_cost use
  // it as well, even if the caller did give one.
  if (!block.percent_cost && (post.preview || keep_given || working <= 0))
    working = item_cost(record);

  int64_t moved = value_of(quantity);
  // A zero quantity moves no stock but looks up the cost. The function then carries on, so the
  // counters below can be posted without a movement; a null quantity does the same and leaves the
  // cost alone.
  if (quantity && *quantity == 0) {
    if (!block.percent_cost) working = item_cost(record);
  } else if (quantity) {
    int64_t extra = value_of(extra_cost);
    // The quantity grows by the conversion and the unit costs shrink by it, which keeps the total
    // value. With a conversion of 12 (120000), 2 units at 6 become 24 at 0.5. The caller's
    // quantity is overwritten with the converted one.
    if (conversion) {
      *quantity = post.muldiv(*quantity, conversion, unit);
      working = post.muldiv(working, unit, conversion);
      extra = post.muldiv(extra, unit, conversion);
    }
    int64_t movement = *quantity;
    // The sign turns here: with a positive factor, a positive quantity becomes an issue of
    // quantity times factor. `moved` below still takes the unturned quantity.
    if (price_flags & lot_quantity_mode) movement = -post.muldiv(*quantity, value_of(factor), unit);
    if (movement > 0) {
      receive_stock(post, flags, movement, working, extra, record, rows, links);
    } else {
      // The extra cost belongs to this issue, not to the item. If the item has no cost afterwards,
      // it is given the cost from before the extra was added.
      const int64_t remembered = working;
      working += extra;
      issue_stock(post, flags, movement, working, record, rows, links);
      if (item_cost(record) == 0) set_item_cost(record, remembered);
      if (conversion) working = post.muldiv(conversion, working, unit);
    }
    moved = *quantity;
  }
  if (post.preview) return finish();

  if (rows.size() < netting_rows) net_rows(rows);
  if (!write_rows(record, rows)) post.failed = true;

  // The serial, lot and location, in this order: each quantity must fit its 32 bits.
  const bool zero_lot_dormant = get_settings().zero_lot_dormant;
  // These changes are made to the records in memory. The range checks here and in the counter loop
  // return before the first rcwrtd below, so a refusal leaves the records as they were on file.
  // The largest quantity that fits is 214748.3647.
  for (unique_buf& aux : held.aux) {
    if (!aux) continue;
    const uint16_t kind = aux_kind_of(aux.get());
    const int64_t delta = (kind & aux_kind::by_factor) ? -post.muldiv(moved, value_of(factor), unit)
                                                       : moved;
    const int64_t now = field::fld_num(aux.get(), aux_field::quantity, 4) + delta;
    if (now < INT32_MIN || now > INT32_MAX) {
      error::msg_show(refusal_flags, "Quantity of " + quantity_text(now) + " is out of range");
      return finish();
    }
    field::fld_put_num(aux.get(), aux_field::quantity, 4, now);
    // A serial goes dormant at zero or below, a lot only if the setting says so. Stock coming back
    // clears the mark, as the other arm removes the bit.
    const bool dormant = now <= 0 && ((kind & aux_kind::serial) ||
                                      ((kind & aux_kind::lot) && zero_lot_dormant));
    field::fld_put_num(aux.get(), aux_field::kind, 2,
                       dormant ? (kind | aux_kind::dormant) : (kind & ~aux_kind::dormant));
  }
  for (int64_t* counter : {add_a, add_b}) {
    if (!counter) continue;
    if (conversion) *counter = post.muldiv(*counter, conversion, unit);
    const int field_number = counter == add_a ? posting_field::counter_a : posting_field::counter_b;
    const int64_t now = field::fld_num(record, field_number, 4) + *counter;
    if (now < INT32_MIN || now > INT32_MAX) {
      error::msg_show(refusal_flags, "Quantity of " + quantity_text(now) + " is out of range");
      return finish();
    }
    field::fld_put_num(record, field_number, 4, now);
  }
  // A failure noted earlier, such as rows that write_rows could not store, is reported here, at
  // the last point before writing.
  if (post.failed) {
    error::msg_show(refusal_flags, "The posting of item " + number_of(record) +
                                       " is out of range and was not made");
    return finish();
  }

  // Every record is locked and changed: now they are written, the item last.
  for (component_record& part : post.components) {
    // release() hands the buffer to rcwrtd, so the record must not be used after this.
    if (!record::rcwrtd(db, part.record.release())) return finish();
  }
  for (unique_buf& aux : held.aux) {
    if (aux && !record::rcwrtd(db, aux.release())) return finish();
  }
  // Reached only when the other writes succeeded, so a nonzero result stands for the whole
  // posting.
  result = static_cast<int64_t>(record::rcwrtd(db, held.item.release()));
  return finish();
}

}  // namespace get

namespace get {
namespace {

// The components of an item, locked in ascending address.
bool lock_components(posting& post, buf_block* item) {
  std::vector<dma> parts = components_of(item);
  std::ranges::sort(parts);
  // unique removes neighbours only, so the sort must come first; it also gives the same lock order
  // as lock_all.
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  bool refused = false;
  for (const dma part : parts) {
    unique_buf record = read_locked(post.db, part, item_file(post.db), refused, false);
    if (refused) return false;
    if (record) post.components.push_back({part, std::move(record)});
  }
  return true;
}

bool write_components(posting& post) {
  // After a failure or in a preview the changed components are dropped with the posting,
  // unwritten.
  if (post.failed || post.preview) return false;
  for (component_record& part : post.components)
    if (!record::rcwrtd(post.db, part.record.release())) return false;
  return true;
}

}  // namespace

void invadd(int db, uint32_t flags, int64_t quantity, int64_t* cost, int64_t* extra_cost,
            buf_block* item_record, int64_t* item, int64_t* serial, int64_t* lot,
            int64_t* location, int32_t source_low, int32_t source_high) {
  PWS* const task = find_pws();
  if (!task || !cost || !item_record) return;
  ini_G_get();
  task_block* const block = block_of(*task);
  if (!block) return;
  (void)item;
  posting post{*task, *block, db, has_flag(*task, stock_preview)};
  // Components are locked on the caller's composed flag; the item's own flags are not consulted
  // here, unlike in lock_all.
  if ((flags & posting_flags::composed) && !lock_components(post, item_record)) return;
  std::vector<posting_row> rows = read_rows(item_record);
  const movement_links links{serial, lot, location,
                             static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(source_high)) << 32) |
                                                  static_cast<uint32_t>(source_low))};
  receive_stock(post, flags, quantity, *cost, value_of(extra_cost), item_record, rows, links);
  // The rows go back into the caller's record in memory. Until the caller writes that record, the
  // receipt is not on file.
  if (!post.preview) write_rows(item_record, rows);
  write_components(post);
}

uint16_t compose(int db, int64_t* quantity, int64_t* cost, buf_block* item_record, int64_t* item,
                 int64_t* serial, int64_t* lot, int64_t* location, int component) {
  PWS* const task = find_pws();
  if (!task || !quantity || !cost || !item_record) return 0;
  ini_G_get();
  task_block* const block = block_of(*task);
  if (!block) return 0;
  (void)item;
  posting post{*task, *block, db, has_flag(*task, stock_preview)};
  // One refused lock ends the call with 0 before quantity, cost or any component is changed.
  if (!lock_components(post, item_record)) return 0;
  const movement_links links{serial, lot, location, 0};
  const uint16_t result = compose_components(post, *quantity, *cost, item_record, links, component);
  write_components(post);
  return result;
}

}  // namespace get
