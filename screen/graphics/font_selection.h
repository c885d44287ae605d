// Fonts by face, size and style from the process-wide font list, selected into the context the
// caller names, and the task's bookkeeping of its current font, pen and brush.
#pragma once

#include <cstdint>

#include "common/display_types.h"
#include "common/export.h"

namespace screen {

// `want_font` selectors beside the font numbers 0 to 251 of the screen.
namespace font_selector {
inline constexpr uint8_t saved = 252;         // the font kept by `save_font`
inline constexpr uint8_t current_face = 253;  // the current face at a new size or style
inline constexpr uint8_t current = 254;       // the current font unchanged
inline constexpr uint8_t process_default = 255;
}  // namespace font_selector

// `want_font` flags beside the style bits.
inline constexpr uint32_t natural_zoom = 0x20000;  // size as if `font_zoom` were 100

// Selects the font into `dc` (none: `draw_dc`) and sets the text colour. Answers the pixel height
// of the chosen font; 0 when there is no device context.
OMBRIX_EXPORT uint16_t want_font(dc_handle dc, COLORREF colour, uint8_t selector, uint32_t style,
                                 uint16_t size, int16_t metric_key);

// Keeps the current font, to be put back with `restore_font`.
OMBRIX_EXPORT void save_font();
OMBRIX_EXPORT uint16_t restore_font();

// The current font: its face (room for 41), slot, style, size argument and text colour.
OMBRIX_EXPORT void get_font_info(char* face, uint16_t* slot, uint32_t* style, uint16_t* size,
                                 COLORREF* colour);

// Forgets the selected pen, brush and font, so that the next requests select again.
OMBRIX_EXPORT void zap_current_pen();

// 0 keeps the current pen, brush and font; otherwise they are selected again, if still cached.
OMBRIX_EXPORT uint16_t save_current_pen(uint16_t restore);

// Publishes the task's screen font for the terminal output, and answers it.
OMBRIX_EXPORT gdi_handle set_outtrm_font();

// Only establishes the calling thread's work space.
OMBRIX_EXPORT void test_font_size();

}  // namespace screen
