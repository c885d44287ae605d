/*
 * Gives the module's handlers access to their work block and, through it, to the screen's data.
 * Handlers name a prompt by slot; the block translates the slot into this screen's prompt number,
 * and the field library reads or writes that number at a line. The block therefore needs its slots
 * resolved before these calls. Text and number access tests first that the screen has the prompt.
 */
#include "jobs/time_tickets/work_block.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "sales/slot_fields.h"
#include "sales/task_block.h"

namespace time_tickets {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, lib_slot::time_tickets); }

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::time_tickets, made);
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

account_value account_at(const work_block& block, int line) {
  return sales::slot_account(block, gl, line);
}

void put_account(const work_block& block, int line, const account_value& value,
                 std::string_view text) {
  sales::put_account(block, gl, value, text, line);
}

std::vector<uint16_t> line_prompts(const work_block& block) {
  std::vector<uint16_t> prompts;
  if (has_prompt(block, dt) && has_prompt(block, gl)) {
    // The prompts from "DT" to the account's last level and job are taken as one unbroken run of
    // numbers, so both ends must exist.
    const uint16_t last = prompt_of(block, gl) + account_levels + 1;
    for (uint16_t n = prompt_of(block, dt); n <= last; ++n) prompts.push_back(n);
  }
  for (const slot s : {ca, jcs, jam, jbd, jcg, jsg, ad}) {
    if (has_prompt(block, s)) prompts.push_back(prompt_of(block, s));
  }
  for (uint16_t column = 0; column < 10; ++column) {
    if (has_prompt(block, slot(col0 + column))) prompts.push_back(prompt_of(block, slot(column)));
  }
  // A prompt added singly may also lie within the run. Sorting brings equal numbers together,
  // which `unique` needs to drop the repeats.
  std::ranges::sort(prompts);
  const auto [first, last] = std::ranges::unique(prompts);
  prompts.erase(first, last);
  return prompts;
}

}  // namespace time_tickets
