#include "screen/prompt/list_hooks.h"

#include <cstdio>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"

namespace screen {

int16_t scr_exec(uint16_t event) {
  PWS* const pws = find_pws();
  if (!pws || list_of(pws->scr_functions).empty()) return 1;
  const uint16_t exit_code = pws->exit_code;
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
  int16_t out = 1;
  const int16_t result = run(&out);
  if (result == 0 || out != 0) flag = 0;  // stopped, or no handler was called
}

// The idle and key hooks: the event, the flags, and the words put back afterwards.
int16_t run_hook(PWS& pws, uint16_t event, uint8_t& prompt_flag, uint8_t& screen_flag,
                 std::atomic<int16_t>& global_flag, bool keep_position) {
  if (has_flag(pws, no_idle_calls)) return prompt_flag + screen_flag + global_flag;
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
  if (keep_position) {
    pws.mouse_event = mouse_event;
    pws.cur_prompt = prompt;
    pws.cur_line = line;
  }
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

int16_t jmpscreen(int, int, int, int) { return 1; }

}  // namespace screen
