// The seed edition's figures of an order line for its pallets: the line's weight, its units, the
// size of one unit and the item's pallet figure.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"
#include "platform/_glnzb/units.h"

namespace glnzb {

struct variety_line {
  int64_t pounds = 0;     // the line's weight, ten-thousandths of a pound; 0 unknown
  int64_t units = 0;      // whole units of the item (its "U")
  int64_t unit_size = 0;  // units one of them counts for on a pallet; 0 one
  int64_t pallet = 0;     // units of the item on one pallet; 0 none given
};

// The figures of a quantity (ten-thousandths, in `unit`) of the item (its record) with the
// figures of its lot or of the item. Units are the quantity in "U" (the quantity itself when it
// does not convert), whole ones; the pack text does not change them here.
OMBRIX_EXPORT variety_line post_variety_line(std::string_view unit, std::string_view pack,
                                             buf_block* item, const unit_figures& figures,
                                             int64_t quantity);

}  // namespace glnzb
