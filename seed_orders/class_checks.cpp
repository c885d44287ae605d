// The item class checks of an order line: whether the buyer may buy the item ("ATH"), whether the
// quantity ordered stays within the customer's allocation ("ALC"), and how much of a seasonal
// volume class the customer has bought this season. Each only informs.
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/_glnget/season.h"
#include "platform/_glninv/allocation.h"
#include "platform/_glnzb/customer_orders.h"
#include "platform/_glnzb/lot_figures.h"
#include "platform/_glnzb/units.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/money.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/pricing.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t not_authorised_flags = 4;
constexpr uint32_t allocation_flags = 0x1000044;
constexpr uint32_t season_flags = 0;
constexpr size_t message_limit = 199;
constexpr int customer_of_name = 1;
constexpr int line_limit = seed_order::max_lines;
// The quantity 1 in ten-thousandths. The allocation check takes it for a line whose quantity is
// empty.
constexpr int64_t one = 10'000;

// The ledger transactions of posted sales documents, and the index by source, name and date.
constexpr int64_t posted_sale_kind = 4;
constexpr int transaction_by_kind_and_name = 3;
// The part of the index key before the date. Comparing just these ten bytes keeps the walk on one
// source kind and one customer, whatever the date.
constexpr size_t kind_and_name_bytes = 2 + 8;

struct volume_class {
  std::string_view code, unit;
};
// Each class is totalled in its own unit. The table is searched from the top and the first class
// the item holds is the only one reported.
constexpr volume_class volume_classes[] = {
    {"VOLCORN80M", "80M"}, {"VOLSOY140M", "140M"}, {"VOLSOY50L", "50L"}};

// A zero link gives an empty pointer without a read, so callers need a single test for both "no
// link" and "not read".
unique_buf read(int db, dma link) { return unique_buf(link ? record::rcred(db, link) : nullptr); }

std::string classes_of(buf_block* item) {
  return item ? field::fld_text(item, seed_item::item_class, 1) : std::string();
}

// Whether some code of a class set begins with the word.
bool has_code_starting(std::string_view set, std::string_view word) {
  const std::string upper = text::text_upper(set);
  // Only the set is put in upper case, so the word must be passed that way. In "ATHVOL,VOLSOY50L"
  // the hit at 3 follows a letter and is passed over; the search resumes at 4 and accepts the hit
  // at 7, after the comma. A hit at position 0 counts as following a space.
  for (size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
    const char before = at ? upper[at - 1] : ' ';
    if (!((before >= 'A' && before <= 'Z') || (before >= '0' && before <= '9'))) return true;
  }
  return false;
}

// A quantity text in ten-thousandths, `if_empty` when empty; 0 when it is no number.
int64_t quantity_or(std::string_view text, int64_t if_empty) {
  return sales::quantity_of(text::text_trim(text), if_empty).value_or(0);
}

// A quantity converted from a unit into another by a lot's figures (none known without a lot);
// unconverted when either unit does not convert.
int64_t converted(int db, int64_t q, std::string_view from, std::string_view to, dma link) {
  if (from.empty() || to.empty()) return q;
  return glnzb::convert_qty_units(q, from, to, glnzb::figures_of_link(db, link)).value_or(q);
}

// Whether a party may buy the item: its customer record lists it with 'Y' beside it.
bool party_authorised(int db, buf_block* name, dma item_link) {
  const unique_buf customer = read(db, field::fld_num(name, customer_of_name, 1));
  if (!customer) return false;
  // The item links and the authorisation letters are parallel lists: entry k of one belongs to
  // entry k of the other.
  const int count = field::fld_count_num(customer.get(), customer::special_prices);
  for (int k = 1; k <= count; ++k) {
    if (field::fld_num(customer.get(), customer::special_prices, k) == item_link &&
        field::fld_text(customer.get(), seed_customer::authorised, k).starts_with('Y')) {
      return true;
    }
  }
  return false;
}

// The first party in the table that has a link and a readable name record decides alone. If an end
// user is given and not authorised, the message names the end user, even if the customer itself
// may buy the item.
void check_authorised(const work_block& block, int db, int line, dma item_link) {
  const struct {
    dma link;
    std::string_view label;
  } parties[] = {{slot_link(block, eu, line), "End User"},
                 {slot_link(block, st), "Ship To"},
                 {slot_link(block, na), "Customer"}};
  // Remains the label when no party could be read, in which case the message is still shown.
  std::string_view label = "Customer";
  for (const auto& party : parties) {
    if (!party.link) continue;
    const unique_buf name = read(db, party.link);
    if (!name) continue;
    if (party_authorised(db, name.get(), item_link)) return;
    label = party.label;
    break;
  }
  error::msg_show(
      not_authorised_flags,
      text::join(label, " is NOT AUTHORIZED to purchase this product").substr(0, message_limit));
}

