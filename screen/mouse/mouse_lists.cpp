// The mouse on lists: drop-down arrows and the open choice list, the auto-scroll of a line
// selection, and scroll bars.
#include <cstdlib>

#include "platform/keyentry/key_queue.h"
#include "screen/mouse/drop_down.h"
#include "screen/mouse/line_selection.h"
#include "screen/mouse/mouse_call.h"
#include "screen/mouse/mouse_events.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

using namespace mouse_event_code;

constexpr uint16_t exit_arrow_pressed = 52;
constexpr uint16_t exit_list_closed = 6, exit_list_closed_held = 33;
constexpr uint32_t list_kept = 0x800;  // `flag_word_3`: clicks on buttons reach the list
constexpr uint32_t requeueing = 0x8;                // `flag_word_11`, around the re-queued click
constexpr uint32_t repaint_bar = 0x12000;           // `prompt`
constexpr int32_t snap_back_distance = 30;
constexpr uint16_t snap_back_zone = 9;
constexpr uint16_t first_repaint_exit = 41, last_repaint_exit = 44;

void repaint_open_arrow(PWS& pws) {
  const uint16_t row = shown_row(pws, pws.lbx_prompt, pws.lbx_line);
  if (has_flag(pws, arrow_drawn_pressed) &&
      (!mouse_left_down() || !touching_lbx_button(pws.lbx_prompt, row))) {
    paint_lbx_button(0, pws.lbx_prompt, row);
  }
  paint_lbx_button(1, pws.lbx_prompt, row);
}

// The zone of a press on a scroll bar: 0 the thumb, 1 to 8 the page and arrow zones.
uint16_t bar_zone(const PWS& pws, const mouse_call& call, const prompt_item& bar) {
  if (call.zone == 0 || call.zone == hit_zone::value_band || call.zone == hit_zone::value_inside) {
    return 0;
  }
  const display_area& track = bar.label_area;
  const display_area& thumb = bar.value_area;
  if (attribute::is_horizontal_bar(bar.attribute_word)) {
    if (pws.mouse_x < track.x + track.e3) return 3;
    if (pws.mouse_x > track.x + track.width - track.e4) return 4;
    return pws.mouse_x < thumb.x ? 1 : 2;
  }
  if (pws.mouse_y < track.y + track.e1) return 7;
  if (pws.mouse_y > track.y + track.height - track.e2) return 8;
  return pws.mouse_y < thumb.y ? 5 : 6;
}

// During a drag away from the bar: back to the start beyond 30 pixels on any side.
uint16_t drag_zone(const PWS& pws, const prompt_item& bar) {
  const display_area& track = bar.label_area;
  const int32_t left = track.x, top = track.y;
  const int32_t right = track.x + track.width - 1, bottom = track.y + track.height - 1;
  const bool away =
      left - pws.mouse_x > snap_back_distance || pws.mouse_x - right > snap_back_distance ||
      top - pws.mouse_y > snap_back_distance || pws.mouse_y - bottom > snap_back_distance;
  return away ? snap_back_zone : 0;
}

// A press on an arrow or the track while the button is not (yet) held scrolls nothing now; the
// bar and its zone are kept so that a quick click, released on the same bar, steps once. The
// thumb is left out: without a held button there is no drag to begin.
void note_quick_click(const mouse_call& call) {
  PWS& pws = call.pws;
  if (!call.is(press) || pws.button_held || pws.drag_scrollbar) return;
  const prompt_item* const bar = prompt_target(pws, call.target);
  if (!bar || !is_scroll_bar(pws, call.target)) return;
  const uint16_t zone = bar_zone(pws, call, *bar);
  if (zone == 0) return;
  pws.click_bar = call.target;
  pws.click_bar_zone = zone;
}

}  // namespace

