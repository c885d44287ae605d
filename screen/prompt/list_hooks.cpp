/*
 * Runs function lists outside the prompt step by lending them the task's work space: the event and
 * position words are set, a runner is called, and saved words are put back. `idlefunc` and
 * `keypress_when` share `run_hook`, which tries the prompt's, the screen's and the global list in
 * that order. `pmt_exec` loads another prompt's list over the current one, so it has to load again
 * for wherever the cursor ends up.
 */
#include "screen/prompt/list_hooks.h"

#include <cstdio>
#include <string>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/display.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/work_space.h"

namespace screen {

int16_t scr_exec(uint16_t event) {
  PWS* const pws = find_pws();
  if (!pws || list_of(pws->scr_functions).empty()) return 1;
  const uint16_t exit_code = pws->exit_code;
  // The runner matches entries against `exit_code`, so the event stands in for it during the run.
  pws->exit_code = event;
  int16_t out = 0;
  const int16_t result = run_screen_entries(*pws, &out);
  pws->exit_code = exit_code;
  return result;
}

namespace {

constexpr uint16_t idle_event = 25;
constexpr uint16_t key380_event = 50;
constexpr task_flag no_idle_calls{&PWS::flag_word_1, 0x4000000};
constexpr task_flag idle_running{&PWS::flag_word_3, 0x80000};

// One list of a hook: run it while its flag says so; nothing to run clears the flag.
template <typename Run>
void try_list(bool has_entries, uint8_t& flag, Run run) {
  if (flag == 0) return;
  if (!has_entries) {
    flag = 0;
    return;
  }
  // Starts at 1, the value for no handler called, so a run that leaves it alone also clears the
  // flag.
  int16_t out = 1;
  const int16_t result = run(&out);
  if (result == 0 || out != 0) flag = 0;  // stopped, or no handler was called
}

// The idle and key hooks: the event, the flags, and the words put back afterwards.
int16_t run_hook(PWS& pws, uint16_t event, uint8_t& prompt_flag, uint8_t& screen_flag,
                 std::atomic<int16_t>& global_flag, bool keep_position) {
  // Holding the calls off clears no flag, so the lists are still there to try later; with all
  // three flags at 1 the answer is 3.
  if (has_flag(pws, no_idle_calls)) return prompt_flag + screen_flag + global_flag;
  // A real copy of the characters, because handlers may overwrite the `input_text` buffer while
  // they run.
  const std::string text = pws.input_text;
  const uint16_t target = pws.mouse_target, list_event = pws.list_event,
                 exit_code = pws.exit_code, mouse_event = pws.mouse_event,
                 prompt = pws.cur_prompt, line = pws.cur_line;
  const flag_scope running(pws, idle_running);
  pws.exit_code = pws.list_event = event;
  if (prompt_flag || screen_flag || global_flag) {
    try_list(!list_of(pws.pmt_functions).empty(), prompt_flag,
             [&](int16_t* out) { return run_prompt_entries(pws, out); });
    try_list(!list_of(pws.scr_functions).empty(), screen_flag,
             [&](int16_t* out) { return run_screen_entries(pws, out); });
    GBL& global = gbl();
    // `try_list` works on a plain byte, so the atomic flag is copied out and stored back after the
    // run.
    uint8_t global_now = static_cast<uint8_t>(global_flag.load());
    try_list(global.global_list.functions[0] != '\0', global_now, [&](int16_t* out) {
      return pmtfunc(global.global_list.modules, global.global_list.functions,
                     global.global_list.numargs, global.global_list.textargs,
                     global.global_list.whens, whole_list, out);
    });
    global_flag = global_now;
  }
  std::snprintf(pws.input_text, sizeof pws.input_text, "%s", text.c_str());
  pws.mouse_target = target;
  pws.list_event = list_event;
  pws.exit_code = exit_code;
  // The idle hook passes false, so a cursor move or a new `mouse_event` from an idle handler stays
  // in force; the key hook undoes both.
  if (keep_position) {
    pws.mouse_event = mouse_event;
    pws.cur_prompt = prompt;
    pws.cur_line = line;
  }
  // Keeps a `stop_funcs` call made by one of these handlers from outliving the hook.
  pws.stop_list = 0;
  return prompt_flag + screen_flag + global_flag;
}

}  // namespace

int16_t idlefunc() {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  return run_hook(*pws, idle_event, pws->idle_prompt, pws->idle_screen, gbl().idle_global, false);
}

int16_t keypress_when() {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  return run_hook(*pws, key380_event, pws->key_prompt, pws->key_screen, gbl().key_global, true);
}

int16_t pmt_exec(uint16_t prompt, uint16_t line, uint64_t mask) {
  PWS* const found = find_pws();
  if (!found || !use_pws(found)) return 0;
  PWS& pws = *found;
  const prompt_item* const item = item_of(pws, prompt);
  const uint64_t word = item ? item->attribute_word : 0;
  const int16_t not_stopped_at = (word & attribute::no_stop) != 0;
  constexpr uint64_t scroll_bit = 0x80000000;
  constexpr uint32_t handlers_ran_skip = 0x100000;  // of `flag_word_1`: the loop skips once
  constexpr task_flag key_entries_only{&PWS::flag_word_6, 0x8000000};
  constexpr task_flag directory_event{&PWS::flag_word_2, 0x20000000};
  constexpr uint16_t directory_exit = 39, selection_exit = 28;
  constexpr uint32_t not_current_paint = 3, moved_paint = 11;  // `display_prompt` flags
  constexpr uint32_t moved_by_handler = 0x40000;              // of `flag_word_3`
  // One shared bit is enough: mask 0x6000 lets a prompt with only 0x4000 through, and mask 0 lets
  // through any prompt that is not a scroll bar. This return has to release the work space as the
  // normal one does.
  if (!item || (mask != 0 && (word & mask) == 0) || (word & scroll_bit) != 0) {
    release_pws(&pws);
    return not_stopped_at;
  }
  {
    // The block ends the hold before `release_pws` is called on the same work space.
    const dc_hold lock(pws);
    const uint16_t saved_prompt = pws.cur_prompt, saved_line = pws.cur_line;
    // Remembered so that a jump already pending on entry is not taken for a move by this prompt's
    // handlers.
    const bool goto_before = has_flag(pws, goto_prompt);
    // `loadpmtfuncs` loads the list of `cur_prompt`, so the cursor must be moved before the load.
    pws.cur_prompt = prompt;
    pws.cur_line = line;
    // A click on a plain prompt shows it as no longer current. The headless host has no mouse
    // button to hold.
    const bool plain_click =
        (mask & attribute::no_stop) != 0 && pws.popup_mode == 0 && item->link_leader == 0;
    if (plain_click) display_prompt(not_current_paint);
    loadpmtfuncs(pws.screen_record);
    if (!list_of(pws.pmt_functions).empty()) {
      pws.list_event = pws.exit_code;
      int16_t out = 1;
      if (!has_flag(pws, key_entries_only)) {
        const uint16_t exit_code = pws.exit_code;
        // The arrival entries see exit code 28 as 0; the real code is put back before the prompt's
        // ordinary entries run.
        if (pws.exit_code == selection_exit) pws.exit_code = 0;
        run_arrival_entries(pws, &out);
        pws.exit_code = exit_code;
      }
      const uint16_t kind = pws.list_kind;
      if (has_flag(pws, key_entries_only)) pws.list_kind = key387_entries;
      run_prompt_entries(pws, &out);
      pws.list_kind = kind;
      if (out == 0) pws.flag_word_1.set(handlers_ran_skip);
    }
    // The exit code is used up here unless the mask has the `no_stop` bit; a pending directory
    // event then replaces it with 39 in either case.
    if ((mask & attribute::no_stop) == 0) pws.exit_code = 0;
    if (clear_flag(pws, directory_event)) pws.exit_code = directory_exit;
    // The second test catches a jump that names the same prompt, for instance on another line.
    const bool moved = pws.cur_prompt != prompt ||
                       (has_flag(pws, goto_prompt) && !goto_before);
    // A handler's position stands only with `goto_prompt` set. Called for prompt 7 from prompt 3,
    // a handler that merely sets `cur_prompt` to 9 ends up back at 3, yet `moved` stays true for
    // the steps below.
    if (!moved || has_flag(pws, key_entries_only) || !has_flag(pws, goto_prompt)) {
      pws.cur_prompt = saved_prompt;
      pws.cur_line = saved_line;
    }
    // The text and the list are both taken from the final cursor position, as the work space still
    // holds those of the prompt just run.
    std::snprintf(pws.input_text, sizeof pws.input_text, "%s",
                  field::fld_text(0, pws.cur_prompt, pws.cur_line).c_str());
    loadpmtfuncs(pws.screen_record);
    if (moved && !has_flag(pws, key_entries_only)) {
      pws.flag_word_3.set(moved_by_handler);
      if (plain_click && pws.stop_list == 0) display_prompt(moved_paint);
    }
  }
  release_pws(&pws);
  return not_stopped_at;
}

}  // namespace screen
