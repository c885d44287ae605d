// Running a function list against the task's event: which entries match, and the call of each.
#include <algorithm>
#include <cstdio>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/notices.h"
#include "platform/field/field.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/nested_screen.h"
#include "common/prompt_item.h"
#include "screen/prompt/item_words.h"
#include "screen/prompt/when_code.h"

namespace screen {
namespace {

constexpr uint16_t pmtfunc_routine = 4210;
constexpr int handler_notice = 9;
constexpr uint16_t idle_event = 25, directory_event = 39, event_none_marked = 54;
constexpr int16_t nested_screen = -1, nested_modal_screen = -2, global_function = -3;
constexpr size_t max_entry_arg = 99;
constexpr size_t max_input = 2049;
constexpr uint32_t empty_code_all_bits = 0xFFFFFFFF;  // -1

// The exit codes that become the list's event.
bool is_list_event(uint16_t exit_code) {
  return exit_code == 0 || (exit_code >= 25 && exit_code <= 30) ||
         (exit_code >= 35 && exit_code <= 37) || exit_code == 39 || exit_code == 51 ||
         (exit_code >= 53 && exit_code <= 55);
}

// Lets go of the task's device contexts for as long as it lives, and takes them back after.
class dc_release {
 public:
  explicit dc_release(PWS& pws) : pws_(pws), held_(pws.dc_lock_owner == os::thread_id()) {
    if (held_) unlock_DC(&pws);
  }
  ~dc_release() {
    if (!held_) return;
    while (lock_DC(&pws_) == dc_lock_result::busy) basecore::wait_ms(1);
  }
  dc_release(const dc_release&) = delete;
  dc_release& operator=(const dc_release&) = delete;

