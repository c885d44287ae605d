// Papering prompts with the process's two wallpapers, tiled from the window's origin so that
// neighbouring prompts continue one pattern.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/export.h"

namespace screen {

namespace wallpaper_flag {
inline constexpr uint16_t value = 0x1;      // the value wallpaper into the value area
inline constexpr uint16_t load_only = 0x2;  // load both, paint nothing
inline constexpr uint16_t reload = 0x4;     // read the file again
inline constexpr uint16_t whole = 0x8;      // the value wallpaper over both whole areas
}  // namespace wallpaper_flag

inline constexpr size_t label_wallpaper = 0, value_wallpaper = 1;

// Flags 0: the label wallpaper into the label area inside its insets, or without one the value
// wallpaper into the value area; `value`: the other way round.
OMBRIX_EXPORT void display_wallpaper(uint16_t prompt, uint16_t flags);

}  // namespace screen
