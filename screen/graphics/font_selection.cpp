#include "screen/graphics/font_selection.h"

namespace screen {

uint16_t want_font(dc_handle, COLORREF, uint8_t, uint32_t, uint16_t, int16_t) { return 0; }

void zap_current_pen() {}

void setup_bitmaps() {}

}  // namespace screen
