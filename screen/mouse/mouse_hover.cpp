// The mouse over prompts: the hot picture, links, the free area, and the hover and pressed frames.
#include <algorithm>
#include <utility>

#include "platform/basecore/object_table.h"
#include "platform/keyentry/mouse_input.h"
#include "screen/graphics/picture_painting.h"
#include "screen/mouse/buttons.h"
#include "screen/mouse/hot_links.h"
#include "screen/mouse/hot_spots.h"
#include "screen/mouse/mouse_call.h"
#include "screen/mouse/mouse_events.h"
#include "screen/mouse/mouse_frames.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

using namespace mouse_event_code;

constexpr uint32_t hot_area_high = 0x40000;  // label's first style value, high half
constexpr uint32_t repaint_hot_picture = 0x10004, repaint_bar = 0x10000;  // `prompt`
constexpr size_t hot_picture_slot = 1, current_picture_slot = 2, plain_picture_slot = 0;
constexpr uint32_t sync_keys_marked = 0x20000000;  // `flag_word_1`, around `input_sync`
constexpr uint32_t sync_asked = 0x2000000;         // `flag_word_6`
constexpr uint32_t sync_running = 0x80000;         // `flag_word_4`
constexpr uint32_t free_area_quiet = 0x20000;      // `flag_word_5`
constexpr uint32_t zone_3_pending = 0x10000000;    // `flag_word_6`
constexpr uint32_t frame_flag_current = 0x8, frame_flag_rows = 0x2000;
constexpr uint32_t bar_row_frame = 0x48, group_press_frame = 0x2008;
constexpr uint16_t button_normal = 1;  // `display_button` state
constexpr uint32_t plain_repaint = 3, group_bar = 0x42, group_bar_hit = 0x4042;
// Set around the repaint that shows a picture hot.
constexpr uint32_t picture_hot_4 = 0x40, picture_hot_3 = 0x8000, picture_hot_2 = 0x800;

bool hot_area(const prompt_item& item) {
  return high_word(item.label_area.style_values[0]) & hot_area_high;
}

// The rectangle that lights the prompt's picture, window pixels.
rectangle picture_rectangle(const prompt_item& item, bool rows_type) {
  if (hot_area(item)) {
    const display_area& v = item.value_area;
    return {v.x, v.y, v.x + v.width, v.y + v.height};
  }
  const picture_record* const picture = item.picture_handles[hot_picture_slot];
  const display_area& l = item.label_area;
  const int32_t width = picture ? picture->display_width : 0;
  const int32_t height = picture ? picture->display_height : 0;
  const int32_t px = picture ? picture->x_offset : 0, py = picture ? picture->y_offset : 0;
  if (rows_type) {
    const int32_t x = l.x + (l.e3 + px < 0 ? 1 : 0), y = l.y + (l.e1 + py < 0 ? 1 : 0);
    return {x, y, std::max(x + width, l.x + l.width), std::max(y + height, l.y + l.height)};
  }
  const int32_t x = l.x + l.e3 + item.picture_x + px, y = l.y + l.e1 + item.picture_y + py;
  return {x, y, x + width, y + height};
}

void drop_hot_picture(PWS& pws) {
  basecore::object_op(basecore::release_gdi_entry, std::exchange(pws.hot_picture_rect, nullptr));
  pws.hot_picture_prompt = 0;
}

