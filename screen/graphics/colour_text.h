// Colour texts of screen definitions and mark-up, and the shades derived from a colour.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/display_types.h"
#include "common/export.h"
#include "common/named_colours.h"

namespace screen {

inline constexpr COLORREF palette_index_colour = 0x01000000;  // + the palette index
inline constexpr COLORREF exact_rgb_colour = 0x02000000;      // + RGB

// The process's named colour `entry` (1 to 32).
COLORREF named_colour(colour_entry entry);

// A keyword recognised by its leading letters (upper case), "PAL(i" or "PAL(i,r,g,b", or
// "RGB(r,g,b"; a leading "_" is skipped. An unknown keyword gives Black.
OMBRIX_EXPORT COLORREF trans_color(std::string_view text);

// Each channel moved `percent` of the way towards white (positive) or black (negative); the high
// byte of the result is 0.
OMBRIX_EXPORT COLORREF rgb_adjust(COLORREF colour, int16_t percent);

// The first named colour equal to `colour`, else "rgb(R,G,B)" in a buffer of the calling thread
// that the next call on that thread overwrites.
OMBRIX_EXPORT const char* colour_name(COLORREF colour);

}  // namespace screen
