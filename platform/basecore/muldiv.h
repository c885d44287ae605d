// Products of amounts, divided: the arithmetic of quantities and costs.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace basecore {

// a x b / c on the exact 128-bit product, rounded as `int64_div` rounds: halves away from zero,
// negative values too. Division by 0 gives 0. False, with `result` left alone, when the quotient
// does not fit 64 bits.
OMBRIX_EXPORT bool int64_muldiv(int64_t a, int64_t b, int64_t c, int64_t& result);

// The same for a 128-bit dividend.
OMBRIX_EXPORT bool int128_div(__int128 value, int64_t c, int64_t& result);

}  // namespace basecore
