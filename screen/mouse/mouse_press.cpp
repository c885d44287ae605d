// A press held on a prompt: click-to-cycle values, the start of a line selection, and the pressed
// look of the prompt or of its list's bar.
#include <cctype>
#include <cstdlib>
#include <string>

#include "common/shared_block.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "screen/mouse/line_selection.h"
#include "screen/mouse/mouse_call.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

using namespace mouse_event_code;

constexpr int cycle_list_field = 29;  // of the screen record: the characters a click cycles
// Either bit lets a click cycle the value. 0x200 is enough by itself and also makes the search
// pass over digits.
constexpr uint64_t cycle_bits = 0x8 | 0x200, cycle_skips_digits = 0x200;
constexpr uint32_t cycled = 0x10000000, cycle_quiet = 0x8000000;  // `flag_word_3`
constexpr uint32_t own_look = 0x40000000;  // label's second style value, low half
constexpr uint32_t press_mode = 0xC000, other_group_mode = 1;
constexpr uint32_t press_line_moved = 0x100, press_elsewhere = 0x80;  // `flag_word_2`
constexpr uint32_t moving_bar = 0x800;                                // `flag_word_2`
constexpr uint32_t bar_left_to_owner = 0x20000000;                    // `flag_word_3`
constexpr uint32_t bar_call = 0x8;                                    // `flag_word_7`
constexpr uint32_t press_shown = 0x4;                                 // `flag_word_3`
constexpr uint32_t value_no_line = 0x8000000, value_line_kept = 0x80000000;
constexpr int32_t selection_slack = 3;
constexpr uint32_t bar_row_flags = 8;
constexpr uint32_t repaint_line = 0xa, repaint_press = 0x4a, link_hit = 0x40, values_only = 2;

int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// The next character of the prompt's cycle list after its value's first one.
void cycle_value(mouse_call& call, const prompt_item& item) {
  PWS& pws = call.pws;
  if (!(item.attribute_word & cycle_bits) || !pws.screen_record) return;
  const std::string mask = field::fld_text(pws.screen_record, screen_field::mask, call.target);
  // Only a mask that is exactly "*" or begins with '@' lets the value cycle; an empty mask stops
  // here.
  if (mask != "*" && (mask.empty() || mask[0] != '@')) return;
  const std::string list = field::fld_text(pws.screen_record, cycle_list_field, call.target);
  if (list.empty()) return;
  const int line = call.line > 0 ? call.line : 1;
  const std::string value = field::fld_text(field::screen_data, call.target, line);
  // The first character stands unless the search below finds a later one: for an empty value, for
  // a value not in the list, and after the last entry. With the list "YN", a value of 'y' is found
  // at 0 and gives 'N'; 'N' is found at 1, nothing follows it, and 'Y' comes back.
  char next = list[0];
  if (!value.empty()) {
    const int now = upper(value[0]);
    size_t at = 0;
    while (at < list.size() && upper(list[at]) != now) ++at;
    for (size_t k = at + 1; k < list.size(); ++k) {
      // A repeat of the current character, in either case, is passed over, since taking it would
      // leave the value as good as unchanged.
      if (upper(list[k]) == now) continue;
      if ((item.attribute_word & cycle_skips_digits) &&
          std::isdigit(static_cast<unsigned char>(list[k]))) {
        continue;
      }
      next = list[k];
      break;
    }
  }
  field::fld_put(field::screen_data, call.target, line, std::string(1, next));
  set_flag(pws, data_changed);
  set_flag(pws, goto_prompt);
  pws.cur_prompt = call.target;
  loadpmtfuncs(pws.screen_record);
  if (!pws.flag_word_3.has(cycle_quiet)) pws.flag_word_3.set(cycled);
}

// The mouse stands where the last repaint was made: nothing to repaint.
bool unmoved(const mouse_call& call) {
  const PWS& pws = call.pws;
  return pws.mouse_x == pws.hover_x && pws.mouse_x == pws.caret_x &&
         call.target == pws.pressed_prompt;
}

// Records the group and line that the next repaint_grouped() compares with, even when the painting
// is skipped because the owner paints the bar or the mouse has not moved. moving_bar stays set for
// the whole call, so a return added in the middle would have to clear it.
void move_bar(mouse_call& call, uint32_t mode) {
  PWS& pws = call.pws;
  pws.flag_word_2.set(moving_bar);
  const uint16_t line = static_cast<uint16_t>(call.line);
  pws.bar_group = group_of(pws, call.target);
  pws.bar_line = line;
  // The prompt that the shared block names paints its own bar while the flag says so.
  const auto* const shared = static_cast<const shared_block*>(pws.lib_slots[lib_slot::shared_block]);
  const bool left_to_owner = pws.flag_word_3.has(bar_left_to_owner) && shared &&
                             shared->link_prompt == call.target;
  if (!left_to_owner && !unmoved(call)) {
    pws.hover_x = pws.mouse_x;
    pws.press_line = pws.cur_line = line;
    if (call.drag_move && call.line_changed) {
      pws.select_to = line;
      display_prompt(mode | values_only);
    }
    // link_group_hit is read here, which is why repaint_grouped() clears it only after the call.
    display_prompt(mode | repaint_line | (pws.link_group_hit ? link_hit : 0));
    pws.flag_word_7.set(bar_call);
    hi_lo_bar(1, bar_row_flags);
    pws.flag_word_7.clear(bar_call);
  }
  pws.flag_word_2.clear(moving_bar);
}

