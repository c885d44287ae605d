// The seed edition's variety and lot library as the seed order module uses it: the pure-live-seed
// (PLS) figures of a lot, and the conversions of a line's quantities and prices between PLS
// pounds and units of the lot.
//
// Fixed point throughout: quantities and pounds in ten-thousandths (10,000 is 1), unit prices in
// ten-thousandths. A lot's PLS weight of one unit, w, is the unit's weight times germination and
// purity; an order line keeps it as its factor "PS", w x 10,000.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/buf_block.h"
#include "common/export.h"

namespace glnget {

// Pounds of pure live seed in one unit of the lot (ten-thousandths): its unit weight times its
// germination and purity (each percent x 100). Nothing when the lot cannot be read or a figure is
// no number; 0 when the lot has no unit weight.
OMBRIX_EXPORT std::optional<int64_t> lot_unit_weight(int db, dma lot);

// A PLS line's figures in units: each quantity (PLS pounds) divided by w, each price (per PLS
// pound) times w, where w is `pls_factor` / 10,000. Nothing is changed when w is 0; a figure that
// would overflow is left as it was and false is returned.
OMBRIX_EXPORT bool convert_weight_pair(int64_t pls_factor, int64_t& quantity, int64_t& quantity2,
                                       int64_t& price, int64_t& price2);

// PLS pounds of a quantity of units, and back; the one undoes the other but for rounding below
// the last place. Nothing when w is 0 or the result does not fit.
OMBRIX_EXPORT std::optional<int64_t> units_to_pounds(int64_t units, int64_t pls_factor);
OMBRIX_EXPORT std::optional<int64_t> pounds_to_units(int64_t pounds, int64_t pls_factor);

// Shows the variety information for the unit code and pack text in the calling task's
// `entry_arg`: the unit code at its start, the pack text from its fourth byte.
OMBRIX_EXPORT void show_variety();
// The texts `show_variety` was last given (unit code, pack text); for tests.
OMBRIX_EXPORT std::pair<std::string, std::string> last_variety_shown();

}  // namespace glnget
