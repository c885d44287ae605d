/*
 * Reports no arrow under the mouse and paints nothing.
 */
#include "screen/prompt/drop_down.h"

namespace screen {

int touching_lbx_button(uint16_t, uint16_t) { return 0; }
void paint_lbx_button(int, uint16_t, uint16_t) {}

}  // namespace screen
