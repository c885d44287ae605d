// Copying the screen's and the current prompt's lists from the screen record into the work space.
#include <span>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t load_screen_routine = 4201;
constexpr uint16_t load_prompt_routine = 4202;
constexpr int list_count = 5;

// List i comes from field `first_field + i`, so the five fields must be consecutive and `lists`
// must be in their order.
void load_five(buf_block* record, int first_field, int occurrence,
               const std::array<std::span<char>, list_count>& lists) {
  for (int i = 0; i < list_count; ++i) {
    const auto text = field::fld_text_end(record, first_field + i, occurrence);
    // A missing text is copied as an empty one, so that no list keeps its former content.
    copy_list(lists[i], text.value_or(""));
  }
}

void empty_all(const std::array<std::span<char>, list_count>& lists) {
  // A NUL at the start is enough, since `list_of` reads only up to the first one.
  for (const std::span<char> list : lists) list[0] = '\0';
}

// Modules, functions, numeric arguments, text arguments, when-codes: `load_five` relies on this
// order.
std::array<std::span<char>, list_count> screen_lists(PWS& pws) {
  return {pws.scr_modules, pws.scr_functions, pws.scr_numargs, pws.scr_textargs, pws.scr_whens};
}

std::array<std::span<char>, list_count> prompt_lists(PWS& pws) {
  return {pws.pmt_modules, pws.pmt_functions, pws.pmt_numargs, pws.pmt_textargs, pws.pmt_whens};
}

bool has_record(const buf_block* record) { return record && size_of(record) != 0; }

}  // namespace

void loadscrfuncs(buf_block* screen_record) {
  const basecore::trace_scope trace(load_screen_routine);
  PWS* const pws = find_pws();
  // Without a record the lists stay as they are, whereas `loadpmtfuncs` empties its lists in that
  // case.
  if (!pws || !has_record(screen_record)) return;
  nullscreenarrays(screen_record);
  clear_flag(*pws, popup_handover);
  pws->idle_screen = 1;
  // The modules decide alone: if they are empty, the other four fields are not read.
  if (field::fld_text(screen_record, list_field::screen_modules, 0).empty()) {
    empty_all(screen_lists(*pws));
    return;
  }
  load_five(screen_record, list_field::screen_modules, 0, screen_lists(*pws));
  pws->pmt_modules[0] = '\0';
}

void loadpmtfuncs(buf_block* screen_record) {
  const basecore::trace_scope trace(load_prompt_routine);
  PWS* const pws = find_pws();
  if (!pws) return;
  // Occurrence 0 would be every prompt's list at once.
  const int prompt = pws->cur_prompt;
  // The record is read last, so a null record or prompt 0 never reaches `fld_text`. Emptying keeps
  // the entries of the former prompt from running for this one.
  if (!has_record(screen_record) || prompt == 0 ||
      field::fld_text(screen_record, list_field::prompt_modules, prompt).empty()) {
    empty_all(prompt_lists(*pws));
    return;
  }
  load_five(screen_record, list_field::prompt_modules, prompt, prompt_lists(*pws));
}

}  // namespace screen
