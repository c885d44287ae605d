/*
 * Both calls return at once and leave the work space untouched.
 */
#include "screen/prompt/hot_links.h"

namespace screen {

void hot_link_mouse(uint16_t, uint16_t, uint16_t) {}
void clear_link_text() {}

}  // namespace screen
