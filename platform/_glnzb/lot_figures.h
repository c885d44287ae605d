// What a seed lot tells of its units, as the unit table converts by it.
#pragma once

#include "common/buf_block.h"
#include "common/export.h"
#include "platform/_glnzb/units.h"

namespace glnzb {

// The lot's unit weight and seeds per pound; none known for no lot or a figure that is no number.
OMBRIX_EXPORT unit_figures figures_of(buf_block* lot);
// The same for a lot's link; 0 or a lot that cannot be read knows none. Only a lot knows its
// units: an item's record holds other fields at these numbers.
OMBRIX_EXPORT unit_figures figures_of_link(int db, dma link);

}  // namespace glnzb