void check_allocation(const work_block& block, int db, buf_block* item, dma item_link,
                      dma lot_link) {
  const glninv::allocation_figures figures =
      glninv::allocation_check(db, item_link, item, slot_link(block, na));
  if (figures.allocation == glninv::no_allocation) return;
  const std::string& unit = figures.unit;
  // Units are compared by their first letter only, so "BAG" and "BU" count as the same. An empty
  // line unit does differ, but converted() then returns the quantity unchanged. If the allocation
  // has no unit, nothing is converted.
  const auto differs = [&](std::string_view other) {
    return !unit.empty() && (other.empty() || other[0] != unit[0]);
  };
  // Begins with what is already counted, adds the lines on the screen and takes off the stored
  // copy of the same order. With 60 used, of which 20 come from the stored order, and 30 now on
  // the screen, the result is 60 + 30 - 20 = 70, before `extra` is added.
  int64_t used = figures.used;
  const uint16_t items = prompt_of(block, in);
  // When the screen has no item prompt there are no lines to go through.
  const int last = items ? std::min(field::fld_count_num(0, items), line_limit) : 0;
  for (int k = 1; k <= last; ++k) {
    if (slot_link(block, in, k) != item_link) continue;
    int64_t q = quantity_or(slot_text(block, qo, k), one);
    const std::string line_unit = slot_text(block, um, k);
    if (differs(line_unit)) q = converted(db, q, line_unit, unit, lot_link);
    used += q;
  }
  // The stored copy of the order on the screen is taken out where "used" counted it: a quotation
  // being changed was never in it.
  if (block.order_address && block.loaded_order &&
      !glninv::left_out_of_allocations(
          field::fld_text(block.loaded_order, seed_order::status, 1))) {
    buf_block* const stored = block.loaded_order;
    for (int k = 1; k <= line_limit; ++k) {
      const dma each = field::fld_num(stored, seed_order::item, k);
      // The first line with neither item nor description ends the order. A line with only a
      // description does not, as items may follow it.
      if (!each && field::fld_text(stored, seed_order::description, k).empty()) break;
      if (each != item_link) continue;
      int64_t q = quantity_or(field::fld_text(stored, seed_order::quantity, k), one);
      const std::string line_unit = field::fld_text(stored, seed_order::unit, k);
      if (differs(line_unit)) q = converted(db, q, line_unit, unit, lot_link);
      used -= q;
    }
  }
  used += figures.extra;
  // Using up the allocation exactly gives no message.
  if (used > figures.allocation) {
    error::msg_show(allocation_flags, "Quantity ordered will exceed allocation");
  }
}

// Whether an item (read once per check) holds the volume class.
class class_cache {
 public:
  // Keeps only a view of the code, so the text behind it must outlive the cache; the codes passed
  // here are in a constant table.
  class_cache(int db, std::string_view code) : db_(db), code_(code) {}
  bool holds(dma item) {
    if (!item) return false;
    const auto found = known_.find(item);
    if (found != known_.end()) return found->second;
    const unique_buf record = read(db_, item);
    const bool holds = record && class_has(classes_of(record.get()), code_);
    // A negative answer is remembered too, also for an item that could not be read, so no item is
    // read twice.
    known_.emplace(item, holds);
    return holds;
  }

 private:
  int db_;
  std::string_view code_;
  std::map<dma, bool> known_;
};

// Adds up the customer's posted sales from the season's start onwards. A probe record with the
// kind, the customer and the start date yields the key to begin at, and the index is then followed
// while its first ten bytes stay the same. A dataset without the transaction file or its index
// contributes 0.
int64_t posted_quantities(int db, dma customer, uint16_t season_start, class_cache& cache,
                          std::string_view unit) {
  const file_table& transactions = gbl().file_tables[db].of(file_kind::transaction);
  const index_handle index = transactions.index(transaction_by_kind_and_name);
  if (!transactions.file_number || !index) return 0;
  const unique_buf probe(record::rcalc(db, transactions.file_number));
  if (!probe) return 0;
  field::fld_put_num(probe.get(), journal::transaction_field::source_kind,
                     journal::transaction_field::header_width, posted_sale_kind);
  field::fld_put_num(probe.get(), journal::transaction_field::name_link, 1, customer);
  field::fld_put_num(probe.get(), journal::transaction_field::date,
                     journal::transaction_field::header_width, season_start);
  const auto keys = record::keys_of(probe.get(), index);
  if (!keys || keys->empty()) return 0;
  // A separate copy is kept because ixstep moves `key` to the entry it reaches, and the loop
  // compares that with the start.
  const index_key start = keys->front();
  index_key key = start;
  const index_descriptor& descriptor = descriptor_of(index);
  int64_t total = 0;
  for (dma found = record::ixstep(db, index, key, 0);
       found && std::memcmp(key.data(), start.data(), kind_and_name_bytes) == 0;
       found = record::ixstep(db, index, key, 1)) {
    // The record's address is taken from the key itself. A transaction or document that cannot be
    // read is skipped and the walk goes on.
    const unique_buf transaction(record::rcred(db, descriptor.address_in(key.data())));
    if (!transaction) continue;
    const unique_buf document =
        read(db, field::fld_num(transaction.get(), journal::transaction_field::document_link, 1));
    if (!document) continue;
    const int lines = field::fld_count_num(document.get(), seed_invoice_line::item);
    for (int k = 1; k <= lines; ++k) {
      const dma item = field::fld_num(document.get(), seed_invoice_line::item, k);
      if (!cache.holds(item)) continue;
      const int64_t q =
          quantity_or(field::fld_text(document.get(), seed_invoice_line::quantity, k), 0);
      if (q == 0) continue;
      const dma lot = field::fld_num(document.get(), seed_invoice_line::lot, k);
      total +=
          converted(db, q, field::fld_text(document.get(), seed_invoice_line::unit, k), unit, lot);
    }
  }
  return total;
}

