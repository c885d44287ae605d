/*
 * Mouse display calls without effect; `unhot_bitmap` returns 0.
 */
#include "screen/prompt/mouse_frames.h"

namespace screen {

void prompt_mouse_turnon(uint32_t, uint16_t) {}
void mouse_highlight(int) {}
int unhot_bitmap() { return 0; }

}  // namespace screen
