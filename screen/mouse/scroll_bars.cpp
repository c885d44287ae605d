/*
 * Keeps the range of a scroll bar in its label area and the thumb's position in its value area,
 * and turns the two into the place where the thumb is painted. Nearly all the work is in
 * set_thumb_position(), which erases the old thumb, stores the new values, works out the
 * coordinates and paints again, in that order and under the DC lock. It also decides when a held
 * click stops repeating, from the thumb's last place, the mouse and the exit code in the shared
 * PWS. The other functions read or store a single value without painting.
 */
#include "screen/mouse/scroll_bars.h"

#include <algorithm>

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/mouse/buttons.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t set_scrollbar_range_id = 309;
constexpr uint16_t get_thumb_position_id = 313;
constexpr uint16_t get_thumb_range_id = 314;
constexpr uint16_t set_thumb_position_id = 315;

// A thumb without a look of its own is painted as a raised button.
constexpr uint64_t thumb_look = default_button_look;

// Null for prompt 0, for a missing item and for a prompt that is no scroll bar, so
// set_scrollbar_range() does nothing for these.
prompt_item* bar_item(const PWS& pws, uint16_t prompt) {
  prompt_item* const item = prompt ? item_of(pws, prompt) : nullptr;
  return item && attribute::is_scroll_prompt(item->attribute_word) ? item : nullptr;
}

// The track as a checker of the scroll-bar colour, where the thumb stood.
void erase_thumb(PWS& pws, const display_area& thumb) {
  const COLORREF track = gbl().style_scroll_label[style_field::patch];
  const rectangle area{thumb.x, thumb.y, thumb.x + thumb.width, thumb.y + thumb.height};
  const gdi_handle brush = want_brush(-static_cast<int32_t>(track ? track : hollow_colour));
  for (const dc_handle dc : {pws.draw_dc, pws.back_dc}) {
    // The back DC is filled only while drawing goes straight to the window.
    if (dc == dc_handle::none || (dc == pws.back_dc && pws.draw_dc != pws.window_dc)) continue;
    gfx::SelectClipRgn(dc, gdi_handle::none);
    gfx::FillRect(dc, &area, brush);
  }
}

}  // namespace

// Only stores the range. The thumb stays where it is, and the position is not fitted to the new
// range until set_thumb_position() runs.
void set_scrollbar_range(uint16_t prompt, uint32_t range) {
  const basecore::trace_scope trace(set_scrollbar_range_id);
  PWS* const pws = find_pws();
  if (prompt_item* const item = pws ? bar_item(*pws, prompt) : nullptr) {
    item->label_area.scroll_state = range;
  }
}

// Returns the position as stored. On a reversed bar that is the range less the position set: 30 of
// 100 reads back as 70.
uint32_t get_thumb_position(uint16_t prompt) {
  const basecore::trace_scope trace(get_thumb_position_id);
  PWS* const pws = find_pws();
  const prompt_item* const item = pws && prompt ? item_of(*pws, prompt) : nullptr;
  return item ? item->value_area.scroll_state : 0;
}

uint32_t get_thumb_range(uint16_t prompt) {
  const basecore::trace_scope trace(get_thumb_range_id);
  PWS* const pws = find_pws();
  const prompt_item* const item = pws && prompt ? item_of(*pws, prompt) : nullptr;
  return item ? item->label_area.scroll_state : 0;
}

void paint_thumb(PWS& pws, const display_area& thumb, uint16_t prompt) {
  // A copy, so that the default look is used for this painting and never written into the prompt's
  // item.
  display_area look = thumb;
  if (look.style_values[0] == 0) look.style_values = {thumb_look, thumb_look};
  pws.scroll_button_mode = 1;
  const bool before = set_flag(pws, thumb_repaint);
  DisplayPrompt(0, &look, &gbl().style_scroll_label, "", prompt, 1);
  assign_flag(pws, thumb_repaint, before);
  pws.scroll_button_mode = 0;
}

