// Moving the cursor back, and where the current prompt's value is.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {

void to_last_prompt() {
  PWS* const pws = find_pws();
  if (!pws || pws->entered_prompt == 0) return;
  if (pws->entered_prompt == pws->cur_prompt) {
    clear_flag(*pws, goto_prompt);
    pws->cur_prompt = 1;
    pws->prev_prompt = 0;
    return;
  }
  set_flag(*pws, goto_prompt);
  set_flag(*pws, keep_line_of_click);
  pws->cur_prompt = pws->entered_prompt;
  pws->cur_line = pws->entered_line;
}

// Returns the column of the value area, and moves a `cur_line` of 0 to 1 on the way.
uint16_t get_rowcol() {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  if (pws->cur_line == 0) pws->cur_line = 1;
  const prompt_item* const item = item_of(*pws, pws->cur_prompt);
  return item ? item->value_area.x : 0;
}

}  // namespace screen
