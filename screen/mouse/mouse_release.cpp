// The release of the left button: the end of a thumb drag, the default button of button mode, and
// where the cursor goes.
#include <utility>

#include "common/task_flags.h"
#include "screen/mouse/buttons.h"
#include "screen/mouse/mouse_call.h"
#include "screen/mouse/mouse_events.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

constexpr uint32_t repaint_bar = 0x10000;  // `prompt`
constexpr uint32_t plain_repaint = 3;      // `display_prompt`
constexpr uint16_t yes_button = first_button_handle, no_button = first_button_handle + 1;
constexpr int16_t yes_line = 'Y', no_line = 'N';
constexpr uint16_t button_pressed = 2;  // `display_button` state

// The thumb stays where the mouse left it; a block scroll bar's line is its position + 1.
void settle_thumb(mouse_call& call, uint16_t bar) {
  PWS& pws = call.pws;
  pws.thumb_moved = 1;
  set_thumb_position(bar, keep_stored, keep_stored);
  const prompt_item* const item = prompt_target(pws, bar);
  if (call.line == 0 && item && attribute::is_block_bar(item->attribute_word)) {
    call.line = static_cast<int16_t>(pws.active_thumb_pos + 1);
  }
}

bool button_exists(const PWS& pws, uint16_t handle) {
  return handle >= first_button_handle && handle <= last_button_handle &&
         pws.buttons[handle - first_button_handle] != nullptr;
}

mouse_next to_cursor(mouse_call& call);

}  // namespace

mouse_next mouse_release(mouse_call& call) {
  PWS& pws = call.pws;
  mouse_hit(call);
  // A quick click on a scroll bar's arrow or track (no held button, so nothing scrolled at the
  // press) steps once when it is let go on the same bar, as a held press on that zone would.
  const uint16_t clicked = std::exchange(pws.click_bar, uint16_t{0});
  const uint16_t clicked_zone = std::exchange(pws.click_bar_zone, uint16_t{0});
  if (clicked && clicked == call.target && !pws.drag_scrollbar && !pws.button_held) {
    return scroll_bar_action(call, clicked_zone);
  }
  if (pws.drag_scrollbar) {
    call.target = pws.drag_scrollbar;
    settle_thumb(call, call.target);
    pws.drag_scrollbar = 0;
    call.scroll_mark = true;
  } else if (is_scroll_bar(pws, call.target)) {
    prompt(repaint_bar, call.target);
    settle_thumb(call, call.target);
    // As at the end of a drag, the cursor stays where it is: a scroll bar is no prompt to stop
    // at, and the prompt loop would pass over it for ever.
    call.scroll_mark = true;
  } else if (is_scroll_bar(pws, pws.prev_prompt)) {
    prompt(repaint_bar, pws.prev_prompt);
    settle_thumb(call, pws.prev_prompt);
  } else if ((call.target == 0 || call.target >= first_free_area_target) &&
             has_flag(pws, button_mode)) {
    call.target = pws.yes_default ? yes_button : no_button;
    call.line = pws.yes_default ? yes_line : no_line;
    if (!button_exists(pws, call.target)) return to_cursor(call);
  }
  return release_handling(call);
}

mouse_next release_handling(mouse_call& call) {
  PWS& pws = call.pws;
  const uint16_t target = call.target;
  if (target == 0 || target >= first_free_area_target) return mouse_next::end;
  if (target > pws.prompt_count) {
    const button_record* const button =
        button_exists(pws, target) ? pws.buttons[target - first_button_handle] : nullptr;
    if (!button || !(button->flags & button_flag::list_button))
      display_button(target, button_pressed);
    pws.hot_prompt = pws.pressed_prompt = 0;
    const mouse_next next = common_handling(call, true);  // keeps a default button
    if (next != mouse_next::done) end_step(call);
    return mouse_next::done;
  }
  if (target == pws.cur_prompt) {
    if (static_cast<uint16_t>(call.line) == pws.cur_line && !pws.popup_mode) return mouse_next::end;
    return to_cursor(call);
  }
  const prompt_item* const current = prompt_target(pws, pws.cur_prompt);
  if (!is_rows_type(pws, target) &&
      !(current && (high_word(current->attribute_word) & hover_mode_bit)) &&
      !same_group(pws, target, pws.cur_prompt)) {
    display_prompt(plain_repaint);
    pws.link_group_hit = 0;
  }
  uint16_t pressed = pws.pressed_prompt;
  if (pressed >= first_free_area_target) pressed -= first_free_area_target;
  if (pressed >= first_button_target) pressed -= first_button_target;
  if (pressed >= pws.prompt_count) pressed = 1;
  if (prompt_target(pws, pressed) && !is_scroll_bar(pws, pressed) && pressed != pws.cur_prompt) {
    pws.cur_prompt = pressed;
    display_prompt(plain_repaint);
  }
  if (call.scroll_mark) {
    call.line = static_cast<int16_t>(pws.cur_line);
    call.result = mouse_result::repaint;
    return mouse_next::done;
  }
  pws.cur_prompt = target;
  return to_cursor(call);
}

namespace {

// The cursor goes to the target's line, or back to the anchor of a selection being extended.
mouse_next to_cursor(mouse_call& call) {
  PWS& pws = call.pws;
  pws.cur_line = static_cast<uint16_t>(call.line);
  if (pws.anchor_prompt && pws.anchor_extend && call.target != pws.anchor_prompt) {
    pws.cur_prompt = call.target = pws.anchor_prompt;
    pws.cur_line = pws.anchor_line;
    call.line = static_cast<int16_t>(pws.anchor_line);
  }
  pws.hot_prompt = pws.pressed_prompt = 0;
  call.result = call.scroll_mark ? mouse_result::repaint : mouse_result::move_cursor;
  return mouse_next::done;
}

}  // namespace

}  // namespace screen