// Picture hover: true when the target has a hot picture or hot area (the links are then left).
bool hot_picture(mouse_call& call) {
  PWS& pws = call.pws;
  const bool open_list_over =
      pws.lbx_prompt && pws.lbx_prompt == pws.list_owner && call.target <= pws.prompt_count;
  bool qualifies = !pws.button_held && !pws.picture_hover_off &&
                   ((prompt_target(pws, call.target) &&
                     (call.target == pws.cur_prompt || is_rows_type(pws, call.target))) ||
                    open_list_over);
  if (qualifies && call.target == 0) call.target = pws.lbx_prompt;
  const prompt_item* const item = qualifies ? prompt_target(pws, call.target) : nullptr;
  if (item && (item->picture_handles[hot_picture_slot] || hot_area(*item))) {
    const bool rows = is_rows_type(pws, call.target);
    const rectangle r = picture_rectangle(*item, rows);
    const bool inside = hot_area(*item) || (pws.mouse_x >= r.left && pws.mouse_x <= r.right &&
                                            pws.mouse_y >= r.top && pws.mouse_y <= r.bottom);
    if (!inside) {
      if (pws.hot_picture_prompt) drop_hot_picture(pws);
    } else if (call.target != pws.hot_picture_prompt &&
               !(pws.popup_mode && !(call.zone == hit_zone::label_inside && rows))) {
      drop_hot_picture(pws);
      pws.hot_picture_rect = basecore::object_op(
          basecore::make_area, nullptr, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
          static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
      pws.flag_word_4.set(picture_hot_4);
      pws.flag_word_3.set(picture_hot_3);
      pws.flag_word_2.set(picture_hot_2);
      prompt(repaint_hot_picture, call.target);
      pws.flag_word_4.clear(picture_hot_4);
      pws.flag_word_3.clear(picture_hot_3);
      pws.flag_word_2.clear(picture_hot_2);
      pws.hot_picture_prompt = call.target;
    }
    return true;
  }
  if (const uint16_t recorded = pws.hot_picture_prompt) {
    drop_hot_picture(pws);
    const prompt_item* const was = prompt_target(pws, recorded);
    if (was && call.target == recorded && (!pws.popup_mode || is_rows_type(pws, recorded))) {
      const bool current = recorded == pws.cur_prompt && was->picture_handles[current_picture_slot];
      if (current || was->picture_handles[plain_picture_slot]) {
        display_bitmap(recorded, current ? current_picture_slot + 1 : plain_picture_slot + 1);
      }
    }
  }
  return false;
}

uint16_t rows_flag(const prompt_item* item) {
  return item && item->rows >= 2 ? frame_flag_rows : 0;
}

// The hot prompt the mouse left loses its frame.
void leave_hot_prompt(mouse_call& call) {
  PWS& pws = call.pws;
  const uint16_t hot = pws.hot_prompt;
  if (!hot || hot == call.target || hot == pws.cur_prompt) return;
  const prompt_item* const item = prompt_target(pws, hot);
  if (!item) {
    const button_record* const button = hot >= first_button_handle && hot <= last_button_handle
                                            ? pws.buttons[hot - first_button_handle]
                                            : nullptr;
    if (!is_button_target(hot) || (button && (button->flags & button_flag::no_repaint))) return;
  }
  if (item && same_group(pws, hot, pws.cur_prompt)) {
    hot_spot_onoff(frame_flag_current | rows_flag(item), &item->value_area, &pws.style_value, hot,
                   0, 0);
    const uint16_t of = prompt_target(pws, call.target) ? call.target : hot;
    const uint16_t group = group_of(pws, of) ? group_of(pws, of) : of;
    if (group == pws.bar_group && pws.bar_line) {
      hot_spot_onoff(bar_row_frame, &item->value_area, &pws.style_value_hot, hot,
                     static_cast<int16_t>(shown_row(pws, hot, pws.bar_line)), 0);
    }
  } else {
    if (item && hot_area(*item)) prompt(repaint_bar, hot);
    const uint16_t line = pws.cur_line;
    pws.cur_line = 1;
    prompt_mouse_turnon(rows_flag(item), hot);
    pws.cur_line = line;
  }
  pws.hot_prompt = 0;
}

// The prompt pressed before is shown as not pressed once the mouse is elsewhere.
void release_pressed_look(mouse_call& call) {
  PWS& pws = call.pws;
  const uint16_t pressed = pws.pressed_prompt;
  bool changed =
      (pressed && pressed != call.target) ||
      (!pressed && pws.button_held &&
       ((prompt_target(pws, call.target) && call.target != pws.cur_prompt) || call.is(press)));
  if (call.target == 0 || call.target >= first_free_area_target) {
    changed = changed && (pressed != pws.cur_prompt || is_pressed_style(pws, pws.cur_prompt));
  }
  if (!changed) return;
  if (pressed > pws.prompt_count) {
    display_button(pressed, button_normal);
    return;
  }
  pws.mouse_target = 0;
  if (is_button_target(call.target) || call.target >= first_free_area_target) return;
  if (call.target == 0) call.target = pws.cur_prompt;
  const uint16_t current = pws.cur_prompt, line = pws.cur_line;
  if (pressed) pws.cur_prompt = pressed;
  const uint16_t shown = pws.cur_prompt;
  const prompt_item* const item = prompt_target(pws, shown);
  if (!item) {
    pws.cur_prompt = current;
    return;
  }
  const uint16_t group = group_of(pws, shown);
  const bool rows_target = is_rows_type(pws, call.target);
  if (same_group(pws, call.target, shown) ||
      (rows_target && !is_rows_type(pws, shown) &&
       (group == 0 || group == group_of(pws, call.target)))) {
    hot_spot_onoff(item->rows >= 2 ? group_press_frame : 0, &item->value_area, &pws.style_value,
                   shown, -1, 0);
  } else if (!rows_target || group == 0 || group == group_of(pws, call.target)) {
    pws.cur_line = 1;
    if (group != 0 && group == pws.link_group) {
      hot_spot_onoff(item->rows >= 2 ? group_press_frame : 0, &item->value_area, &pws.style_value,
                     shown, -1, 0);
    } else if (!has_flag(pws, no_press_repaint) &&
               (!pws.popup_mode || !is_rows_type(pws, shown) || rows_target)) {
      display_prompt(plain_repaint);
    }
  }
  if (group != 0 && group != group_of(pws, current)) {
    pws.cur_line = pws.bar_line;
    display_prompt(pws.link_group_hit ? group_bar_hit : group_bar);
  }
  pws.cur_prompt = current;
  pws.cur_line = line;
}

}  // namespace

