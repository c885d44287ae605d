/*
 * Finds or makes the work block kept for a task and moves texts and links between handlers and the
 * screen's prompts. Handlers begin with the current task and its block, then address a prompt by
 * slot, which the block turns into this screen's prompt number. A slot without a prompt has number
 * 0: reads then give empty or 0, and writes do nothing.
 */
#include "seed_orders/work_block.h"

#include "common/find_pws.h"
#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "sales/task_block.h"
#include "screen/prompt/prompt_api.h"

namespace seed_orders {

work_block* block_of(PWS& task) {
  return sales::task_block<work_block>(task, lib_slot::seed_orders);
}

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::seed_orders, made);
}

// Either pointer can be null, and a task may come without a block, so callers check the block
// before using it.
handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

std::string slot_text(const work_block& block, slot s, int line) {
  const uint16_t n = prompt_of(block, s);
  return n ? field::fld_text(0, n, line) : std::string();
}

int64_t slot_link(const work_block& block, slot s, int line, int offset) {
  const uint16_t n = prompt_of(block, s);
  // The check comes before the offset is added; otherwise a missing slot with offset 1 would read
  // prompt 1.
  return n ? field::fld_num(0, n + offset, line) : 0;
}

void put_slot(const work_block& block, slot s, std::string_view text, int line) {
  if (const uint16_t n = prompt_of(block, s)) field::fld_put(0, n, line, text);
}

void put_slot_link(const work_block& block, slot s, int64_t link, int line, int offset) {
  if (const uint16_t n = prompt_of(block, s)) field::fld_put_num(0, n + offset, line, link);
}

void put_account(const work_block& block, slot s, const account_text& account, int line) {
  const uint16_t first = prompt_of(block, s);
  if (!first) return;
  field::fld_put(0, first, line, account.text);
  const dma links[account_links] = {account.value.main,      account.value.levels[0],
                                    account.value.levels[1], account.value.levels[2],
                                    account.value.levels[3], account.value.job};
  // Stops after writing the first 0: main 5 and levels 7, 0, 9 write 5, 7 and 0, and the 9 is left
  // out.
  for (size_t i = 0; i + 1 < account_links; ++i) {
    if (i > 0 && links[i - 1] == 0) break;
    field::fld_put_num(0, first + static_cast<int>(i), line, links[i]);
  }
  // The job has the last place and doesn't depend on where the loop stopped.
  if (links[account_links - 1]) {
    field::fld_put_num(0, first + static_cast<int>(account_links) - 1, line,
                       links[account_links - 1]);
  }
}

void show_slot(PWS& task, const work_block& block, slot s, uint32_t flags) {
  if (task.window_dc == dc_handle::none || !prompt_of(block, s)) return;
  screen::prompt(flags, prompt_of(block, s));
}

}  // namespace seed_orders
