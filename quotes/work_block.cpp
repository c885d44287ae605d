/*
 * Reads and writes prompts of the quote screen by slot, a name that the task's work block
 * translates into the prompt number. The block must have its slot table filled first. A slot that
 * the screen lacks is no error: reads then give an empty text or 0, and writes and drawing do
 * nothing.
 */
#include "quotes/work_block.h"

#include <new>
#include <type_traits>

#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "sales/task_block.h"
#include "screen/prompt/prompt_api.h"

namespace quotes {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, lib_slot::quotes); }

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::quotes, made);
}

std::string slot_text(const work_block& block, slot s, int line) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s), line) : std::string();
}

// `offset` reaches the prompts behind the slot's own: with `in` at 27, offset 3 reads prompt 30.
int64_t slot_link(const work_block& block, slot s, int line, int offset) {
  return has_prompt(block, s) ? field::fld_num(0, prompt_of(block, s) + offset, line) : 0;
}

void put_slot(const work_block& block, slot s, std::string_view text, int line) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s), line, text);
}

void put_slot_link(const work_block& block, slot s, int64_t link, int line, int offset) {
  if (has_prompt(block, s)) field::fld_put_num(0, prompt_of(block, s) + offset, line, link);
}

// An account takes a run of prompts: text and main link share the first, the levels follow from
// first + 1, and the job comes right after the last level.
void put_account(const work_block& block, slot s, const account_text& account, int line) {
  if (!has_prompt(block, s)) return;
  const uint16_t first = prompt_of(block, s);
  field::fld_put(0, first, line, account.text);
  field::fld_put_num(0, first, line, account.value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + level, line, account.value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, line, account.value.job);
}

void show_slot(PWS& task, const work_block& block, slot s, uint32_t flags) {
  // Without a window there is nothing to draw on, though the values can still be put.
  if (task.window_dc == dc_handle::none || !has_prompt(block, s)) return;
  screen::prompt(flags, prompt_of(block, s));
}

}  // namespace quotes
