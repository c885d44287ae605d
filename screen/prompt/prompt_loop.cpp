/*
 * Runs a screen as a chain of stages: scrnexec starts it up, repeats prompt_step while the result
 * is go_on or next, and runs the end entries if it is end. A prompt step chooses the prompt, runs
 * the entries for leaving and arriving, lets the user act, then runs the lists and acts on the
 * exit code. The stages and the handlers they call share the work space, above all cur_prompt,
 * cur_line, exit_code and the task flags. Flags cleared as they are tested are one-time requests,
 * so the order of the tests decides when they are used up.
 */
#include "screen/prompt/prompt_loop.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/choice_list.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/funcnames/funcnames.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/line_actions.h"
#include "screen/prompt/list_hooks.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/navigation.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/task_prompt.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t scrnexec_id = 1340;
using field::screen_data;
constexpr int max_global_rounds = 100;

// Exit codes and events.
constexpr uint16_t exit_next = 1;
constexpr uint16_t exit_escape = 6;
constexpr uint16_t exit_command = 14;
constexpr uint16_t exit_next_page = 23;
constexpr uint16_t exit_previous_page = 24;
constexpr uint16_t exit_list_arrow = 52;
constexpr uint16_t exit_prompt_again = 53;
constexpr uint16_t event_screen_start = 55;
constexpr uint16_t key_task = 327;
constexpr uint16_t release_event = 504;
constexpr uint32_t input_display = 0x5B;
constexpr uint32_t input_display_group = 0x405B;
constexpr uint32_t not_current_display = 3;

// go_on hands over to the following stage, next drops the rest of this prompt step and begins
// another, end leaves the loop through end_screen, and leave returns from scrnexec without the end
// entries.
enum class step { go_on, next, end, leave };

// Holds `dc_lock` for the loop, except around what must run without it.
class loop_lock {
 public:
  explicit loop_lock(PWS& pws) : pws_(pws), taken_(lock_DC(&pws) == dc_lock_result::taken) {}
  ~loop_lock() { release(); }
  // Only a lock this object took is given back, and clearing taken_ makes a second call harmless:
  // scrnexec releases early and the destructor then does nothing.
  void release() {
    if (taken_) unlock_DC(&pws_);
    taken_ = false;
  }

 private:
  PWS& pws_;
  bool taken_;
};

bool running(const PWS& pws) {
  return gbl().run_state == run_state_running && !has_flag(pws, screen_ending) &&
         gbl().stop_screens == 0;
}

uint16_t header_word(const PWS& pws, int field) {
  return static_cast<uint16_t>(field::fld_num(pws.screen_record, field, screen_header::width));
}

std::string value_at(const PWS& pws) {
  return field::fld_text(screen_data, pws.cur_prompt, pws.cur_line);
}

bool ran(int16_t result) { return result != 0; }

// What the runners report of the handlers they called; not used here. One per thread: screens run
// side by side.
thread_local int16_t out_word = 0;

bool list_is_empty(const char* list) { return *list == '\0'; }

// Step 3.1: the function that "RUN" names, found once.
void find_pending_call() {
  GBL& global = gbl();
  if (global.pending_call.function != 0) return;
  const int number = funcnames::dictionary_number("RUN", funcnames::global_function_kind);
  // If the name is not found, pending_call stays 0 and the next screen to start looks it up again.
  if (number > 0) {
    global.pending_call.function = static_cast<int16_t>(number);
    global.pending_call.argument = 1;
  }
}

