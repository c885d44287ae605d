// What the mouse does on a scroll bar: the exit code of the zone it works, the thumb following a
// drag, and the thumb put back when the drag went too far away.
#include <algorithm>
#include <array>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t do_scrollbar_id = 310;
constexpr uint16_t drag_thumb_id = 311;
constexpr uint16_t snap_back_id = 312;

constexpr task_flag scroll_action{&PWS::flag_word_5, 0x2000000};  // a scroll bar acted last

// The zone table: the exit code, the `scroll_stop` that holds it back, and whether the zone is
// an arrow (which marks the thumb as moved).
struct zone_action {
  uint16_t exit;
  uint8_t blocked_by;
  bool arrow;
};
constexpr std::array<zone_action, 9> zone_actions{{
    {scroll_exit::drag, scroll_stop_value::none, false},
    {scroll_exit::page_left, scroll_stop_value::horizontal, false},
    {scroll_exit::page_right, scroll_stop_value::horizontal, false},
    {scroll_exit::column_left, scroll_stop_value::horizontal, true},
    {scroll_exit::column_right, scroll_stop_value::horizontal, true},
    {scroll_exit::page_up, scroll_stop_value::vertical, false},
    {scroll_exit::page_down, scroll_stop_value::vertical, false},
    {scroll_exit::line_up, scroll_stop_value::vertical, true},
    {scroll_exit::line_down, scroll_stop_value::vertical, true},
}};

bool is_reversed(const prompt_item& item) { return (item.attribute_word & reversed_bar) != 0; }

// The thumb's place along one direction of its bar.
struct axis {
  int32_t bar_start, lead_margin, trail_margin, bar_length, thumb_length;
};

axis axis_of(const prompt_item& item, bool horizontal) {
  const display_area& bar = item.label_area;
  const display_area& thumb = item.value_area;
  if (horizontal) return {bar.x, bar.e3, bar.e4, bar.width, thumb.width};
  return {bar.y, bar.e1, bar.e2, bar.height, thumb.height};
}

// The drag begins: where the thumb and its position stood, and where the mouse took it.
void begin_drag(PWS& pws, const prompt_item& item, uint16_t prompt, int32_t mouse, int32_t thumb) {
  pws.grab_prompt = prompt;
  pws.grab_offset = static_cast<int16_t>(std::max(0, mouse - thumb));
  pws.grab_origin = static_cast<uint16_t>(thumb);
  const uint32_t stored = item.value_area.scroll_state;
  pws.grab_position = is_reversed(item) ? item.label_area.scroll_state - stored : stored;
}

// The bar repainted where the thumb stood, then the thumb where it stands now.
void repaint_moved_thumb(PWS& pws, prompt_item& item, uint16_t prompt, const rectangle& old) {
  const bool horizontal = attribute::is_horizontal_bar(item.attribute_word);
  const display_area& bar = item.label_area;
  const display_area& thumb = item.value_area;
  if ((horizontal && thumb.height > bar.height) ||
      (attribute::is_block_bar(item.attribute_word) && thumb.width > bar.width)) {
    // The thumb stands out of its bar: what it covered beside the bar is the border's.
    for (const dc_handle dc : {pws.window_dc, pws.back_dc}) {
      if (dc != dc_handle::none) gfx::FillRect(dc, &old, gbl().border_brush);
    }
  }
  set_flag(pws, big_prompt_stays);  // the repaint of the bar shrinks no enlarged prompt
  const bool pass = clear_flag(pws, pass_running);
  const gdi_handle clip = gfx::CreateRectRgn(old.left, old.top, old.right, old.bottom);
  for (const dc_handle dc : {pws.window_dc, pws.back_dc}) {
    if (dc != dc_handle::none) gfx::SelectClipRgn(dc, clip);
  }
  gfx::DeleteObject(clip);
  set_flag(pws, thumb_repaint);
  screen::prompt(prompt_flag::with_values_only, prompt);  // the bar, where the thumb stood
  for (const dc_handle dc : {pws.window_dc, pws.back_dc}) {
    if (dc != dc_handle::none) gfx::SelectClipRgn(dc, gdi_handle::none);
  }
  // The thumb is painted here: its own repaint through `prompt` waits while the button is held.
  paint_thumb(pws, thumb, prompt);
  clear_flag(pws, big_prompt_stays);
  clear_flag(pws, thumb_repaint);
  pws.active_thumb_pos = item.value_area.scroll_state;
  assign_flag(pws, pass_running, pass);
}

