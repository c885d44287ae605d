// The colour scheme: the default one, the colour screen's support and the start-up entry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/display_types.h"
#include "common/export.h"
#include "common/record_layout.h"

namespace screen {

// The colour screen's data record: element names, their colour names and their swatches.
namespace colour_screen_field {
inline constexpr int element_name = 10;
inline constexpr int colour_text = 11;
inline constexpr int swatch = 13;
}  // namespace colour_screen_field

// Stores the 26 element names as occurrences 1 to 26 of text field `field`.
OMBRIX_EXPORT void load_screen_features(record_selector record, int field);

// Fills the styles of the global block with the default scheme, unless a colour is being applied
// or the calling task's styles are set already. The argument is not used.
OMBRIX_EXPORT void color_scheme(int16_t unused = 0);

// Shows the current colours on the colour screen: for each element it lists, its colour name and
// a swatch.
OMBRIX_EXPORT void load_current_colors();

// Applies element `element` (0: every one until an empty colour text) of `record`: text field 1
// names the element, text field 2 holds its colour. Without a record the colour screen's fields
// are read, and the screen is repainted.
OMBRIX_EXPORT void put_color(uint16_t element, buf_block* record = nullptr);

// Starts the default scheme and, for a name, loads that stored palette (`getcolor`, whose result
// it answers; 0 when it was not called). `mode` is kept in `palette_loading` meanwhile.
OMBRIX_EXPORT uint16_t set_system_colors(std::string_view palette_name, int16_t mode);

// The top and bottom colours, as 16-bit channels, of the display patch, the prompt patch, the
// background border, the scroll-bar buttons, the buttons and the veneer.
using gradient_pair = std::array<std::array<uint16_t, 3>, 2>;
OMBRIX_EXPORT const std::array<gradient_pair, 6>& gradient_vertices();

// Copies the calling task's four styles into the global block, for the next work spaces.
void publish_styles();

}  // namespace screen