// The start entries run before the first paint, so what they change is in it. They end the screen
// if they return 0 or close_screen is set; if the run itself stops during the paint, the result is
// leave and no end entries run.
step start_up(PWS& pws) {
  find_pending_call();
  pws.exit_code = 0;
  if (pws.big_prompt != 0) shrink_big_prompt();
  pws.key_screen = pws.idle_screen = 1;
  gbl().idle_global = 1;
  pws.entered_prompt = pws.entered_line = 0;
  pws.label_font_default = pws.value_font_default = 0;
  if (pws.prompt_count == 0) loadscrfuncs(pws.screen_record);
  pws.cur_page = 1;
  pws.cur_line = 1;
  pws.list_event = 1;

  if (!ran(run_start_entries(pws, &out_word)) || has_flag(pws, close_screen)) return step::end;

  set_flag(pws, lists_running);
  screen_page(0);
  set_flag(pws, starting_screen);
  pws.exit_code = exit_next;
  // A screen already shown by its start entries is not painted again, and the two paint flags
  // inside are then left as they are.
  if (!has_flag(pws, screen_shown)) {
    scrndspl(clear_flag(pws, paint_first_whole) ? 0 : display_flag::whole);
    clear_flag(pws, paint_before_move);
  }
  set_flag(pws, display_returned);

  if (!running(pws)) return step::leave;
  clear_flag(pws, screen_shown);
  clear_flag(pws, lists_running);
  clear_flag(pws, starting_screen);
  // A start prompt of 5 gives cur_prompt 5 with goto_prompt set; 0 gives prompt 1 with goto_prompt
  // cleared.
  const uint16_t start = header_word(pws, screen_header::start_prompt);
  pws.cur_prompt = start != 0 ? start : 1;
  assign_flag(pws, goto_prompt, start != 0);
  pws.link_group_hit = 0;

  // The screen-start event.
  const uint16_t prompt = pws.cur_prompt, prev = pws.prev_prompt;
  // The handlers of the start event may move the cursor or change flags, so the cursor's prompt,
  // the previous prompt and four flag bits are saved and put back. If the word held 0x21 before,
  // then 0x1 and 0x20 are set afterwards and 0x10 and 0x80 cleared; other bits keep what the
  // handlers made of them.
  const uint32_t flags = pws.flag_word_0.bits();
  pws.exit_code = event_screen_start;
  pws.last_key = 0;
  scr_exec(event_screen_start);
  pws.cur_prompt = prompt;
  pws.prev_prompt = prev;
  for (const uint32_t bit : {uint32_t{0x1}, uint32_t{0x10}, uint32_t{0x20}, uint32_t{0x80}}) {
    pws.flag_word_0.assign(bit, (flags & bit) != 0);
  }
  pws.exit_code = exit_next;
  return step::go_on;
}

// Step 6: the prompt being left runs its leaving entries.
step leave_prompt(PWS& pws) {
  // Staying on the same prompt also skips the refresh of input_text and old_input at the end, so
  // old_input still holds the value from when the prompt was reached.
  if (pws.entered_prompt == 0 || pws.entered_prompt == pws.cur_prompt) return step::go_on;
  const prompt_item* const left = item_of(pws, pws.entered_prompt);
  // Only a prompt that has no group and that the loop may stop at is repainted as no longer
  // current. The cursor is moved to it just for that paint.
  if (left && group_of(pws, pws.entered_prompt).empty() &&
      (left->attribute_word & attribute::no_stop) == 0) {
    const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
    pws.cur_prompt = pws.entered_prompt;
    pws.cur_line = 1;
    display_prompt(not_current_display);
    pws.cur_prompt = prompt;
    pws.cur_line = line;
  }
  // skip_leaving_once is tested last, so it is used up only when the leaving entries would really
  // have run; in page mode or with an empty list it waits for a later prompt.
  if ((!has_flag(pws, page_mode) || has_flag(pws, nested_screen_lists)) &&
      !list_is_empty(pws.pmt_functions) && !clear_flag(pws, skip_leaving_once)) {
    const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
    pws.cur_prompt = pws.entered_prompt;
    pws.cur_line = pws.entered_line;
    // The entries see the cursor on the prompt and line being left. The new position is put back
    // before the result is tested, so it is right on both ways out.
    const bool going_on = ran(run_key372_entries(pws, &out_word));
    pws.cur_prompt = prompt;
    pws.cur_line = line;
    if (!going_on) return step::end;
  }
  // The cursor is on the new prompt again here, so both buffers get the new prompt's value and not
  // that of the one left.
  const std::string value = value_at(pws);
  text::copy_text(pws.input_text, sizeof pws.input_text, value);
  text::copy_text(pws.old_input, sizeof pws.old_input, value);
  return step::go_on;
}