// Totals the class over three sources that must not overlap: the order on the screen, the
// customer's other stored orders and the posted sales. With 10, 25 and 15 units the message
// reports 50.
void season_volume(const work_block& block, int db, const volume_class& volume) {
  uint16_t season_start = 0;
  // Called for the season start it writes through the pointer, which the stored orders and the
  // posted sales are both measured against.
  glnget::season_totals(order_day(block), &season_start, 0);
  class_cache cache(db, volume.code);
  int64_t total = 0;

  const uint16_t items = prompt_of(block, in);
  const int last = items ? std::min(field::fld_count_num(0, items), line_limit) : 0;
  for (int k = 1; k <= last; ++k) {
    const dma item = slot_link(block, in, k);
    if (!cache.holds(item)) continue;
    // An empty quantity counts as nothing here, unlike in the allocation check, where it counts as
    // one.
    const int64_t q = quantity_or(slot_text(block, qo, k), 0);
    if (q == 0) continue;
    // The lot link is held one place after the item's link on the same line; its figures serve to
    // convert that line.
    const dma lot = slot_link(block, in, k, 1);
    total += converted(db, q, slot_text(block, um, k), volume.unit, lot);
  }

  const dma customer = slot_link(block, na);
  glnzb::for_each_customer_order(db, customer, [&](dma at, buf_block* order) {
    // The order on the screen was counted above from its current lines, so its stored copy is left
    // out. For a new order the address is 0.
    if (at == block.order_address) return;
    if (text::set_has(field::fld_text(order, seed_order::status, 1),
                      std::string(1, seed_order::letter::voided))) {
      return;
    }
    if (field::fld_num(order, seed_order::order_date, seed_order::header_width) < season_start) {
      return;
    }
    for (int k = 1; k <= line_limit; ++k) {
      const dma item = field::fld_num(order, seed_order::item, k);
      if (!item && field::fld_text(order, seed_order::description, k).empty()) break;
      if (!cache.holds(item)) continue;
      const int64_t q = quantity_or(field::fld_text(order, seed_order::quantity, k), 0);
      if (q == 0) continue;
      const dma lot = field::fld_num(order, seed_order::lot, k);
      total += converted(db, q, field::fld_text(order, seed_order::unit, k), volume.unit, lot);
    }
  });
  // The same cache serves all three sources, so an item found in several of them is read once.
  total += posted_quantities(db, customer, season_start, cache, volume.unit);

  error::msg_show(season_flags,
                  text::join("Including this order, customer has purchased\r",
                             quantity_text_of(total), " units of this product class this season")
                      .substr(0, message_limit));
}

}  // namespace

// An item may hold several of these classes, and each check that applies runs in turn. Nothing is
// returned, so the checks cannot stop the line from being entered.
void class_checks(PWS& task, int db, buf_block* item, dma item_link, dma lot_link) {
  work_block* const found = block_of(task);
  if (!found || !item) return;
  const work_block& block = *found;
  const int line = task.cur_line;
  const std::string classes = classes_of(item);
  if (class_has(classes, "ATH")) check_authorised(block, db, line, item_link);
  if (class_has(classes, "ALC")) check_allocation(block, db, item, item_link, lot_link);
  // A volume class that is not in the table passes this test but matches nothing in the loop, and
  // no message appears.
  if (has_code_starting(classes, "VOL")) {
    for (const volume_class& volume : volume_classes) {
      if (class_has(classes, volume.code)) {
        season_volume(block, db, volume);
        break;
      }
    }
  }
}

}  // namespace seed_orders
