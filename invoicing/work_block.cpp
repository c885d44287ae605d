/*
 * Finds or makes the invoice work block through one fixed slot of the task, so both calls reach
 * the same block, and repaints the screen once the void stamp is gone.
 */
#include "invoicing/work_block.h"

#include <new>
#include <type_traits>

#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "screen/prompt/prompt_api.h"
#include "sales/task_block.h"

namespace invoicing {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, work_block_slot); }

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, work_block_slot, made);
}

void take_void_stamp_away(PWS& task, const work_block& block) {
  if (has_prompt(block, bv)) screen::vanish(prompt_of(block, bv), -1);
  screen::prompt(screen::prompt_flag::whole, 0);
  // Prompted after the whole screen, so the task's current prompt and its group come last; with no
  // current prompt this step is skipped.
  if (task.cur_prompt) {
    screen::prompt(screen::prompt_flag::group_first | screen::prompt_flag::current,
                   task.cur_prompt);
  }
}

}  // namespace invoicing