 private:
  PWS& pws_;
  bool held_;
};

void copy_entry_arg(PWS& pws, std::string_view text) {
  const size_t length = std::min(text.size(), max_entry_arg);
  std::replace_copy(text.begin(), text.begin() + length, pws.entry_arg, '/', item_separator);
  pws.entry_arg[length] = '\0';
}

// The argument of an entry: large negative numbers keep their low bits, others lose the sign.
int16_t entry_argument(int64_t n) {
  const uint64_t a = n < -8192 ? static_cast<uint64_t>(n) & 0x7FFF
                               : (n < 0 ? -static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
  return static_cast<int16_t>(a & 0xBFFF);
}

// A refused change of a protected prompt: the old value goes back.
bool change_refused(PWS& pws) {
  if (pws.exit_code == 25 || pws.exit_code == 50 || pws.cur_prompt == 0 || pws.refuse_guard ||
      !has_flag(pws, data_changed) || has_flag(pws, protect_off) ||
      !(prompt_attribute_word(pws, pws.cur_prompt) & attribute::protected_prompt)) {
    return false;
  }
  pws.refuse_guard = 1;
  const int allowed = acctutil::ask_password();
  pws.refuse_guard = 0;
  if (allowed) return false;
  const size_t length = std::min(std::string_view(pws.old_input).size(), max_input);
  std::copy_n(pws.old_input, length, pws.input_text);
  pws.input_text[length] = '\0';
  field::fld_put(0, pws.cur_prompt, pws.cur_line, pws.input_text);
  pws.stop_list = 1;
  pws.exit_code = 1;
  return true;
}

void wait_while_held(PWS& pws) {
  if (!has_flag(pws, hold_lists)) return;
  const dc_release released(pws);
  while (has_flag(pws, hold_lists) && gbl().run_state != run_state_shutdown) basecore::wait_ms(1);
}

enum class entry_result { not_run, ran, stop, leave };

struct entry_items {
  std::string_view module, function, numarg, textarg;
};

entry_result run_entry(PWS& pws, const entry_items& items, int16_t* out) {
  if (!items.textarg.empty()) copy_entry_arg(pws, items.textarg);
  const auto function = item_number(items.function, INT16_MIN, INT16_MAX);
  if (!function || *function == 0) return entry_result::not_run;
  // A module item that is no number names no module.
  int16_t module =
      static_cast<int16_t>(item_number(items.module, INT16_MIN, INT16_MAX).value_or(-1));
  int16_t f = static_cast<int16_t>(*function);
  int16_t argument = entry_argument(item_number(items.numarg, INT32_MIN, INT32_MAX).value_or(0));

  for (;;) {
    {
      const dc_release released(pws);
      if (f == nested_screen || f == nested_modal_screen) {
        const bool lists_bit = clear_flag(pws, nested_screen_lists);
        basecore::rt_misc_2(handler_notice);
        const bool handover = has_flag(pws, navigation_skips);
        run_nested_screen(pws, argument,
                          f == nested_screen ? nested_by_number : nested_by_number_modal);
        PutPWS(&pws);
        pws.entry_arg[0] = '\0';
        if (handover) set_flag(pws, navigation_skips);
        if (has_flag(pws, stop_lists)) return entry_result::stop;
        *out = 0;
        if (lists_bit) set_flag(pws, nested_screen_lists);
        loadpmtfuncs(pws.screen_record);
      } else {
        if (f == global_function) {
          module = 0;
          f = gbl().pending_call.function;
          argument = gbl().pending_call.argument;
        }
        if (!basecore::claim_call_busy(pws)) return entry_result::not_run;
        const uint16_t event = pws.list_event;
        pws.call_module = module;
        pws.report_running = 0;
        pws.call_function = f;
        pws.call_arg = argument;
        *out = 0;
        basecore::rt_misc_2(handler_notice);
        const bool restart_before = has_flag(pws, restart_screen);
        basecore::run_prompt_handler(&pws);
        // The name of the screen that is to follow is kept before `entry_arg` is emptied.
        if (!restart_before && has_flag(pws, restart_screen)) {
          std::snprintf(pws.restart_name, sizeof pws.restart_name, "%s", pws.entry_arg);
        }
        pws.entry_arg[0] = '\0';
        pws.list_event = event;
      }
    }
    if (has_flag(pws, stop_lists)) return entry_result::stop;
    if (clear_flag(pws, repeat_handler)) continue;
    if (clear_flag(pws, leave_list)) {
      pws.list_left = 1;
      return entry_result::leave;
    }
    return entry_result::ran;
  }
}

bool entry_matches(PWS& pws, std::string_view when, int16_t selector) {
  const auto code = item_number(when, INT32_MIN, UINT32_MAX);
  if (when.empty() || code == 0 || static_cast<uint32_t>(code.value_or(0)) == empty_code_all_bits) {
    return when::empty_entry_runs(pws, selector);
  }
  return code && when::entry_runs(pws, static_cast<uint32_t>(*code), selector);
}

}  // namespace

int16_t pmtfunc(const char* modules, const char* functions, const char* numargs,
                const char* textargs, const char* whens, int16_t selector, int16_t* out) {
  const basecore::trace_scope trace(pmtfunc_routine);
  int16_t ignored = 0;
  if (!out) out = &ignored;
  PWS* const task = find_pws();
  if (!task || has_flag(*task, lists_off)) return 1;
  PWS& pws = *task;
  wait_while_held(pws);
  // A list runs on one thread at a time: a second thread's run could change `entry_arg` and the
  // event under a handler of the first. The thread that runs it may run another from a handler.
  // The device contexts are let go while it waits, since the other thread may need them to end.
  bool claimed = false;
  {
    const dc_release released(pws);
    claimed = basecore::claim_call_busy(pws);
  }
  if (!claimed) return 1;
  const basecore::call_busy_release claim(pws);
  *out = 1;
  if (change_refused(pws)) return 1;

  if (pws.exit_code == idle_event || is_list_event(pws.exit_code) ||
      (pws.exit_code == 1 && pws.list_event == 0)) {
    pws.list_event = pws.exit_code;
  }
  const uint16_t entry_event = pws.list_event;

  if (pws.stop_list) return 1;
  if (pws.list_event == directory_event && !has_flag(pws, running_key375) &&
      !has_flag(pws, directory_key375)) {
    return 1;
  }

  std::string_view module_list = modules ? modules : "", function_list = functions ? functions : "",
                   numarg_list = numargs ? numargs : "", textarg_list = textargs ? textargs : "",
                   when_list = whens ? whens : "";
  bool last_ran = false;
  for (bool first = true; first || !when_list.empty(); first = false) {
    const entry_items items{take_item(module_list), take_item(function_list),
                            take_item(numarg_list), take_item(textarg_list)};
    const std::string_view when = take_item(when_list);
    if (!first && when.empty()) break;
    // The event that the prompt loop made of an arrow in page mode stands for its exit code.
    const bool translated =
        pws.exit_code == pws.translated_exit && pws.list_event == pws.translated_event;
    if (pws.exit_code != 0 && pws.list_event != 0 && pws.exit_code != pws.list_event &&
        !translated && !has_flag(pws, event_follow)) {
      pws.list_event = pws.exit_code;
    }
    last_ran = false;
    for (;;) {
      if (entry_matches(pws, when, selector)) {
        switch (run_entry(pws, items, out)) {
          case entry_result::stop: return 0;
          case entry_result::leave: return 1;
          case entry_result::ran: last_ran = true; break;
          case entry_result::not_run: break;
        }
      }
      // While events follow the exit code, an entry that did not run is tried on the new event.
      if (last_ran || !has_flag(pws, event_follow) || pws.exit_code == pws.list_event) break;
      pws.list_event = pws.exit_code;
    }
    if (has_flag(pws, event_follow)) pws.list_event = entry_event;
    if (selector == first_entry_only || pws.stop_list) break;
  }
  if (!last_ran && pws.exit_code == event_none_marked) {
    set_event54_none(
        pws, pws.cur_prompt == 0 || has_flag(pws, event54_on_first_prompt) ? 1 : pws.cur_prompt);
  }
  return 1;
}

}  // namespace screen