mouse_next drop_down_step(mouse_call& call) {
  PWS& pws = call.pws;
  if (pws.lbx_prompt) repaint_open_arrow(pws);
  if (!call.pressing()) return mouse_next::go_on;
  if (pws.lbx_prompt == 0) {
    const prompt_item* const item = prompt_target(pws, call.target);
    if (item && (item->attribute_word & drop_down_bit) && call.zone == hit_zone::value_band) {
      const uint16_t row = shown_row(pws, call.target, static_cast<uint16_t>(call.line));
      if (touching_lbx_button(call.target, row)) {
        pws.lbx_prompt = call.target;
        pws.lbx_line = static_cast<uint16_t>(call.line);
        pws.exit_code = exit_arrow_pressed;
        paint_lbx_button(1, call.target, row);
      }
    }
    return mouse_next::go_on;
  }
  const bool kept = pws.flag_word_3.has(list_kept);
  if (kept && (call.target >= first_button_target || call.target == pws.prompt_count)) {
    return mouse_next::go_on;  // a click on the list itself
  }
  call.target = 0;
  call.line = 0;
  pws.exit_code = call.is(held) ? exit_list_closed_held : exit_list_closed;
  pws.button_held = 0;
  pws.flag_word_11.set(requeueing);
  keyentry::press_key(press);
  pws.flag_word_11.clear(requeueing);
  pws.lbx_closed_prompt = pws.lbx_prompt;
  pws.lbx_closed_line = pws.lbx_line;
  if (!kept) pws.lbx_prompt = pws.lbx_line = 0;
  call.result = mouse_result::repaint;
  return mouse_next::done;
}

mouse_next selection_scroll_step(mouse_call& call) {
  PWS& pws = call.pws;
  if (call.is(press) || call.is(hover_poll)) return mouse_next::go_on;
  const prompt_item* const item = prompt_target(pws, call.target);
  if (!pws.anchor_prompt || !pws.button_held || !item || is_rows_type(pws, call.target) ||
      is_pressed_style(pws, call.target)) {
    pws.selecting = 0;
    return mouse_next::go_on;
  }
  pws.selecting = 1;
  pws.cycle_mark = 0;
  if (call.target == pws.cur_prompt) return mouse_next::go_on;
  if (const prompt_item* const anchor = prompt_target(pws, pws.anchor_prompt)) {
    const display_area& area = anchor->value_area;
    uint16_t code = pws.mouse_event;
    if (pws.mouse_x < area.x + area.e3) code = scroll_left;
    if (pws.mouse_x > area.x + area.width - area.e4) code = scroll_right;
    if (pws.mouse_y < area.y + area.e1) code = scroll_up;
    if (pws.mouse_y > area.y + area.height - area.e2) code = scroll_down;
    pws.mouse_event = call.event = code;
    // Past the list's top or bottom the selection goes on that way, and the list scrolls with it.
    if (code == scroll_up || code == scroll_down) {
      extend_selection(pws, pws.anchor_prompt, code == scroll_down);
    }
  }
  call.target = pws.anchor_prompt;
  call.line = static_cast<int16_t>(pws.anchor_line);
  call.result = mouse_result::nothing;
  return mouse_next::done;
}

mouse_next scroll_bar_step(mouse_call& call) {
  PWS& pws = call.pws;
  if (call.target == 0 && pws.drag_scrollbar == 0) {
    if (is_scroll_bar(pws, pws.pressed_prompt)) {
      prompt(repaint_bar, pws.pressed_prompt);
      return mouse_next::end;
    }
    return mouse_next::go_on;
  }
  if (pws.drag_scrollbar && pws.button_held) call.target = pws.drag_scrollbar;
  if (!pws.button_held || !(is_scroll_bar(pws, call.target) || pws.drag_scrollbar)) {
    note_quick_click(call);
    return mouse_next::go_on;
  }
  if (call.is(hover_poll)) return mouse_next::end;
  const prompt_item* const bar = prompt_target(pws, call.target);
  if (!bar) return mouse_next::go_on;
  // A thumb drag goes on over its own bar as over any other target: the hit test still sees the
  // thumb where it stood before this move, and the mouse beside it is no click on the track.
  const uint16_t zone = pws.drag_scrollbar ? drag_zone(pws, *bar) : bar_zone(pws, call, *bar);
  return scroll_bar_action(call, zone);
}

mouse_next scroll_bar_action(mouse_call& call, uint16_t zone) {
  PWS& pws = call.pws;
  const prompt_item* const bar = prompt_target(pws, call.target);
  if (!bar) return mouse_next::go_on;
  mouse_scrollbar(call.target, zone);
  if (!pws.scroll_stop && pws.exit_code >= first_repaint_exit &&
      pws.exit_code <= last_repaint_exit && pws.scroll_repeat == 0) {
    prompt(repaint_bar, call.target);
  }
  if (attribute::is_block_bar(bar->attribute_word)) {
    call.line = static_cast<int16_t>(pws.active_thumb_pos + 1);
  }
  call.scroll_mark = true;
  call.result = mouse_result::repaint;
  return mouse_next::done;
}

}  // namespace screen
