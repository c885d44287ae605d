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

std::string slot_text(const work_block& block, slot s, int line) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s), line) : std::string();
}

void put_slot(const work_block& block, slot s, std::string_view text, int line) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s), line, text);
}

void put_slot_link(const work_block& block, slot s, int64_t link, int line) {
  if (has_prompt(block, s)) field::fld_put_num(0, prompt_of(block, s), line, link);
}

void put_account(const work_block& block, slot s, const account_value& value,
                 std::string_view text) {
  if (!has_prompt(block, s)) return;
  const uint16_t first = prompt_of(block, s);
  field::fld_put(0, first, 1, text);
  field::fld_put_num(0, first, 1, value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + level, 1, value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, 1, value.job);
}

void redisplay_slot(PWS& task, const work_block& block, slot s, uint32_t flags) {
  if (task.window_dc == dc_handle::none || !has_prompt(block, s)) return;
  screen::prompt(flags, prompt_of(block, s));
}

void take_void_stamp_away(PWS& task, const work_block& block) {
  if (has_prompt(block, bv)) screen::vanish(prompt_of(block, bv), -1);
  screen::prompt(screen::prompt_flag::whole, 0);
  if (task.cur_prompt) {
    screen::prompt(screen::prompt_flag::group_first | screen::prompt_flag::current,
                   task.cur_prompt);
  }
}

}  // namespace invoicing
