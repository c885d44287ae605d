#include "screen/mouse/input_mouse.h"
#include "screen/prompt/input_step.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/mouse_input.h"
#include "platform/string/compare.h"
#include "screen/mouse/hit_test.h"
#include "screen/mouse/mouse_events.h"
#include "screen/mouse/mouse_frames.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/mouse/tool_tip.h"
#include "screen/prompt/list_hooks.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

using namespace click_exit_code;

constexpr uint16_t no_line = 0xFFFF;
constexpr uint32_t redisplay_prompt = 8;            // `prompt` flags
constexpr uint32_t click_entry_bits = 0x82002000;   // a when code that runs on a click
constexpr uint64_t popup_click_bits = 0xC000;       // a prompt that takes popup clicks itself
constexpr uint64_t no_text_click = 0x800;           // a click inside does not start over
constexpr task_flag finding_click_target{&PWS::flag_word_3, 0x80000};
constexpr task_flag running_hover_entries{&PWS::flag_word_6, 0x8000000};
constexpr task_flag click_in_rows{&PWS::flag_word_6, 0x20};
constexpr task_flag no_click_again{&PWS::flag_word_3, 0x800000};
constexpr task_flag no_in_input{&PWS::flag_word_2, 0x800000};
constexpr task_flag keep_old_input{&PWS::flag_word_3, 0x10000000};
// A held click on a scroll-bar arrow: the next step waits this long for the button to come up.
constexpr int release_wait_rounds = 10;
constexpr std::chrono::milliseconds release_wait_round{25};
constexpr uint16_t first_arrow_exit = 41, last_arrow_exit = 48;

bool is_picture_prompt(const prompt_item* item) {
  if (!item) return false;
  for (const picture_record* picture : item->picture_handles)
    if (picture) return true;
  return false;
}

// Whether one of the prompt's when codes (field 28, items between 0xFE or 0xFF bytes) runs on a
// click.
bool has_click_entry(const PWS& pws, uint16_t prompt) {
  const std::string whens(occurrence_of(pws.screen_record, screen_field::prompt_whens, prompt));
  size_t start = 0;
  while (start <= whens.size()) {
    size_t end = whens.find_first_of("\xFE\xFF", start);
    if (end == std::string::npos) end = whens.size();
    const std::string item = whens.substr(start, end - start);
    const auto code = static_cast<uint32_t>(std::strtoul(item.c_str(), nullptr, 0));
    if (!item.empty() && (code & click_entry_bits) == click_entry_bits) return true;
    start = end + 1;
  }
  return false;
}

void back_to_step(PWS& pws, const input_cycles& cycles) {
  pws.cur_prompt = cycles.prompt;
  pws.cur_line = cycles.line;
}

void record_click(PWS& pws, uint16_t target, uint16_t line) {
  pws.prev_prompt = pws.click_copy_prompt = target;
  pws.prev_line = pws.clicked_line = pws.click_copy_line = line;
}

bool cursor_valid(const PWS& pws) {
  return pws.cur_prompt != 0 && pws.cur_prompt <= pws.prompt_count && item_of(pws, pws.cur_prompt);
}

// The hit test found a target for the click (`standard_mouse` answered 1 or 2).
bool take_target(PWS& pws, input_cycles& cycles, int hit, uint16_t target, uint16_t line) {
  pws.repeat_armed = 0;
  const bool free_or_picture =
      target >= first_free_area_target ||
      (target < first_button_target && is_picture_prompt(item_of(pws, target)));
  if ((pws.exit_code == click || pws.exit_code == right_click) && free_or_picture &&
      !pws.popup_mode) {
    pws.exit_code = elsewhere;
    pws.mouse_event = keyentry::mouse_event::click;
    if (target >= first_free_area_target) target = 0;
    record_click(pws, target, line);
    if (hit == mouse_result::repaint) {
      back_to_step(pws, cycles);
      const uint16_t scrolled = pws.exit_code;
      if (scrolled >= first_arrow_exit && scrolled <= last_arrow_exit) pws.repeat_armed = 1;
    } else if (!has_flag(pws, hover_mode) && !has_flag(pws, goto_prompt)) {
      back_to_step(pws, cycles);
    }
    return true;
  }
  const prompt_item* const item = item_of(pws, target);
  if (target == cycles.prompt && line == cycles.line &&
      pws.mouse_event == keyentry::mouse_event::click && !has_flag(pws, no_click_again) &&
      pws.click_kind == hit_zone::value_inside && item &&
      (item->attribute_word & no_text_click) == 0) {
    set_flag(pws, click_in_rows);  // a click into the text being edited: edit on
    return false;
  }
  record_click(pws, target, line);
  return true;
}

