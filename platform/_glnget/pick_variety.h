// The seed edition's variety look-up: the text of an order line's item prompt, "ITEM" or
// "ITEM.LOT", resolved to the inventory record and the seed lot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"

namespace glnget {

inline constexpr uint64_t variety_refused = 0x8000;  // in `lookup_result`
inline constexpr uint32_t empty_allowed = 0x2000;    // an empty text is no refusal

struct variety_choice {
  dma item = 0;
  dma lot = 0;
};

// An item text as it is compared: upper case, blanks and punctuation dropped.
OMBRIX_EXPORT std::string strip_item_text(std::string_view text);

// Resolves the calling task's typed text. The item is found by its number (as typed, else
// stripped), the lot by its number among the item's lots; ".LOT" (a scanned lot code) finds the
// lot by its number alone, and its item. A text that names no item or no lot of
// it, and "*" (the variety list, which this installation does not offer), is refused: bit 0x8000 of
// `lookup_result`, the cursor held and a message naming the text. `description` gets the pack text
// of the lot (its variety text) or the item's; `customer` and `unit_code` choose nothing here.
OMBRIX_EXPORT variety_choice pick_variety(uint32_t flags, std::string_view unit_code, dma customer,
                                          std::string& description);

}  // namespace glnget
