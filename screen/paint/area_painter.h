// Painting one display area: its patch (plain or a vertical gradient), frame bands, bevels, edge
// and separator lines, the end buttons of scroll bars, the drop-down button, the hot frame and an
// optional text. The texts of labels and values are drawn by the field engine, not here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"
#include "common/prompt_item.h"

struct PWS;

namespace screen {

// Fields of a `display_style`.
namespace style_field {
inline constexpr size_t patch = 0, frame = 1, plain = 2, text = 3;
inline constexpr size_t line_1 = 5, line_2 = 6, line_3 = 7, line_4 = 8, bar_line = 9;
inline constexpr size_t line_5 = 10, line_6 = 11;
inline constexpr size_t frame_a = 12, frame_b = 13, patch_a = 14, patch_b = 15;
}  // namespace style_field

// Display flags that the area painter reads beside those of the full paint.
namespace area_flag {
inline constexpr uint32_t label = 0x1;
inline constexpr uint32_t again_inside = 0x4;
inline constexpr uint32_t hot = 0x8;
inline constexpr uint32_t rows_only = 0x40;
inline constexpr uint32_t line_hot = 0x800;
inline constexpr uint32_t hot_any = 0x818;
inline constexpr uint32_t framed_text = 0x1000;
inline constexpr uint32_t inner_frame_fill = 0x2000;
inline constexpr uint32_t gradient_first = 0x40000;
inline constexpr uint32_t whole_area = 0x80000;
inline constexpr uint32_t gradient_second = 0x100000;
inline constexpr uint32_t gradient_any = 0x160000;
}  // namespace area_flag

// `DisplayPrompt`'s answer for an area that has the vanish bits but is a hot spot.
inline constexpr uint32_t vanish_kept = 0x40000;

// Paints the area into `draw_dc` and, when that is the window's context, into the back buffer
// too (with the overlay picture laid in and taken out again). A vanished area is not painted: the
// prompt goes to `VanishPrompt`, whose answer is returned. `prompt` outside 1 to 999 is 1; `row`
// is the row of a list area with flag 0x40.
OMBRIX_EXPORT uint32_t DisplayPrompt(uint32_t flags, const display_area* area,
                                     const display_style* style, const char* text,
                                     uint16_t prompt, uint16_t row);

// The painter of one copy, into `draw_dc`.
void paint_area(PWS& pws, uint32_t flags, const display_area& area, const display_style& style,
                const char* text, uint16_t prompt, uint16_t row);

// The installation's pictures that the painter asks for, and where, since the last time.
struct painted_picture {
  std::string name;
  int32_t x, y;

  bool operator==(const painted_picture&) const = default;
};
OMBRIX_EXPORT std::vector<painted_picture> take_painted_pictures(const PWS& pws);

}  // namespace screen
