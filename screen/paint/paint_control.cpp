// Holding back repaints, and repainting what has become invalid.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr int done = 1;

}  // namespace

int stop_painting() {
  if (PWS* const pws = find_pws()) {
    set_flag(*pws, painting_stopped);
    set_flag(*pws, painting_held);
  }
  return done;
}

int start_painting() {
  if (PWS* const pws = find_pws()) {
    clear_flag(*pws, painting_stopped);
    clear_flag(*pws, painting_held);
  }
  return done;
}

int blankscreen() {
  if (PWS* const pws = find_pws()) set_flag(*pws, blank_screen);
  return done;
}

void paint_invalid() {}

uint32_t force_paint_invalid() {
  PWS* const found = find_pws();
  if (!found) return 0;
  PWS& pws = *found;
  if (has_flag(pws, close_screen)) return 1;
  if (has_flag(pws, end_screen_now) || gbl().run_state == run_state_shutdown) {
    return pws.flag_word_2.bits();
  }
  if (clear_flag(pws, rebuild_items)) nullscreenarrays(pws.screen_record);
  prompt(prompt_flag::whole, 0);
  pws.paint_word = 0;
  return 0;
}

}  // namespace screen
