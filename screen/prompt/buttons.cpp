/*
 * The calls have no effect here: `button` returns 0, `get_button_xyz` null.
 */
#include "screen/prompt/buttons.h"

namespace screen {

uint16_t button(button_spec&) { return 0; }
void display_button(uint16_t, uint16_t) {}
button_record* get_button_xyz(uint16_t) { return nullptr; }
void kill_button(uint16_t) {}

}  // namespace screen
