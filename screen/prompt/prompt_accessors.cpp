/*
 * Looks up the current task afresh in each exported call, and returns a default or does nothing
 * when the task or item is absent. Top lines are read and written through one shared helper, so a
 * linked group has a single value, kept in its leader's item. Cursor moves are only requested
 * here, through `cur_line` and `goto_prompt`.
 */
#include "screen/prompt/prompt_accessors.h"

#include <algorithm>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr uint16_t get_topline_id = 371;
constexpr uint16_t put_topline_id = 374;
constexpr uint16_t stayfield_id = 373;
constexpr uint16_t did_it_change_id = 319;
using field::screen_data;

// The item whose `top_line` counts for the prompt: its group leader's, or its own.
prompt_item* top_item(const PWS& pws, uint16_t prompt) {
  prompt_item* const own = item_of(pws, prompt);
  if (!own || own->link_leader == 0) return own;
  prompt_item* const leader = item_of(pws, own->link_leader);
  return leader ? leader : own;
}

}  // namespace

uint16_t top_line_of(const PWS& pws, uint16_t prompt) {
  const prompt_item* const item = top_item(pws, prompt);
  return item && item->top_line != 0 ? item->top_line : 1;
}

uint16_t get_topline(uint16_t prompt) {
  const basecore::trace_scope trace(get_topline_id);
  const PWS* const pws = find_pws();
  return pws ? top_line_of(*pws, prompt) : 1;
}

void put_topline(uint16_t prompt, uint16_t line) {
  const basecore::trace_scope trace(put_topline_id);
  const PWS* const pws = find_pws();
  // Writing through any member moves the whole group: for prompt 7 led by prompt 5, the line goes
  // into item 5.
  if (prompt_item* const item = pws && prompt != 0 ? top_item(*pws, prompt) : nullptr) {
    item->top_line = line;
  }
}

uint8_t get_pmt_level(uint16_t prompt) {
  const PWS* const pws = find_pws();
  const prompt_item* const item = pws ? item_of(*pws, prompt == 0 ? 1 : prompt) : nullptr;
  return item ? item->prompt_style_byte : 1;
}

void set_prompt_page(uint16_t prompt, uint8_t page) {
  const PWS* const pws = find_pws();
  if (prompt_item* const item = pws ? item_of(*pws, prompt) : nullptr) item->page_number = page;
}

void PutPatch(uint16_t prompt, std::string_view text) {
  const PWS* const pws = find_pws();
  if (!pws || !pws->screen_record || !item_of(*pws, prompt)) return;
  // The new text has to be in the record before the repaint, which would otherwise show the old
  // one.
  field::fld_put(pws->screen_record, screen_field::label_text, prompt, text);
  screen::prompt(prompt_flag::with_values_only, prompt);
}

void stayfield() {
  const basecore::trace_scope trace(stayfield_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  constexpr uint16_t back = 3, down = 2, tab = 4;
  constexpr int first_list_prompt = 5, last_list_prompt = 24;
  if (pws->cur_line <= 1 && pws->exit_code == back) {
    pws->cur_line = 1;
    set_flag(*pws, goto_prompt);
    return;
  }
  if (pws->exit_code != down && pws->exit_code != tab) return;
  int filled = 0;
  // The longest column decides: with 3 lines filled in one prompt and 6 in another, the list
  // counts as 6 lines long.
  for (int p = first_list_prompt; p <= last_list_prompt; ++p) {
    filled = std::max(filled, field::fld_count(screen_data, p));
  }
  if (filled > pws->cur_line) return;
  pws->cur_line = static_cast<uint16_t>(filled);
  set_flag(*pws, goto_prompt);
}

int16_t _did_it_change() {
  const basecore::trace_scope trace(did_it_change_id);
  PWS* const pws = find_pws();
  if (!pws || list_of(pws->scr_functions).empty()) return 1;
  // Set before the entries run, so that they see the data as changed; this function does not clear
  // it afterwards.
  set_flag(*pws, data_changed);
  int16_t out = 0;
  return run_screen_entries(*pws, &out);
}

}  // namespace screen
