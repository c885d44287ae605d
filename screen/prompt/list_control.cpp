// Ending the running list, or the screen, from a handler.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

// The state of the left mouse button, read and so reset. The headless host has no mouse: a
// stand-in until the mouse is built.
int left_button_state() { return 0; }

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
