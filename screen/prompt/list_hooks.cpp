#include "screen/prompt/list_hooks.h"

#include "common/find_pws.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"

namespace screen {

int16_t scr_exec(uint16_t event) {
  PWS* const pws = find_pws();
  if (!pws || list_of(pws->scr_functions).empty()) return 1;
  const uint16_t exit_code = pws->exit_code;
  pws->exit_code = event;
  int16_t out = 0;
  const int16_t result = run_screen_entries(*pws, &out);
  pws->exit_code = exit_code;
  return result;
}

int16_t jmpscreen(int, int, int, int) { return 1; }

}  // namespace screen
