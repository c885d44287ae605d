// The lines of a list that the mouse selects by dragging over them with the button held: drawn
// selected (text and patch colours swapped) across the columns of the list's group, and followed
// past the list's top or bottom edge, which scrolls the list a line at a time.
#pragma once

#include <cstdint>

struct PWS;

namespace screen {

// Draws the rows the list of `prompt` shows: the lines from `select_from` to `select_to` (in
// either order) selected, the others plain; the line `except` (the cursor's, 0 for none) and,
// with `keep_bar`, the bar's line are left to their own painting. Nothing for a prompt with one
// row.
void draw_selection(PWS& pws, uint16_t prompt, uint16_t except, bool keep_bar = true);

// The selection's end goes one line further down (or up), within the lines the list holds, and
// the list scrolls to show it. True when the end moved.
bool extend_selection(PWS& pws, uint16_t prompt, bool down);

}  // namespace screen
