// What the windows that ask the user share in their painting: their colours and spacing, the
// lines of a question, and the font of the screens' system face, measured as it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"

namespace window::asked {

inline constexpr int32_t margin = 10;
inline constexpr int32_t line_height = 18;
inline constexpr COLORREF background = 0xC0C0C0;  // the screens' light grey
inline constexpr COLORREF box_colour = 0xFFFFFF, edge_colour = 0x808080, ink = 0x000000;

// The lines of a text of the system: 0xFE, CR LF, CR and LF each break a line.
std::vector<std::string> split_lines(std::string_view text);

void fill(dc_handle dc, const rectangle& area, COLORREF colour);

// The width in pixels of a text in the system font, as `TextOutA` draws it.
int32_t text_width(std::string_view text);

// A buffer of this size with a context on it, in the system font, transparent text; the context
// is none when the buffer cannot be had.
struct canvas {
  gdi_handle bitmap{};
  dc_handle dc{};
};
canvas make_canvas(extent size);
void free_canvas(canvas& made);

}  // namespace window::asked