// Step 7: at the prompt, before the user acts.
step arrive(PWS& pws) {
  pws.idle_prompt = pws.key_prompt = 1;
  pws.stop_list = 0;
  // A change noted in value_changed counts for this step only. Without a new one, data_changed
  // from the step before is cleared here.
  assign_flag(pws, data_changed, clear_flag(pws, value_changed));
  if (has_flag(pws, page_mode) &&
      (pws.exit_code == exit_next_page || pws.exit_code == exit_previous_page)) {
    clear_flag(pws, page_mode);
  }
  loadpmtfuncs(pws.screen_record);
  pws.list_left = 0;
  const bool elsewhere = pws.cur_prompt != pws.entered_prompt || pws.cur_line != pws.entered_line;
  // The order decides which one-time flag is used up. skip_arrival_once is taken even if the
  // cursor has not moved, while arrive_again_once is looked at only if it has not; on a real move
  // it stays set.
  if ((!has_flag(pws, page_mode) || has_flag(pws, nested_screen_lists)) &&
      !clear_flag(pws, skip_arrival_once) && (elsewhere || clear_flag(pws, arrive_again_once))) {
    if (!ran(run_arrival_entries(pws, &out_word)) || has_flag(pws, close_screen)) return step::end;
  }
  // Arrival entries may leave cur_prompt at 0; the stages that follow need a prompt number, and
  // numbers start at 1.
  if (pws.cur_prompt == 0) pws.cur_prompt = 1;
  return step::go_on;
}

// Step 8: prompts the loop does not stop at.
step pass_over(PWS& pws, uint16_t arrived_at) {
  const prompt_item* const here = item_of(pws, pws.cur_prompt);
  if (!here) return step::go_on;
  const uint64_t a = here->attribute_word;
  const bool scroll = attribute::is_scroll_prompt(a);
  // A scroll prompt is always skipped. Another prompt is skipped only if it has no_stop without
  // passed_over; with both bits the loop stops at it.
  if (!scroll && ((a & attribute::no_stop) == 0 || (a & attribute::passed_over) != 0)) {
    return step::go_on;
  }
  // The exit code becomes 1 only if the arrival entries left the cursor where it was. If they
  // moved it, their exit code stands for the next choice of prompt.
  if (!scroll && pws.cur_prompt == arrived_at) pws.exit_code = exit_next;
  if (scroll) pws.exit_code = 0;
  return step::next;
}

