// The season limits of a label: the material and the applications that the crop's other
// recommendations already use of the same chemical.
#pragma once

#include <cstdint>

#include "advisory/line_values.h"

namespace advisory {

// The label's material limit per season (0: none), before its chemical factor, and its limit of
// applications per season (0: none).
int64_t season_material_of(buf_block* label);
int64_t season_applications_of(buf_block* label);

struct season_totals {
  int64_t count;         // lines of the chemical on the crop's other recommendations
  int64_t total;         // their rates, each brought to the season measure by its factor
  int64_t material;      // the smallest material limit, starting from the current line's
  int64_t applications;  // the smallest limit of applications, likewise
};

// Walks the recommendations of the crop on the screen, leaving out the one on the screen and those
// left out of season totals. A limit of 0 stays 0.
season_totals season_walk(int db, const work_block& block, dma identity, int64_t material,
                          int64_t applications);

}  // namespace advisory
