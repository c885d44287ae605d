// The one table of the seed edition's units of measure, by which every quantity and price of an
// order line converts between units:
//   "L" one pound, "nL" n pounds (50L), "C" a hundred pounds;
//   "M" a thousand seeds, "nM" n thousand seeds (80M), by the lot's seeds per pound;
//   "U" and "E" one unit of the lot or item (its unit weight);
//   "A" and "H" (acres, head) never convert.
// A code that is none of these converts nothing, after one message that names it.
//
// Fixed point: quantities and pounds in ten-thousandths (10,000 is 1), prices in ten-thousandths.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/export.h"

namespace glnzb {

// What a lot or an item tells of its units.
struct unit_figures {
  int64_t unit_pounds;      // pounds of one unit ("U", "E"), ten-thousandths; 0 unknown
  int64_t seeds_per_pound;  // whole seeds; 0 unknown
};

// Whether a text is a code of the table ("L", "50L", "C", "80M", "U", "E", "A", "H"); nothing told.
OMBRIX_EXPORT bool is_table_code(std::string_view code);

// Pounds (ten-thousandths) in one of the unit: nothing for a unit that never converts, one whose
// figure is unknown, and an unknown code (told once, flag 4).
OMBRIX_EXPORT std::optional<int64_t> unit_pounds(std::string_view code, const unit_figures& lot);

// A quantity in one unit as a quantity in another: nothing when either does not convert.
OMBRIX_EXPORT std::optional<int64_t> convert_qty_units(int64_t quantity, std::string_view from,
                                                       std::string_view to,
                                                       const unit_figures& lot);

// A price per one unit as the price per another: nothing when either does not convert.
OMBRIX_EXPORT std::optional<int64_t> convert_qty_value(int64_t price, std::string_view from,
                                                       std::string_view to,
                                                       const unit_figures& lot);

// A value by the weights of two units (ten-thousandths of a pound each): value x from / to.
// Nothing when `to` is 0 or the result does not fit.
OMBRIX_EXPORT std::optional<int64_t> convert_by_weight(int64_t value, int64_t from_pounds,
                                                       int64_t to_pounds);

// The pounds (ten-thousandths) that a unit's pack text names, a number before "LB" or "#":
// "50 LB BAG" is 500,000. Nothing when it names none.
OMBRIX_EXPORT std::optional<int64_t> pack_text_pounds(std::string_view pack_text);

// A price per one unit as the price per another, each unit with its text: a "U" or "E" unit is
// the table's code that its text is ("L", "80M"), else weighs what its text names ("50 LB BAG"),
// else the lot's unit weight. Nothing when either
// does not convert.
OMBRIX_EXPORT std::optional<int64_t> convert_price_units(int64_t price, std::string_view from,
                                                         std::string_view from_text,
                                                         std::string_view to,
                                                         std::string_view to_text,
                                                         const unit_figures& lot);

}  // namespace glnzb