// Steps 12 and 13: the lists run for the event.
step run_lists(PWS& pws) {
  uint16_t event = pws.exit_code;
  if (has_flag(pws, page_mode) &&
      (has_flag(pws, data_changed) || has_flag(pws, nested_screen_lists))) {
    // In page mode with changed data, exit 17 runs the lists as event 3: list_event and
    // translated_event are 3, translated_exit is 17, and exit_code itself stays 17 for act to use.
    // No target is also a later source, so one pass translates once.
    constexpr std::pair<uint16_t, uint16_t> translated[] = {{17, 3}, {18, 2}, {19, 4},
                                                            {20, 5}, {23, 1}, {24, 1}};
    for (const auto& [from, to] : translated) {
      if (event == from) event = to;
    }
  }
  pws.list_event = event;
  pws.translated_exit = event != pws.exit_code ? pws.exit_code : 0;
  pws.translated_event = event;
  // The destructor clears both words on every return below, so a list that ends the screen cannot
  // leave a stale translation behind.
  const struct translation_end {
    PWS& pws;
    ~translation_end() { pws.translated_exit = pws.translated_event = 0; }
  } translation{pws};

  // Taken before the lists run, to notice a prompt list that brings a dataset where there was
  // none: from 0 to 7 it selects 7, but a change from 3 to 7 selects nothing here.
  const uint16_t dataset = pws.dataset;
  const auto prompt_list = [&] {
    if (list_is_empty(pws.pmt_functions)) return true;
    if (!ran(run_prompt_entries(pws, &out_word))) return false;
    if (dataset == 0 && pws.dataset != 0) dbselect::select_database(pws.dataset);
    return true;
  };
  const auto screen_list = [&] {
    if (list_is_empty(pws.scr_functions)) return true;
    if (!ran(run_screen_entries(pws, &out_word))) return false;
    clear_flag(pws, running_key375);
    return true;
  };

  if (!prompt_list()) return step::end;
  // The second run has data_changed set, so entries that depend on changed data get their turn
  // even if the first run saw none.
  if (clear_flag(pws, prompt_list_twice_once)) {
    set_flag(pws, data_changed);
    if (!prompt_list()) return step::end;
  }
  if (!screen_list()) return step::end;

  GBL& global = gbl();
  if (list_is_empty(global.global_list.functions)) return step::go_on;
  // Cleared so that the loop below reacts only to a change made by the global list, not to the
  // user's own, which the lists above have already had.
  clear_flag(pws, data_changed);
  if (!ran(pmtfunc(global.global_list.modules, global.global_list.functions,
                   global.global_list.numargs, global.global_list.textargs,
                   global.global_list.whens, whole_list, &out_word))) {
    return step::end;
  }
  // A global handler that changed the data has the prompt's and the screen's lists see it, again
  // while they change it further; a list that keeps changing it is stopped.
  for (int round = 0; has_flag(pws, data_changed); ++round) {
    // Rounds 0 to 99 run the lists; the next pass reports the screen and prompt, clears the flag
    // and leaves the loop. The screen itself goes on.
    if (round == max_global_rounds) {
      error::msg_show(msg_flags::internal,
                      text::join("Screen ", pws.screen_name, ", prompt ", pws.cur_prompt,
                                 ": its lists kept changing the data"));
      clear_flag(pws, data_changed);
      break;
    }
    global.lookup_result.store(1);
    text::copy_text(pws.input_text, sizeof pws.input_text, value_at(pws));
    const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
    // Exit 53 gives the prompt list an extra run before the code is replaced by 1. The cursor and
    // data_changed are reset after it, so only the runs that follow in this round can call for
    // another.
    if (pws.exit_code == exit_prompt_again && !prompt_list()) return step::end;
    pws.exit_code = pws.list_event = exit_next;
    pws.cur_prompt = prompt;
    pws.cur_line = line;
    clear_flag(pws, data_changed);
    if (!prompt_list() || !screen_list()) return step::end;
  }
  return step::go_on;
}

// A press on a drop-down arrow (exit 52) opens the list of the prompt whose arrow it was, once the
// lists have had the event. A row chosen is the prompt's value, entered as with Enter: the lists
// run again for event 1 and the cursor moves on. A list closed without a choice leaves the cursor
// at the prompt, and its exit code is not taken for an Esc that would end the screen.
step open_pressed_list(PWS& pws) {
  if (pws.exit_code != exit_list_arrow || pws.lbx_prompt == 0) return step::go_on;
  pws.cur_prompt = pws.lbx_prompt;
  pws.cur_line = pws.lbx_line ? pws.lbx_line : 1;
  dbselect::list_show();
  clear_flag(pws, arrow_drawn_pressed);
  prompt(prompt_flag::whole, pws.cur_prompt);
  // list_show reports through exit_code, and 1 means a row was chosen. The repaint above happens
  // in both cases, before this test.
  if (pws.exit_code != exit_next) {
    pws.exit_code = exit_list_arrow;
    return step::go_on;
  }
  set_flag(pws, data_changed);
  text::copy_text(pws.input_text, sizeof pws.input_text, value_at(pws));
  return run_lists(pws);
}

