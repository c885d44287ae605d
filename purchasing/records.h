// Reading the stored purchase invoice's values by their scales.
#pragma once

#include <cstdint>

#include "common/purchasing_records.h"
#include "platform/field/field.h"

namespace purchasing {

inline constexpr int quantity_places = 4;

// A line's quantity received in ten-thousandths; an empty one counts as one (10,000).
int64_t quantity_received(record_selector invoice, int line);

}  // namespace purchasing