// A click on a scroll-bar arrow that scrolled is repeated while the button stays down; the step
// after it waits a little for the release and, when the button comes up, ends the click with a
// release, so a short click scrolls once.
void wait_for_release(PWS& pws) {
  if (pws.scroll_repeat == 0 || pws.repeat_waited || !pws.repeat_armed) return;
  pws.repeat_waited = 1;
  for (int round = 0; round < release_wait_rounds; ++round) {
    if (!mouse_left_down()) {
      const uint16_t event = pws.mouse_event;
      pws.mouse_event = keyentry::mouse_event::release;
      uint16_t target = 0, line = 0;
      standard_mouse(&target, &line);
      pws.mouse_event = event;
      return;
    }
    std::this_thread::sleep_for(release_wait_round);
  }
}

// What the user typed before the click is kept as the value to go back to, unless the click is
// one that the step itself turns into a list move.
void keep_typed_text(PWS& pws, const input_cycles& cycles) {
  using namespace click_exit_code;
  if (has_flag(pws, keep_old_input)) return;
  const uint16_t exit = pws.exit_code;
  if (exit == lists || exit == list_line_down || exit == list_line_up || cycles.line == 0) return;
  const std::string stored = field::fld_text(field::screen_data, cycles.prompt, cycles.line);
  if (stored != pws.input_text) text::copy_text(pws.old_input, sizeof pws.old_input, pws.input_text);
}

}  // namespace

bool take_click(PWS& pws, input_cycles& cycles, int hit, uint16_t target, uint16_t line) {
  if (hit != mouse_result::nothing && hit != mouse_result::other_event)
    return take_target(pws, cycles, hit, target, line);
  if (target >= first_button_target) {
    target = 0;
    line = 0;
    if (pws.exit_code == elsewhere) {
      line = no_line;
      pws.button_held = 0;
    }
  }
  if ((target != cycles.prompt || line != cycles.line) && pws.button_held &&
      pws.mouse_event == keyentry::mouse_event::move) {
    pws.exit_code = elsewhere;
  }
  if (pws.mouse_prompt >= 1 && pws.mouse_prompt < first_button_target) {
    // The hovered prompt's entries run for the hover alone: the exit that ended the edit is
    // still the one to act on.
    const uint16_t ended_with = pws.exit_code;
    set_flag(pws, running_hover_entries);
    pmt_exec(pws.mouse_prompt, pws.mouse_line, 0);
    clear_flag(pws, running_hover_entries);
    pws.mouse_prompt = 0;
    pws.exit_code = ended_with;
  }
  if (pws.cur_prompt == 0) back_to_step(pws, cycles);

  const uint16_t exit = pws.exit_code;
  if (exit == lists) {
    const prompt_item* const current = item_of(pws, pws.cur_prompt);
    if (current && (current->list_flags & event54_none) == 0) pmt_exec(pws.cur_prompt, pws.cur_line, 0);
    const prompt_item* const first = item_of(pws, 1);
    if (!first || (first->list_flags & event54_none) == 0) scr_exec(lists);
  }
  const bool a_click = exit == elsewhere || exit == still_down || exit == click ||
                       (exit >= held && exit <= 38) || exit == list_line_down ||
                       exit == list_line_up;
  if (a_click) {
    const prompt_item* const hit_item = target ? item_of(pws, target) : nullptr;
    if ((exit == held || exit == release) && target && pws.anchor_prompt == 0 && !pws.popup_mode &&
        !is_picture_prompt(hit_item) &&
        !is_pressed_style(pws, target)) {
      pws.anchor_prompt = target;
      pws.anchor_line = line;
      pws.anchor_extend = 0;
    }
    record_click(pws, target, line);
    if (target) {
      if ((exit == list_line_down || exit == list_line_up) && hit_item && hit_item->rows > 1) {
        if (target != pws.cur_prompt &&
            !same_group(pws, target, pws.cur_prompt)) {
          pws.select_from = pws.select_to = 0;
          prompt(redisplay_prompt, pws.cur_prompt);
        }
        pws.prev_prompt = 0;
        set_flag(pws, lines_by_two);
        cycles.list_target = target;
        cycles.list_line = line;
        pws.exit_code = exit == list_line_down ? line_down : line_up;
        return true;
      }
      if (pws.popup_mode) {
        if (!hit_item || (hit_item->attribute_word & popup_click_bits) != popup_click_bits)
          pmt_exec(target, line, 0);
      } else if (exit == held) {
        if (has_click_entry(pws, target)) {
          pmt_exec(target, line, 0);
        } else {
          if (keyentry::left_button_down()) pws.exit_code = still_down;
          scr_exec(pws.exit_code);
        }
      } else if (exit != release) {
        pmt_exec(target, line, 0);
      }
    } else {
      scr_exec(pws.exit_code);
    }
    if (!cursor_valid(pws)) back_to_step(pws, cycles);
    const bool stays = target && pws.cur_prompt && pws.exit_code == still_down &&
                       !is_picture_prompt(hit_item);
    if (stays || pws.popup_escape || has_flag(pws, close_screen)) return true;
    back_to_step(pws, cycles);
    pws.clicked_line = 0;
    pws.prev_prompt = 0;
    pws.exit_code = 0;
  }
  pws.cycle_mark = 1;
  if (line != no_line) clear_flag(pws, goto_prompt);
  return false;
}

