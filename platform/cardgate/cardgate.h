// The payment-card terminal's library. Card settings pass through it and nowhere else: no
// message, trace or transcript ever holds them.
#pragma once

#include <string_view>

#include "common/export.h"

namespace cardgate {

// The card settings of the calling task, as the library that keeps them (the printers' point-of-
// sale block) gives them; empty texts where the task has none.
struct card_settings {
  std::string_view merchant_id;
  std::string_view user_id;
};
using settings_source = card_settings (*)();

// The library that keeps the card settings registers where `card_init` reads them, so that this
// library calls nothing above it. Without a source no task has settings.
OMBRIX_EXPORT void set_settings_source(settings_source source);

// Starts the card library with the card settings of the calling task's point-of-sale block.
OMBRIX_EXPORT void card_init();

// Whether the last `card_init` of this task found a merchant to work for.
OMBRIX_EXPORT bool card_ready();

}  // namespace cardgate
