// The one-pixel sides of the mouse-over frames: which sides an area's style value asks for, and
// drawing a side into the window as an entry of the object table, so that taking the entry away
// puts back what the window showed there.
#pragma once

#include <array>
#include <cstdint>

#include "common/display_types.h"
#include "common/prompt_item.h"
#include "common/pws.h"

namespace screen {

enum frame_side : size_t { side_top, side_left, side_bottom, side_right, side_count };

// Test 1 of the frame bits: the sides drawn in the base colour.
inline constexpr std::array<uint32_t, side_count> base_side_bits = {0x20000, 0x80000, 0x40000,
                                                                    0x100000};

// The colour of one side by the first `tests` tests (1 to 5) of the frame bits, or false when no
// test selects it. `selected` is the area's chosen style value's low half, `other` the other's.
bool side_colour(frame_side side, uint32_t selected, uint32_t other, int tests,
                 const display_style& style, COLORREF base, COLORREF& colour);

// The rectangle of a side of an area: x, y, width and height.
std::array<int16_t, 4> side_rectangle(const display_area& area, frame_side side);

// Draws a side into `draw_dc` and records it in `entry` (an entry there is taken away first).
void draw_side(PWS& pws, const display_area& area, frame_side side, COLORREF colour,
               buf_block*& entry);

// Takes a recorded side away: the window gets the back buffer's pixels there again, and the entry
// is released. Nothing for a null entry.
void take_side(PWS& pws, buf_block*& entry);

// Draws a side without recording it.
void paint_side(PWS& pws, const display_area& area, frame_side side, COLORREF colour);

}  // namespace screen
