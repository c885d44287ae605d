/*
 * Adds links to record fields without repeating them, and carries quantities between text,
 * ten-thousandths and units. Both adding functions ask has_link first, so adding a link twice
 * changes nothing, and remove_link undoes either. Quantities enter through quantity_value, are
 * converted as integers by convert_quantity and leave through quantity_text.
 */
#include "seed_orders/link_lists.h"

#include "common/seed_order_records.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace seed_orders {
namespace {
constexpr int places = 4;
constexpr int64_t one = 10'000;
}  // namespace

std::string source_text(const work_block& block, buf_block* source, slot s, int line) {
  const uint16_t n = prompt_of(block, s);
  return n ? field::fld_text(source_of(source), n, line) : std::string();
}

dma source_link(const work_block& block, buf_block* source, slot s, int line, int offset) {
  const uint16_t n = prompt_of(block, s);
  // The base prompt is tested before the offset is added; otherwise a missing prompt would read
  // the field numbered by the offset alone.
  return n ? field::fld_num(source_of(source), n + offset, line) : 0;
}

bool has_letter(std::string_view status, char letter) {
  return text::set_has(status, std::string(1, letter));
}

bool has_link(buf_block* record, int field, dma link) {
  const int count = field::fld_count_num(record, field);
  for (int k = 1; k <= count; ++k) {
    if (field::fld_num(record, field, k) == link) return true;
  }
  return false;
}

bool add_link_first(buf_block* record, int field, dma link) {
  if (!link || has_link(record, field, link)) return false;
  // An empty field has no occurrence to insert before, so its first link is put instead.
  if (field::fld_count_num(record, field) == 0) return field::fld_put_num(record, field, 1, link);
  return field::fld_ins_num(record, field, 1, link);
}

bool add_link_last(buf_block* record, int field, dma link) {
  if (!link || has_link(record, field, link)) return false;
  return field::fld_put_num(record, field, field::fld_count_num(record, field) + 1, link);
}

bool remove_link(buf_block* record, int field, dma link) {
  bool removed = false;
  // Runs from the last occurrence down, so that a deletion does not shift those still to be
  // examined.
  for (int k = field::fld_count_num(record, field); k >= 1; --k) {
    if (field::fld_num(record, field, k) != link) continue;
    field::fld_del_num(record, field, k);
    removed = true;
  }
  return removed;
}

std::optional<int64_t> quantity_value(std::string_view text) {
  const std::string_view trimmed = text::text_trim(text);
  if (trimmed.empty()) return std::nullopt;
  size_t at = 0;
  if (trimmed[0] == '-' || trimmed[0] == '+') ++at;
  // After an optional sign come digits with at most one point: "1.5" gives 15,000, and "5." and
  // ".5" pass, while "-", "1,000" and "1 2" are refused.
  bool digit = false, point = false;
  for (size_t i = at; i < trimmed.size(); ++i) {
    if (trimmed[i] >= '0' && trimmed[i] <= '9') {
      digit = true;
    } else if (trimmed[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return text::text_scale(trimmed, places);
}

std::string quantity_text(int64_t value) {
  const bool negative = value < 0;
  // Negating as unsigned keeps the smallest int64_t from overflowing.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : value;
  std::string text = std::to_string(magnitude / one);
  // Adding 10,000 and cutting the first digit keeps leading zeros: 10,050 leaves 50, then "10050",
  // then "0050", and the text ends as "1.005".
  std::string fraction = std::to_string(magnitude % one + one).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return negative && magnitude ? "-" + text : text;
}

glnzb::unit_figures unit_figures_of(int db, dma lot) {
  if (!lot) return {};
  const unique_buf record(record::rcred(db, lot));
  if (!record) return {};
  return {quantity_value(field::fld_text(record.get(), seed_lot::unit_weight, 1)).value_or(0),
          text::text_to_long(field::fld_text(record.get(), seed_lot::seeds_per_pound, 1))};
}

int64_t convert_quantity(int db, int64_t quantity, std::string_view from, std::string_view to,
                         dma lot) {
  if (from.empty() || to.empty() || text::text_upper(from) == text::text_upper(to)) {
    return quantity;
  }
  // A failed conversion returns the quantity as it came, so callers cannot tell it from equal
  // units.
  return glnzb::convert_qty_units(quantity, from, to, unit_figures_of(db, lot)).value_or(quantity);
}

}  // namespace seed_orders
