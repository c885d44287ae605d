// The shared display palette: 256 colours, entries 0 to 15 the sixteen standard colours. This host
// draws in true colour, so the display never works through the palette (`palette_display` stays
// 0); the palette only gives palette-index colours their values.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

namespace obxini {

inline constexpr int palette_size = 256;
inline constexpr int standard_colours = 16;
inline constexpr uint8_t palette_display = 0;

// Sets one entry; an index outside the palette changes nothing. Answers 1 when set.
OMBRIX_EXPORT int palette_set_entry(int index, uint8_t red, uint8_t green, uint8_t blue);
// Makes the palette from a bitmap's colour table of `count` 4-byte entries (blue, green, red, 0)
// from entry 0 on. `other` is the answer given for the other bitmap whose colours the palette
// held; it is accepted and not needed here. Answers 1 when a palette was made, 0 for no colours.
OMBRIX_EXPORT int palette_from_bitmap(const uint8_t* colour_table, int count, int other);
// Puts the standard palette back: the sixteen colours, a 6 x 6 x 6 cube and a grey ramp.
OMBRIX_EXPORT void palette_reset();
// The entry as a COLORREF; 0 outside the palette.
OMBRIX_EXPORT COLORREF palette_entry(int index);

}  // namespace obxini
