/*
 * Finds or makes the block a task keeps under one library slot, and moves values between callers
 * and the screen's data record, which the field calls take as 0. Each accessor checks the block's
 * presence table before using its prompt number. A newly made, zeroed block therefore reads as
 * empty and ignores writes until both tables are filled.
 */
#include "purchasing/work_block.h"

#include <new>
#include <type_traits>

#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "screen/prompt/prompt_api.h"
#include "sales/task_block.h"

namespace purchasing {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, lib_slot::purchase_invoices); }

// Must name the same library slot as block_of, or a block made here would not be found later.
work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::purchase_invoices, made);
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

void put_account_links(const work_block& block, slot s, const account_value& value, int line) {
  if (!has_prompt(block, s)) return;
  const int first = prompt_of(block, s);
  const int at = line ? line : 1;
  // Zero links are written too, so they replace whatever the prompts held.
  field::fld_put_num(0, first, at, value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + static_cast<int>(level), at, value.levels[level]);
  }
  // The job follows the last level: with four levels it is at first + 5. account_links must read
  // the same layout.
  field::fld_put_num(0, first + 1 + static_cast<int>(account_levels), at, value.job);
}

account_value account_links(const work_block& block, slot s, int line) {
  account_value value{};
  if (!has_prompt(block, s)) return value;
  const int first = prompt_of(block, s);
  const int at = line ? line : 1;
  value.main = field::fld_num(0, first, at);
  for (size_t level = 0; level < account_levels; ++level) {
    value.levels[level] = field::fld_num(0, first + 1 + static_cast<int>(level), at);
  }
  value.job = field::fld_num(0, first + 1 + static_cast<int>(account_levels), at);
  return value;
}

void show(const work_block& block, slot s) {
  if (has_prompt(block, s))
    screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(block, s));
}

}  // namespace purchasing