void run_input_cycles(PWS& pws, field_request& request, input_cycles& cycles) {
  for (int cycle = 0; cycle < max_input_cycles; ++cycle) {
    if (!has_flag(pws, no_in_input)) pws.in_input = 1;
    uint16_t target = 0, line = 0;
    if (pws.popup_escape) {
      pws.exit_code = elsewhere;
      pws.popup_escape = 0;
      pws.mouse_event = keyentry::mouse_event::click;
    } else {
      // The hover poll: what lies under the mouse now.
      pws.exit_code = 0;
      const uint8_t mark = pws.cycle_mark;
      pws.cycle_mark = 0;
      pws.mouse_event = keyentry::mouse_event::hover_poll;
      uint16_t hover_target = pws.mouse_target, hover_line = 0;
      standard_mouse(&hover_target, &hover_line);
      pws.cycle_mark = mark;
      wait_for_release(pws);

      if (clear_flag(pws, tip_pending)) {
        // The mouse left the tip that showed for another line: the tip is raised there, as that
        // prompt's entries run for the hover.
        pws.exit_code = tip_follows_exit;
        pws.mouse_event = keyentry::mouse_event::right_click;
        if (take_click(pws, cycles, mouse_result::nothing, pws.mouse_prompt, pws.mouse_line))
          return;
        continue;
      }
      request.target = pws.mouse_target;
      request.target_line = 0;
      ask_input_engine(request);
      if (!keyentry::is_mouse_event(pws.mouse_event) ||
          pws.mouse_event == keyentry::mouse_event::hover_poll) {
        pws.prev_prompt = 0;
        pws.clicked_line = pws.cur_line;
        return;
      }
      target = request.target;
      line = request.target_line;
    }
    keep_typed_text(pws, cycles);
    if (pws.scroll_repeat == 0) pws.repeat_waited = 0;
    int hit = mouse_result::nothing;
    if (pws.exit_code != keep_target) {
      set_flag(pws, finding_click_target);
      hit = standard_mouse(&target, &line);
      clear_flag(pws, finding_click_target);
    }
    if (take_click(pws, cycles, hit, target, line)) return;
  }
}

void end_input_cycles(PWS& pws, const input_cycles& cycles) {
  pws.in_input = 0;
  if (cycles.list_target != 0) {
    pws.cur_prompt = cycles.list_target;
    pws.cur_line = cycles.list_line;
  }
  // A click that takes the cursor elsewhere leaves the prompt of the step without the frames the
  // mouse drew around it as the current prompt, as a key that moves on does.
  if (pws.cur_prompt != cycles.prompt && !same_group(pws, pws.cur_prompt, cycles.prompt)) {
    take_mouse_frames(cycles.prompt);
  }
}

}  // namespace screen
