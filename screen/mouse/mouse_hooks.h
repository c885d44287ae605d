// What the mouse handling asks of other parts, through one place that tests can replace: the hit
// test, the scroll-bar action and the state of the left button.
#pragma once

#include <cstdint>
#include <functional>

#include "common/export.h"

namespace screen {

struct mouse_hooks {
  // The hit test: target in the low 16 bits, the signed line in the high 16 bits, the zone
  // through the pointer. Empty: `is_hot_spot`.
  std::function<uint32_t(uint16_t* zone)> hit_test;
  // The action of a scroll-bar zone. Empty: `do_scrollbar`.
  std::function<void(uint16_t prompt, uint16_t zone)> scrollbar;
  // Whether the left button is down now. Empty: the input library's state of the task's window.
  std::function<bool()> left_button_down;
};

// Replaces the hooks (empty members take the defaults); returns the ones before.
OMBRIX_EXPORT mouse_hooks set_mouse_hooks(mouse_hooks hooks);

uint32_t mouse_hit_test(uint16_t* zone);
void mouse_scrollbar(uint16_t prompt, uint16_t zone);
bool mouse_left_down();

}  // namespace screen
