/*
 * Works out how much of an item a customer may order and how much its stored orders already hold.
 * `allocation_check` goes from the name record to the customer record, finds the item in the
 * customer's list, then walks the customer's orders and adds up the matching lines. Each early
 * return hands back figures that still say `no_allocation`; `extra` is left at 0.
 */
#include "platform/_glninv/allocation.h"

#include <string_view>

#include "common/customer_record.h"
#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/_glnzb/customer_orders.h"
#include "platform/_glnzb/lot_figures.h"
#include "platform/_glnzb/units.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace glninv {
namespace {

constexpr int64_t one = 10'000;
constexpr std::string_view left_out_letters = "05A";  // voided, quotation, posting nothing
constexpr int customer_link_of_name = 1;

// A decimal quantity text in ten-thousandths; `if_empty` for an empty text, none for no number.
std::optional<int64_t> quantity_or(std::string_view text, int64_t if_empty) {
  text = text::text_trim(text);
  if (text.empty()) return if_empty;
  size_t at = text[0] == '-' ? 1 : 0;
  bool point = false, digit = false;
  for (; at < text.size(); ++at) {
    if (text[at] == '.' && !point) {
      point = true;
    } else if (text[at] >= '0' && text[at] <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses texts such as "-" or "." that pass the loop without a digit; "2.5" goes on to become
  // 25,000.
  if (!digit) return std::nullopt;
  return text::text_scale(text, 4);
}

}  // namespace

// One of the letters anywhere in the status is enough. Closed orders ('1') are not among them and
// so still count as used, unlike in `open_balance`.
bool left_out_of_allocations(std::string_view status) {
  return status.find_first_of(left_out_letters) != std::string_view::npos;
}

allocation_figures allocation_check(int db, dma item_link, buf_block*, dma customer_name) {
  allocation_figures figures;
  if (!item_link || !customer_name) return figures;
  const unique_buf name(record::rcred(db, customer_name));
  if (!name) return figures;
  const dma customer_link = field::fld_num(name.get(), customer_link_of_name, 1);
  const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
  if (!customer) return figures;
  const int count = field::fld_count_num(customer.get(), customer::special_prices);
  // The list position of the first match also picks the allocation's quantity and unit, which are
  // stored in parallel to the items.
  int at = 0;
  for (int k = 1; k <= count && !at; ++k) {
    if (field::fld_num(customer.get(), customer::special_prices, k) == item_link) at = k;
  }
  if (!at) return figures;
  const auto allocation = quantity_or(
      field::fld_text(customer.get(), seed_customer::allocation_quantity, at), no_allocation);
  // An empty quantity arrives as `no_allocation` (-1), so this one test covers empty, negative and
  // unreadable texts.
  if (!allocation || *allocation < 0) return figures;
  figures.allocation = *allocation;
  figures.unit = std::string(
      text::text_trim(field::fld_text(customer.get(), seed_customer::allocation_unit, at)));

  glnzb::for_each_customer_order(db, customer_name, [&](dma, buf_block* order) {
    if (left_out_of_allocations(field::fld_text(order, seed_order::status, 1))) return;
    for (int line = 1; line <= seed_order::max_lines; ++line) {
      const dma item = field::fld_num(order, seed_order::item, line);
      // A line with neither item nor description ends the order; one with a description alone is
      // passed over by the next test.
      if (!item && field::fld_text(order, seed_order::description, line).empty()) break;
      if (item != item_link) continue;
      const auto q = quantity_or(field::fld_text(order, seed_order::quantity, line), one);
      if (!q) continue;
      int64_t value = *q;
      const std::string unit = field::fld_text(order, seed_order::unit, line);
      // Units are compared by their first letter only, and an allocation without a unit takes each
      // quantity as it stands.
      if (!figures.unit.empty() && (unit.empty() || unit[0] != figures.unit[0])) {
        const glnzb::unit_figures lot =
            glnzb::figures_of_link(db, field::fld_num(order, seed_order::lot, line));
        // A quantity that cannot be converted is counted unchanged.
        value = glnzb::convert_qty_units(value, unit, figures.unit, lot).value_or(value);
      }
      figures.used += value;
    }
  });
  return figures;
}

}  // namespace glninv
