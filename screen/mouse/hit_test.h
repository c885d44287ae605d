// The mouse hit test: what lies under the mouse of the task's window, and the cursor shape there.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// Targets of the hit test.
inline constexpr uint16_t first_button_target = 1000;
inline constexpr uint16_t first_free_area_target = 10000;

// Zones, written through `zone`.
namespace hit_zone {
inline constexpr uint16_t none = 0;  // nothing, or a button
inline constexpr uint16_t label_band = 1;
inline constexpr uint16_t value_band = 2;
inline constexpr uint16_t label_inside = 3;
inline constexpr uint16_t value_inside = 4;
inline constexpr uint16_t covered = 0x10;  // added when a covered prompt is reported
}  // namespace hit_zone

// The target under `mouse_x`/`mouse_y` in the low 16 bits and its line in the high 16 bits; the
// zone goes through `zone` (may be null) where the hit gives one.
OMBRIX_EXPORT uint32_t is_hot_spot(uint16_t* zone);

}  // namespace screen
