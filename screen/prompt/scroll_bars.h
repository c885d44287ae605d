// The range and position of scroll bars, and the painting of their thumbs. A scroll bar is a
// prompt: its label area is the bar, its margins the arrow buttons, its value area the thumb. The
// range is kept in the label area's scroll state and the position in the value area's.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace screen {

// `set_thumb_position` arguments.
inline constexpr int64_t keep_stored = -1;
inline constexpr int64_t keep_range_no_paint = -2;

// Each does nothing, and the two reads answer 0, for prompt 0 or a prompt without an item.
OMBRIX_EXPORT void set_scrollbar_range(uint16_t prompt, uint32_t range);
OMBRIX_EXPORT uint32_t get_thumb_position(uint16_t prompt);
OMBRIX_EXPORT uint32_t get_thumb_range(uint16_t prompt);

// Stores the position (cut to the range; a reversed bar stores range - position) and the range
// (0 stores 1), places the thumb along its track and paints it. -1 keeps the stored position or
// range; a range of -2 keeps it and paints nothing.
OMBRIX_EXPORT void set_thumb_position(uint16_t prompt, int64_t position, int64_t range);

// Issues the exit code of a mouse zone (0 thumb, 1-8 page and arrow zones, 9 snap back) on a
// scroll-bar prompt and records it as the acting scroll bar.
OMBRIX_EXPORT void do_scrollbar(uint16_t prompt, uint16_t zone);

}  // namespace screen
