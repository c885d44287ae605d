// The prompts of a document screen by the slots of a module's work block: their texts and links at
// a line of the screen's data record, and the account groups (a text and six links over a prompt
// and the five after it).
//
// A module's block gives `prompt_of(block, s)` (the prompt number of a slot) and
// `has_prompt(block, s)` (whether the screen has it) in the module's own namespace; these are
// found beside the block, so one set of accessors serves every module that keeps its prompts so.
// A slot whose prompt the screen lacks reads empty and 0, and the puts do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/pws.h"
#include "sales/account_text.h"
#include "platform/field/field.h"
#include "screen/prompt/prompt_api.h"

namespace sales {

// `offset` names the prompts after the slot's (an item's link at IN+1, the job at an account
// group's end).
template <class Block, class Slot>
std::string slot_text(const Block& block, Slot s, int line = 1) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s), line) : std::string();
}

template <class Block, class Slot>
int64_t slot_link(const Block& block, Slot s, int line = 1, int offset = 0) {
  return has_prompt(block, s) ? field::fld_num(0, prompt_of(block, s) + offset, line) : 0;
}

template <class Block, class Slot>
void put_slot(const Block& block, Slot s, std::string_view text, int line = 1) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s), line, text);
}

template <class Block, class Slot>
void put_slot_link(const Block& block, Slot s, int64_t link, int line = 1, int offset = 0) {
  if (has_prompt(block, s)) field::fld_put_num(0, prompt_of(block, s) + offset, line, link);
}

// The six links of an account group into the slot's prompt and the five after it; the text into
// the first.
template <class Block, class Slot>
void put_account_links(const Block& block, Slot s, const account_value& value, int line = 1) {
  if (!has_prompt(block, s)) return;
  const uint16_t first = prompt_of(block, s);
  field::fld_put_num(0, first, line, value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + level, line, value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, line, value.job);
}

template <class Block, class Slot>
void put_account(const Block& block, Slot s, const account_value& value, std::string_view text,
                 int line = 1) {
  if (!has_prompt(block, s)) return;
  field::fld_put(0, prompt_of(block, s), line, text);
  put_account_links(block, s, value, line);
}

template <class Block, class Slot>
void put_account(const Block& block, Slot s, const account_text& account, int line = 1) {
  put_account(block, s, account.value, account.text, line);
}

template <class Block, class Slot>
account_value slot_account(const Block& block, Slot s, int line = 1) {
  account_value value{};
  if (!has_prompt(block, s)) return value;
  const uint16_t first = prompt_of(block, s);
  value.main = field::fld_num(0, first, line);
  for (size_t level = 0; level < account_levels; ++level) {
    value.levels[level] = field::fld_num(0, first + 1 + level, line);
  }
  value.job = field::fld_num(0, first + 1 + account_levels, line);
  return value;
}

// Shows a slot's prompt again at once; nothing before the screen has a window.
template <class Block, class Slot>
void show_slot(PWS& task, const Block& block, Slot s, uint32_t flags) {
  if (task.window_dc == dc_handle::none || !has_prompt(block, s)) return;
  screen::prompt(flags, prompt_of(block, s));
}

}  // namespace sales
