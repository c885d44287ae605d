/*
 * Finds or makes a task's block in its library slot, and reads and writes the screen's prompts
 * through that block. The accessors go from slot to prompt number only after `has_prompt`, so a
 * screen without some prompt needs no check in the callers. They use the prompt numbers that `ini`
 * has resolved, so they are of use only after it.
 */
#include "advisory/work_block.h"

#include <new>
#include <type_traits>

#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "sales/task_block.h"

namespace advisory {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, lib_slot::recommendations); }

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::recommendations, made);
}

std::string text_at(const work_block& block, slot s, int line) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s), line) : std::string();
}

dma link_at(const work_block& block, slot s, int line) {
  return has_prompt(block, s) ? field::fld_num(0, prompt_of(block, s), line) : 0;
}

void put_text(const work_block& block, slot s, std::string_view text, int line) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s), line, text);
}

void put_link(const work_block& block, slot s, dma link, int line) {
  if (has_prompt(block, s)) field::fld_put_num(0, prompt_of(block, s), line, link);
}

void put_name(const work_block& block, name_prompt which, std::string_view name) {
  // Only the names line is checked; the single names must follow it directly on the screen, the
  // applicator's three prompts on.
  if (!has_prompt(block, names)) return;
  field::fld_put(0, prompt_of(block, names) + static_cast<uint16_t>(which), 1, name);
}

}  // namespace advisory
