/*
 * Finds or makes a task's job block and moves text and numbers between handlers and the screen
 * through it. A handler names a slot, the block turns it into the running screen's prompt number,
 * and record 0 in the field calls means the screen's own data. The accessors test `has_prompt`
 * first, because a code the screen lacks resolves to prompt 1 and a put would land there.
 */
#include "jobs/job/work_block.h"

#include "common/find_pws.h"
#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "sales/task_block.h"

namespace jobs {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, lib_slot::job); }

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::job, made);
}

handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

std::string text_at(const work_block& block, slot s, int line) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s), line) : std::string();
}

int64_t number_at(const work_block& block, slot s, int line) {
  return has_prompt(block, s) ? field::fld_num(0, prompt_of(block, s), line) : 0;
}

void put_text(const work_block& block, slot s, std::string_view text, int line) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s), line, text);
}

void put_number(const work_block& block, slot s, int64_t value, int line) {
  if (has_prompt(block, s)) field::fld_put_num(0, prompt_of(block, s), line, value);
}

// Only the slot itself is tested, so the caller must know that the screen has the prompt `offset`
// places on. With OW at prompt 15, offset 1 reads prompt 16.
std::string text_after(const work_block& block, slot s, uint16_t offset, int line) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s) + offset, line)
                              : std::string();
}

int64_t number_after(const work_block& block, slot s, uint16_t offset, int line) {
  return has_prompt(block, s) ? field::fld_num(0, prompt_of(block, s) + offset, line) : 0;
}

void put_text_after(const work_block& block, slot s, uint16_t offset, std::string_view text,
                    int line) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s) + offset, line, text);
}

void put_number_after(const work_block& block, slot s, uint16_t offset, int64_t value, int line) {
  if (has_prompt(block, s)) field::fld_put_num(0, prompt_of(block, s) + offset, line, value);
}

size_t slot_of_prompt(const work_block& block, uint16_t prompt) {
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    // Without the presence test, prompt 1 would match a slot whose code the screen lacks.
    if (block.slot_present[s] && block.prompt_slots[s] == prompt) return s;
  }
  return prompt_slot_count;
}

}  // namespace jobs