void set_thumb_position(uint16_t prompt, int64_t position, int64_t range) {
  const basecore::trace_scope trace(set_thumb_position_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  // The flag swallows exactly one call, and it is used up before the prompt is even looked at.
  if (clear_flag(pws, suppress_thumb_once)) return;
  prompt_item* const item = prompt ? item_of(pws, prompt) : nullptr;
  if (!item) return;
  // While the button holds this bar's thumb, the drag decides its place, and other calls are
  // dropped unless the thumb is frozen.
  if (pws.drag_scrollbar == prompt && pws.button_held && !has_flag(pws, thumb_frozen)) return;
  const dc_lock_result lock = lock_DC(&pws);
  // With the DC busy nothing is stored either, so the bar keeps its old position and range.
  if (lock == dc_lock_result::busy) return;

  // Another bar's drag goes on: what this call changes of the repeat state is put back after.
  const bool dragging = pws.drag_scrollbar != 0 && pws.button_held;
  const uint16_t kept_thumb_prompt = pws.thumb_prompt;
  const uint16_t kept_x = pws.thumb_x, kept_y = pws.thumb_y;
  const uint8_t kept_stop = pws.scroll_stop;
  if (!dragging) {
    pws.drag_scrollbar = 0;
    pws.grab_offset = 0;
  }
  // This must come before the coordinates change below, because value_area still holds the place
  // to erase.
  if (range != keep_range_no_paint && pws.draw_dc != dc_handle::none) {
    erase_thumb(pws, item->value_area);
  }
  // With the button up, clearing thumb_prompt sends the repeat test below to its else branch,
  // which makes a fresh start with this bar.
  if (!pws.button_held) {
    pws.scroll_stop = scroll_stop_value::none;
    pws.thumb_prompt = 0;
  }
  const bool reversed = (item->attribute_word & reversed_bar) != 0;
  const int64_t stored_range = item->label_area.scroll_state;
  if (range < 0) range = stored_range;
  // Undoes the reversal, so that position counts from the start of the track from here on: 70
  // stored in a range of 100 becomes 30.
  if (position == keep_stored) {
    position = reversed ? range - int64_t{item->value_area.scroll_state}
                        : int64_t{item->value_area.scroll_state};
  }
  position = std::clamp<int64_t>(position, 0, std::max<int64_t>(range, 0));
  // A frozen thumb still moves on the screen, but the stored position and range stay as they were.
  if (!has_flag(pws, thumb_frozen)) {
    item->value_area.scroll_state = static_cast<uint32_t>(reversed ? range - position : position);
    // A range of 0 is stored as 1, while the local range stays 0 and puts the thumb at the start
    // of the track.
    item->label_area.scroll_state = static_cast<uint32_t>(range == 0 ? 1 : range);
    pws.active_thumb_pos = item->value_area.scroll_state;
    pws.active_thumb_range = item->label_area.scroll_state;
  }

  // The thumb along its track: the bar less the thumb and the two arrow margins.
  const display_area& bar = item->label_area;
  display_area& thumb = item->value_area;
  const bool horizontal = attribute::is_horizontal_bar(item->attribute_word);
  // With a bar at x 10, 200 wide, a thumb of 20 and margins of 16, the track is 148. Position 25
  // of 100 gives 37, so the thumb goes to 10 + 16 + 37 = 63.
  const double share = static_cast<double>(position) / static_cast<double>(range ? range : 1);
  if (horizontal) {
    const int32_t track = int32_t{bar.width} - thumb.width - bar.e4 - bar.e3;
    thumb.x = static_cast<uint16_t>(bar.x + bar.e3 + static_cast<int32_t>(share * track));
  } else {
    const int32_t track = int32_t{bar.height} - thumb.height - bar.e2 - bar.e1;
    thumb.y = static_cast<uint16_t>(bar.y + bar.e1 + static_cast<int32_t>(share * track));
  }

  // A held click pages or steps until the thumb reaches its end or the mouse.
  if (prompt == pws.thumb_prompt) {
    const int32_t before = horizontal ? pws.thumb_x : pws.thumb_y;
    const int32_t now = horizontal ? thumb.x : thumb.y;
    const int32_t mouse = horizontal ? pws.mouse_x : pws.mouse_y;
    const uint16_t code = pws.exit_code;
    const bool toward_start =
        horizontal ? code == scroll_exit::column_left || code == scroll_exit::page_left
                   : code == scroll_exit::line_up || code == scroll_exit::page_up;
    const bool toward_end =
        horizontal ? code == scroll_exit::column_right || code == scroll_exit::page_right
                   : code == scroll_exit::line_down || code == scroll_exit::page_down;
    const bool at_end = (toward_start && position == 0) || (toward_end && position == range);
    // The mouse counts as reached when it lies between the last place and the new one, ends
    // included: a step from 100 to 140 stops for a mouse at 120.
    if (at_end || (mouse >= std::min(before, now) && mouse <= std::max(before, now))) {
      pws.scroll_stop = horizontal ? scroll_stop_value::horizontal : scroll_stop_value::vertical;
    }
  } else {
    pws.thumb_prompt = prompt;
  }
  // Kept as the starting point for the next repeat's comparison.
  pws.thumb_x = thumb.x;
  pws.thumb_y = thumb.y;

  if (range != keep_range_no_paint && pws.draw_dc != dc_handle::none) {
    pws.thumb_moved = 0;
    paint_thumb(pws, thumb, prompt);
  }
  if (dragging) {
    pws.thumb_prompt = kept_thumb_prompt;
    pws.thumb_x = kept_x;
    pws.thumb_y = kept_y;
    pws.scroll_stop = kept_stop;
  }
  // Tested after the restore above, so during another bar's drag the kept stop value decides.
  if (pws.scroll_stop != scroll_stop_value::none) pws.scroll_repeat = 0;
  // The lock is released only if this call took it.
  if (lock == dc_lock_result::taken) unlock_DC(&pws);
}

}  // namespace screen