// Chooses by what changed since the last bar. Another line, or the first bar of a group, moves the
// bar in other_group_mode. The same line on the current prompt, with no other prompt pressed,
// repaints just the press. Anything else moves the bar in the caller's mode.
void repaint_grouped(mouse_call& call, uint32_t mode, uint16_t current) {
  PWS& pws = call.pws;
  const auto line = static_cast<uint16_t>(call.line);
  if (line != pws.bar_line) {
    // Once a group has the bar, a new line moves it only in hover mode; otherwise bar_line keeps
    // the old line.
    if (pws.bar_group && !has_flag(pws, hover_mode)) return;
    move_bar(call, other_group_mode);
    pws.link_group_hit = 0;
  } else if (pws.bar_group == 0) {
    if (group_of(pws, current) == 0) return;
    move_bar(call, other_group_mode);
    pws.link_group_hit = 0;
  } else if (call.target == current &&
             (pws.pressed_prompt == 0 || pws.pressed_prompt == call.target)) {
    if (unmoved(call)) return;
    pws.hover_x = pws.mouse_x;
    pws.press_line = pws.cur_line = line;
    // Saved around the repaint so that no change display_prompt() makes to input_flags outlasts
    // it.
    const uint32_t kept = pws.input_flags;
    display_prompt(mode | repaint_press);
    pws.input_flags = kept;
  } else {
    move_bar(call, mode);
  }
}

void repaint_single(mouse_call& call, uint32_t mode, const prompt_item& item) {
  PWS& pws = call.pws;
  if (has_flag(pws, no_press_repaint) || has_flag(pws, button_mode) || unmoved(call)) return;
  const auto line = static_cast<uint16_t>(call.line);
  // This makes the next press_step() on the same target count as on the pressed prompt, which the
  // start of a selection depends on.
  pws.pressed_prompt = call.target;
  pws.hover_x = pws.mouse_x;
  if (call.drag_move && call.line_changed) {
    pws.cur_line = pws.select_to = line;
    display_prompt(mode | repaint_line);
  }
  const auto second = low_word(item.value_area.style_values[1]);
  pws.press_line = line;
  pws.cur_line = (second & value_no_line) && !(second & value_line_kept) ? 0 : line;
  keyentry::flush_keys();
  display_prompt(mode | repaint_press);
  pws.press_line = pws.cur_line = line;
}

}  // namespace

// Points cur_prompt and cur_line at the target while the repaint functions run, then puts both
// back. The anchor, the selected range and drag_started are not put back, because the next call of
// the same drag builds on them.
void press_step(mouse_call& call) {
  PWS& pws = call.pws;
  const prompt_item* const item = prompt_target(pws, call.target);
  if (!item) return;
  const bool on_pressed = call.target == pws.pressed_prompt;
  // The prompt already pressed gets press_mode unless it has own_look. Otherwise the mode is 0
  // inside the current prompt's group and 1 outside it, also for a target without a group, since
  // same_group() is then false.
  const uint32_t mode = on_pressed && !(low_word(item->label_area.style_values[1]) & own_look)
                            ? press_mode
                        : same_group(pws, call.target, pws.cur_prompt) ? 0
                                                                       : other_group_mode;
  if (call.pressing() && (call.target == pws.cur_prompt || is_rows_type(pws, call.target))) {
    cycle_value(call, *item);
  }
  // Saved after cycle_value(), which may have made the target the current prompt; saved earlier,
  // the restore at the end would undo that.
  const uint16_t current = pws.cur_prompt, line = pws.cur_line;
  if (call.line > 0) {
    if (pws.press_line == 0) pws.press_line = line;
    pws.cur_prompt = call.target;
    pws.cur_line = static_cast<uint16_t>(call.line);
    if (on_pressed) {
      if (static_cast<uint16_t>(call.line) != pws.press_line) {
        pws.cur_line = pws.press_line;
        pws.hover_x = 0;
        pws.flag_word_2.set(press_line_moved);
      }
    } else {
      pws.flag_word_2.set(press_elsewhere);
    }
  }
  if (on_pressed && call.zone == hit_zone::value_inside && !is_rows_type(pws, call.target) &&
      !pws.popup_mode) {
    // One axis is enough, and the distance must exceed the slack: 3 pixels from the press point is
    // still a click, 4 begins a selection.
    const bool moved = std::abs(pws.mouse_x - pws.press_x) > selection_slack ||
                       std::abs(pws.mouse_y - pws.press_y) > selection_slack;
    if (moved && !pws.drag_started) {
      // The selection begins at the line pressed; its end follows the drag.
      pws.anchor_prompt = call.target;
      pws.anchor_line = static_cast<uint16_t>(call.line);
      pws.select_from = pws.select_to = pws.anchor_line;
      pws.drag_started = 1;
    } else if (pws.drag_started) {
      pws.anchor_prompt = call.target;
    } else {
      pws.drag_started = 0;
    }
  } else {
    // Off the pressed prompt's value the drag ends, so coming back has to pass the distance test
    // again and sets a new anchor line.
    pws.drag_started = 0;
  }
  if (group_of(pws, call.target) && !call.is(hover_poll)) {
    repaint_grouped(call, mode, current);
  } else {
    repaint_single(call, mode, *item);
  }
  // The lines the drag went over show selected, up to the line under the mouse.
  if (pws.drag_started && call.drag_move && same_group(pws, call.target, pws.anchor_prompt)) {
    // A line of 0 or less leaves the end of the selection where it was. Prompts without a group do
    // not get here, as same_group() is false for them.
    if (call.line > 0) pws.select_to = static_cast<uint16_t>(call.line);
    draw_selection(pws, call.target, pws.cur_line);
  }
  // These flags describe this one press to the painting above and must not carry over into the
  // next call.
  pws.flag_word_3.clear(press_shown);
  pws.flag_word_2.clear(press_line_moved | press_elsewhere);
  pws.cur_prompt = current;
  pws.cur_line = line;
}

}  // namespace screen
