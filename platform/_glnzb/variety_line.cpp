/*
 * Works out an order line's weight and whole units from its quantity, and its pallet figures from
 * the item's record. A quantity already in the wanted unit skips the conversion, so it needs no
 * figure of the lot.
 */
#include "platform/_glnzb/variety_line.h"

#include <string>

#include "common/seed_order_records.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace glnzb {
namespace {

constexpr int64_t one = 10'000;
constexpr std::string_view pounds_code = "L", units_code = "U";

int64_t whole_number(buf_block* item, int field) {
  // No item, and a figure that is zero or negative, both give 0.
  if (!item) return 0;
  const int64_t value = text::text_to_long(text::text_trim(field::fld_text(item, field, 1)));
  return value > 0 ? value : 0;
}

}  // namespace

variety_line post_variety_line(std::string_view unit, std::string_view, buf_block* item,
                               const unit_figures& figures, int64_t quantity) {
  variety_line line;
  // A line without a unit counts in units.
  const std::string_view given = text::text_trim(unit);
  const std::string code = given.empty() ? std::string(units_code) : text::text_upper(given);
  line.pounds = code == pounds_code
                    ? quantity
                    : convert_qty_units(quantity, code, pounds_code, figures).value_or(0);
  const int64_t units =
      code == units_code
          ? quantity
          : convert_qty_units(quantity, code, units_code, figures).value_or(quantity);
  // The division drops the fraction: 500 lb of a 50 lb unit is 100,000 / 10,000 = 10 units, and
  // 2.5 units count as 2.
  line.units = units > 0 ? units / one : 0;
  line.unit_size = whole_number(item, seed_item::unit_size);
  line.pallet = whole_number(item, seed_item::pallet_units);
  return line;
}

}  // namespace glnzb
