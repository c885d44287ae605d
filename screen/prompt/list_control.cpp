// Ending the running list, or the screen, from a handler.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

// The key state of a button held down, as the input library answers it.
constexpr int held_down_state = 0x8000;

// The state of the left mouse button as the mouse handling sees it.
int left_button_state() { return mouse_left_down() ? held_down_state : 0; }

}  // namespace

int stop_funcs() {
  if (PWS* const pws = find_pws()) pws->stop_list = 1;
  return 1;
}

int popscreen() {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  set_flag(*pws, close_screen);
  pws->popup_mode = 0;
  return left_button_state();
}

}  // namespace screen