// Step 14: what the loop does itself.
step act(PWS& pws) {
  clear_flag(pws, directory_ended);
  if (has_flag(pws, close_screen)) return step::end;
  clear_flag(pws, value_changed);
  if (clear_flag(pws, lists_kind3_once)) {
    constexpr uint16_t kind3 = 3;
    pws.list_kind = kind3;
    // If the prompt's list stops, the screen's list is not run. list_kind goes back to 0 before
    // the result is tested, so it does not outlast these two runs.
    const bool going_on = ran(run_prompt_entries(pws, &out_word)) &&
                          ran(run_screen_entries(pws, &out_word));
    pws.list_kind = 0;
    if (!going_on) return step::end;
  }
  if (has_flag(pws, page_mode) &&
      (pws.exit_code == exit_next_page || pws.exit_code == exit_previous_page)) {
    int page = pws.cur_page + (pws.exit_code == exit_next_page ? 1 : -1);
    // Pages wrap round: with max_page 4, next from 4 gives 5 and so 1, and previous from 1 gives 0
    // and so 4. A handler that set stop_list keeps the page, but the step still ends here.
    if (page > pws.max_page) page = 1;
    if (page < 1) page = pws.max_page;
    if (pws.stop_list == 0 && page != pws.cur_page) screen_page(page);
    return step::next;
  }
  switch (pws.exit_code) {
    case exit_escape:
      // With allow_escape in the header, Esc has no action here and the loop carries on at the
      // prompt.
      if ((header_word(pws, screen_header::flags) & screen_flags::allow_escape) == 0) {
        return step::end;
      }
      break;
    case exit_command:
      if (pws.last_key == key_task && !has_flag(pws, no_task_prompt) && !ran(jmpscreen(0, 0, 0, 0))) {
        return step::end;
      }
      break;
    default: line_action(pws, pws.exit_code); break;
  }
  return step::go_on;
}

step step_at_prompt(PWS& pws);

// Steps 4 to 15: one prompt step.
step prompt_step(PWS& pws) {
  if (!item_of(pws, 1)) return step::leave;
  if (pws.single_step == 1) return step::leave;
  // Lowering 2 to 1 lets this step run and makes the next call leave at the line above.
  if (pws.single_step == 2) pws.single_step = 1;
  // Tested before end_screen_now, so a run that is stopping leaves without the end entries even if
  // both are set.
  if (has_flag(pws, stop_lists) || !running(pws)) return step::leave;
  if (has_flag(pws, end_screen_now)) return step::end;
  if (has_flag(pws, goto_every_step)) {
    set_flag(pws, goto_prompt);
    if (!pws.auto_mode) clear_flag(pws, goto_every_step);
  }

  const prompt_item* const previous = item_of(pws, pws.prev_prompt);
  // The place being left is normally the one last shown to the user. In popup mode without a goto,
  // or after a scroll prompt, it is the current position, so leave_prompt does nothing if the
  // choice stays there.
  if ((pws.cur_prompt != 0 && !has_flag(pws, goto_prompt) && pws.popup_mode) ||
      (previous && attribute::is_scroll_prompt(previous->attribute_word))) {
    pws.entered_prompt = pws.cur_prompt;
    pws.entered_line = pws.cur_line;
  } else {
    pws.entered_prompt = pws.shown_prompt;
    pws.entered_line = pws.shown_line;
  }
  if (pws.mouse_event == release_event) pws.exit_code = 0;
  choose_next_prompt(pws);
  if (has_flag(pws, close_screen)) return step::end;

  if (const step s = leave_prompt(pws); s != step::go_on) return s;
  return step_at_prompt(pws);
}