mouse_next hot_picture_step(mouse_call& call) {
  PWS& pws = call.pws;
  if (hot_picture(call)) return mouse_next::free_area;
  if (call.is(hover_poll))
    return call.target == pws.hot_prompt ? mouse_next::end : mouse_next::free_area;
  if (!prompt_target(pws, call.target)) {
    clear_link_text();
    return mouse_next::free_area;
  }
  hot_link_mouse(call.target, static_cast<uint16_t>(call.line), call.event);
  return mouse_next::go_on;
}

void free_area_step(mouse_call& call) {
  PWS& pws = call.pws;
  const bool quiet_free_area = call.target >= first_free_area_target &&
                               !pws.flag_word_5.has(free_area_quiet) && !call.is(press) &&
                               !call.is(release) && !pws.button_held;
  if (!quiet_free_area && !pws.flag_word_6.has(sync_asked)) return;
  do {
    pws.flag_word_4.set(sync_running);
    pws.flag_word_1.set(sync_keys_marked);
    keyentry::input_sync();
    pws.flag_word_1.clear(sync_keys_marked);
    pws.flag_word_6.clear(sync_asked);
    pws.flag_word_4.clear(sync_running);
  } while (call.target < first_free_area_target && pws.flag_word_6.has(sync_asked));
}

mouse_next frame_step(mouse_call& call) {
  PWS& pws = call.pws;
  if (call.is(press) && has_flag(pws, button_mode) && call.target == 0) {
    call.target = pws.yes_default ? first_button_handle : first_button_handle + 1;
  }
  const button_record* const button =
      call.target >= first_button_handle && call.target <= last_button_handle
          ? pws.buttons[call.target - first_button_handle]
          : nullptr;
  const bool same_row =
      !button || !(button->flags & button_flag::list_button) || pws.button_row == button->shown_row;
  // Nothing under the mouse is no match for a hot prompt that is none: the frame the mouse left
  // must still go.
  const bool unchanged =
      call.target == pws.hot_prompt || (call.target != 0 && call.target == pws.pressed_prompt);
  if (unchanged && !call.forced && !pws.button_held && same_row) {
    if (call.zone == hit_zone::label_inside && pws.flag_word_6.clear(zone_3_pending)) {
      pws.hot_prompt = pws.mouse_prompt = call.target;
      pws.mouse_line = static_cast<uint16_t>(call.line);
    }
    return mouse_next::end;
  }
  if (pws.cur_prompt == 0) pws.cur_prompt = 1;
  leave_hot_prompt(call);
  release_pressed_look(call);
  if (prompt_target(pws, call.target) || (call.target != 0 && call.target < first_button_target)) {
    pws.hot_prompt = pws.mouse_prompt = call.target;
    pws.mouse_line = static_cast<uint16_t>(call.line);
    if (!pws.button_held) {
      pws.pressed_prompt = 0;
      prompt_mouse_turnon(frame_flag_current, call.target);
      if (pws.cur_prompt != call.target) prompt_mouse_turnon(frame_flag_current, pws.cur_prompt);
    } else {
      press_step(call);
    }
  } else if (pws.hot_prompt && !pws.button_held) {
    prompt_mouse_turnon(frame_flag_current, pws.cur_prompt);
  }
  if (call.is(release) || call.is(held)) {
    call.result = call.scroll_mark ? mouse_result::repaint : mouse_result::move_cursor;
    return mouse_next::done;
  }
  return mouse_next::end;
}

}  // namespace screen
