#include "screen/mouse/mouse_hooks.h"

#include <mutex>
#include <utility>

#include "common/find_pws.h"
#include "common/pws.h"
#include "platform/keyentry/mouse_input.h"
#include "screen/mouse/hit_test.h"
#include "screen/mouse/scroll_bars.h"

namespace screen {
namespace {

std::mutex hooks_lock;
mouse_hooks& hooks() {
  static auto* const instance = new mouse_hooks;
  return *instance;
}

template <typename Member>
Member hook(Member mouse_hooks::*member) {
  const std::scoped_lock guard(hooks_lock);
  return hooks().*member;
}

}  // namespace

mouse_hooks set_mouse_hooks(mouse_hooks replacement) {
  const std::scoped_lock guard(hooks_lock);
  return std::exchange(hooks(), std::move(replacement));
}

uint32_t mouse_hit_test(uint16_t* zone) {
  const auto test = hook(&mouse_hooks::hit_test);
  return test ? test(zone) : is_hot_spot(zone);
}

void mouse_scrollbar(uint16_t prompt, uint16_t zone) {
  const auto action = hook(&mouse_hooks::scrollbar);
  if (action) {
    action(prompt, zone);
  } else {
    do_scrollbar(prompt, zone);
  }
}

bool mouse_left_down() {
  const auto down = hook(&mouse_hooks::left_button_down);
  return down ? down() : keyentry::left_button_down();
}

}  // namespace screen