// Steps 7 to 15: the step at the prompt the cursor is on.
step step_at_prompt(PWS& pws) {
  const uint16_t arrived_at = pws.cur_prompt;
  if (const step s = arrive(pws); s != step::go_on) return s;
  if (const step s = pass_over(pws, arrived_at); s != step::go_on) return s;

  redisplay();
  // arrive set list_left to 0, so a value here comes from the arrival entries. Either request
  // skips the user's turn at this prompt.
  if (clear_flag(pws, pass_once) | (pws.list_left != 0)) {
    pws.list_left = 0;
    return step::next;
  }
  // Arrival entries that moved the cursor start a new step, so the new prompt gets its own leaving
  // and arrival entries before the user sees it.
  if (pws.cur_prompt != arrived_at) return step::next;

  // Step 10: the user at the prompt.
  text::copy_text(pws.input_text, sizeof pws.input_text, value_at(pws));
  clear_flag(pws, page_mode);
  // The first display of a prompt uses 0x5B. link_group_hit is set after each display, so coming
  // back to the same prompt uses 0x405B, which adds the group bit 0x4000.
  if (pws.cur_prompt != pws.shown_prompt) pws.link_group_hit = 0;
  if (has_flag(pws, stop_lists) || !running(pws)) return step::leave;
  display_prompt(pws.link_group_hit != 0 ? input_display_group : input_display);

  // Step 11.
  if (!running(pws)) return step::leave;
  if (has_flag(pws, close_screen)) return step::end;
  // A change made by the host overrides what the display returned: the lists see changed data and
  // exit code 1.
  if (clear_flag(pws, host_changed_data_once)) {
    set_flag(pws, data_changed);
    pws.last_key = 1;
    pws.exit_code = exit_next;
  }
  // Recorded only after the user has been at the prompt; the next prompt_step takes these as the
  // place being left, so prompts that were skipped do not count.
  pws.shown_prompt = pws.cur_prompt;
  pws.shown_line = pws.cur_line;
  pws.link_group_hit = 0x4000;

  if (const step s = run_lists(pws); s != step::go_on) return s;
  if (const step s = open_pressed_list(pws); s != step::go_on) return s;
  if (const step s = act(pws); s != step::go_on) return s;
  redisplay();
  return step::next;
}

void end_screen(PWS& pws) {
  // Placed before the early return so that the parent is told even when the end entries are not
  // run.
  if (text::text_upper(text::text_trim(pws.screen_name)) == "DIRECTORY") {
    if (PWS* const parent = pws.pws_parent) set_flag(*parent, directory_ended);
  }
  if (has_flag(pws, stop_lists) || pws.single_step != 0 || has_flag(pws, screen_ending)) return;
  // The request that may have ended the loop is cleared before the end entries, so they do not
  // start with it set.
  clear_flag(pws, close_screen);
  run_end_entries(pws, &out_word);
  keyentry::flush_keys();
  if (pws.big_prompt != 0) shrink_big_prompt();
  pws.list_event = 0;
  pws.exit_code = 0;
}

}  // namespace

void scrnexec() {
  const basecore::trace_scope trace(scrnexec_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  dbselect::current_database();
  if (!running(pws) || !pws.screen_record || size_of(pws.screen_record) == 0) return;

  loop_lock lock(pws);
  step s = step::go_on;
  // With single_step 1 there is no start-up. If prompt 1 has no item either, s stays go_on and the
  // first prompt_step returns leave.
  if (pws.single_step != 1) {
    s = start_up(pws);
  } else if (item_of(pws, 1)) {
    s = step_at_prompt(pws);  // one step where the cursor is; the loop head then returns
  }
  while (s == step::go_on || s == step::next) s = prompt_step(pws);
  // Released before end_screen so that the end entries run without the loop's hold on the lock.
  lock.release();
  if (s == step::end) end_screen(pws);
}

int swap_page(int page) { return screen_page(page); }

}  // namespace screen
