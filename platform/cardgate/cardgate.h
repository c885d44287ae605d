// The payment-card terminal's library. Card settings pass through it and nowhere else: no
// message, trace or transcript ever holds them.
#pragma once

#include "common/export.h"

namespace cardgate {

// Starts the card library with the card settings of the calling task's point-of-sale block.
OMBRIX_EXPORT void card_init();

// Whether the last `card_init` of this task found a merchant to work for.
OMBRIX_EXPORT bool card_ready();

}  // namespace cardgate