// The thumb goes back where the drag began, with the position it had then.
void snap_back(PWS& pws, prompt_item& item, uint16_t prompt) {
  const basecore::trace_scope trace(snap_back_id);
  const uint32_t range = item.label_area.scroll_state;
  item.value_area.scroll_state = is_reversed(item) ? range - pws.grab_position : pws.grab_position;
  if (attribute::is_horizontal_bar(item.attribute_word)) {
    item.value_area.x = pws.grab_origin;
  } else {
    item.value_area.y = pws.grab_origin;
  }
  const int16_t offset = pws.grab_offset;
  pws.drag_scrollbar = 0;
  set_thumb_position(prompt, keep_stored, keep_stored);
  pws.grab_offset = offset;
  pws.snapped_prompt = prompt;
  pws.drag_scrollbar = prompt;
}

}  // namespace

void do_scrollbar(uint16_t prompt, uint16_t zone) {
  const basecore::trace_scope trace(do_scrollbar_id);
  PWS* const found = find_pws();
  prompt_item* const item = found ? item_of(*found, prompt) : nullptr;
  if (!item) return;
  PWS& pws = *found;
  if (zone == scroll_zone::thumb) {
    pws.exit_code = scroll_exit::drag;
    drag_thumb(prompt);
  } else if (zone < zone_actions.size()) {
    const zone_action& action = zone_actions[zone];
    if (action.arrow) pws.thumb_moved = 1;
    if (pws.scroll_stop != action.blocked_by) {
      pws.exit_code = action.exit;
      pws.scroll_repeat = pws.click_repeat;
      pws.scroll_stop = scroll_stop_value::none;
    }
  } else if (zone == scroll_zone::snap_back) {
    snap_back(pws, *item, prompt);
    pws.exit_code = scroll_exit::snapped_back;
    pws.scroll_stop = scroll_stop_value::none;
  } else {
    pws.scroll_repeat = pws.click_repeat;
    pws.scroll_stop = scroll_stop_value::none;
  }
  pws.active_thumb_pos = item->value_area.scroll_state;
  pws.active_thumb_range = item->label_area.scroll_state;
  set_flag(pws, scroll_action);
  pws.active_scrollbar = prompt;
}

void drag_thumb(uint16_t prompt) {
  const basecore::trace_scope trace(drag_thumb_id);
  PWS* const found = find_pws();
  prompt_item* const item = found ? item_of(*found, prompt) : nullptr;
  if (!item || !mouse_left_down()) return;
  PWS& pws = *found;
  pws.drag_scrollbar = prompt;

  const bool horizontal = attribute::is_horizontal_bar(item->attribute_word);
  const axis along = axis_of(*item, horizontal);
  const int32_t mouse = horizontal ? pws.mouse_x : pws.mouse_y;
  const int32_t thumb_now = horizontal ? item->value_area.x : item->value_area.y;
  if (pws.grab_prompt != prompt || pws.grab_origin == 0 || pws.grab_offset < 1) {
    begin_drag(pws, *item, prompt, mouse, thumb_now);
  }

  // The distance of the thumb's leading edge from the start of its track, and the position it
  // stands for: d x range / track, rounded.
  const int64_t range = item->label_area.scroll_state;
  const int32_t track =
      along.bar_length - along.thumb_length - along.trail_margin - along.lead_margin;
  int32_t d = mouse - along.lead_margin - along.bar_start - pws.grab_offset;
  int64_t position = 0;
  if (range == 0 || track <= 0) {
    d = 0;  // nothing to scroll, or a thumb that fills its track: it stays at the start
  } else if (d < 0) {
    // Above the track: a vertical drag lets the mouse keep its place on the thumb, so that the
    // thumb follows it back from the same point.
    if (!horizontal) pws.grab_offset = static_cast<int16_t>(std::max(0, pws.grab_offset + d));
    d = 0;
  } else if (d > track) {
    if (!horizontal) {
      pws.grab_offset = static_cast<int16_t>(
          std::min<int32_t>(along.thumb_length, pws.grab_offset + (d - track)));
    }
    position = range;
    d = track;
  } else {
    position = static_cast<int64_t>(static_cast<double>(d) / track * range * 100.0);
    basecore::int64_div(position, 100);
  }
  const uint32_t stored = static_cast<uint32_t>(is_reversed(*item) ? range - position : position);
  item->value_area.scroll_state = stored;

  const uint16_t new_x = horizontal ? static_cast<uint16_t>(along.bar_start + along.lead_margin + d)
                                    : item->value_area.x;
  const uint16_t new_y = horizontal
                             ? item->value_area.y
                             : static_cast<uint16_t>(along.bar_start + along.lead_margin + d);
  if (new_x == pws.thumb_x && new_y == pws.thumb_y) {
    pws.scroll_stop = scroll_stop_value::thumb_still;
    return;
  }
  const display_area& thumb = item->value_area;
  const rectangle old{thumb.x, thumb.y, thumb.x + thumb.width, thumb.y + thumb.height};
  pws.scroll_stop = scroll_stop_value::none;
  item->value_area.x = new_x;
  item->value_area.y = new_y;
  pws.thumb_x = new_x;
  pws.thumb_y = new_y;
  repaint_moved_thumb(pws, *item, prompt, old);
}

}  // namespace screen
