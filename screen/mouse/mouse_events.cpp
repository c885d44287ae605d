#include "screen/mouse/mouse_events.h"

#include <cstdlib>

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "screen/mouse/mouse_call.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/paint_flags.h"

namespace screen {
namespace {

constexpr uint16_t standard_mouse_id = 331;
constexpr int16_t screen_unpainted = -1;
constexpr uint32_t drag_as_move = 0x4000000;  // `flag_word_8`: 525 is taken as 510

using namespace mouse_event_code;

void press_reset(PWS& pws) {
  pws.press_line = 0;
  pws.hot_prompt = 0;
  pws.pressed_prompt = pws.cur_prompt;
  if (pws.anchor_prompt) pws.anchor_prompt = pws.anchor_extend = pws.link_group_hit = 0;
}

// Runs the steps for the event.
void run(mouse_call& call) {
  PWS& pws = call.pws;
  // Every press forgets a quick click on a scroll bar that got no release: the press either
  // notes a new one or holds the button, which scrolls by itself.
  if (call.pressing()) pws.click_bar = pws.click_bar_zone = 0;
  switch (call.event) {
    case right_press:
      mouse_hit(call);
      pws.context_prompt = call.target;
      pws.context_line = static_cast<uint16_t>(std::abs(call.line));
      call.target = 0;
      call.result = mouse_result::move_cursor;
      return;
    case release:
      if (mouse_release(call) != mouse_next::done) end_step(call);
      return;
    case held:
      mouse_hit(call);
      if (call.line < 0) {
        pws.button_held = 0;
        if (release_handling(call) != mouse_next::done) end_step(call);
        return;
      }
      pws.button_held = 1;
      press_reset(pws);
      break;
    case press:
      pws.drag_started = 0;
      pws.hover_x = 0;
      press_reset(pws);
      break;
    case drag_moved:
      if (pws.flag_word_8.has(drag_as_move)) {
        call.event = moved;
      } else {
        call.drag_move = true;
      }
      break;
    case moved:
    case wheel:
    case hover_poll: break;
    default:
      mouse_hit(call);
      end_step(call);
      return;
  }
  if (common_handling(call, call.is(held)) != mouse_next::done) end_step(call);
}

}  // namespace

void mouse_hit(mouse_call& call) {
  uint16_t zone = 0;
  const uint32_t hit = mouse_hit_test(&zone);
  call.target = call.hit_target = static_cast<uint16_t>(hit);
  call.line = static_cast<int16_t>(hit >> 16);
  call.zone = zone;
}

mouse_next common_handling(mouse_call& call, bool hit_done) {
  PWS& pws = call.pws;
  if (!hit_done) mouse_hit(call);
  if (call.is(press)) {
    // The second press of a double click keeps the 3 that the input library gave it.
    constexpr uint16_t double_click_kind = 3;
    pws.click_kind = pws.double_click ? double_click_kind : call.zone;
    pws.click_prompt = call.hit_target;
    pws.click_line = static_cast<uint16_t>(call.line > 0 ? call.line : 0);
    if (has_flag(pws, button_mode) && !is_button_target(call.target)) call.target = 0;
  }
  if (call.line < 0) {
    pws.button_row = static_cast<int16_t>(-call.line);
  } else if (is_button_target(call.target) && call.line > 0) {
    pws.button_row = 1;
  }
  if (call.drag_move && static_cast<uint16_t>(call.line) != pws.select_to) call.line_changed = true;
  if (call.pressing() && call.target == 0 && pws.drag_scrollbar == 0) {
    pws.popup_escape = pws.list_owner == 0 && pws.popup_mode && pws.popup_depth ? 1 : 0;
  }
  if (call.target >= first_free_area_target) {
    call.event = moved;
  } else {
    for (auto step : {drop_down_step, selection_scroll_step, scroll_bar_step, hot_picture_step}) {
      const mouse_next next = step(call);
      if (next == mouse_next::done || next == mouse_next::end) return next;
      if (next == mouse_next::free_area) break;
    }
  }
  free_area_step(call);
  return frame_step(call);
}

void end_step(mouse_call& call) {
  PWS& pws = call.pws;
  if (call.is(press) && prompt_target(pws, call.target) && !is_scroll_bar(pws, call.target) &&
      !call.scroll_mark) {
    pws.cur_prompt = call.target;
    pws.cur_line = static_cast<uint16_t>(call.line);
    call.result = mouse_result::move_cursor;
  } else if (call.scroll_mark) {
    call.result = mouse_result::repaint;
  } else if (call.is(other_1) || call.is(other_2)) {
    call.result = mouse_result::other_event;
  } else {
    call.result = mouse_result::nothing;
  }
}

int standard_mouse(uint16_t* target, uint16_t* line) {
  const basecore::trace_scope trace(standard_mouse_id);
  PWS* const found = find_pws();
  if (!found || found->screen_painted == screen_unpainted) return mouse_result::nothing;
  PWS& pws = *found;
  const std::array<int32_t, 4> exclude = pws.mouse_exclude_rect;
  const bool excluded = exclude[2] != 0 && pws.draw_dc != dc_handle::none;
  if (excluded) gfx::ExcludeClipRect(pws.draw_dc, exclude[0], exclude[1], exclude[2], exclude[3]);

  mouse_call call{pws, pws.mouse_event};
  call.forced = target && static_cast<int16_t>(*target) < 0;
  run(call);

  if (call.target < first_free_area_target) {
    pws.hot_prompt = call.target;
    pws.pressed_prompt = pws.button_held ? call.target : 0;
  } else {
    pws.hot_prompt = pws.pressed_prompt = pws.mouse_prompt = pws.mouse_line = 0;
  }
  if (target) *target = call.target;
  if (line) *line = static_cast<uint16_t>(call.line);
  if (excluded) gfx::SelectClipRgn(pws.draw_dc, gdi_handle::none);
  return call.result;
}

}  // namespace screen
