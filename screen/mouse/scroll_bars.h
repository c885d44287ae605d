// The range and position of scroll bars, and the painting of their thumbs. A scroll bar is a
// prompt: its label area is the bar, its margins the arrow buttons, its value area the thumb. The
// range is kept in the label area's scroll state and the position in the value area's.
#pragma once

#include <cstdint>

#include "common/export.h"

struct PWS;
struct display_area;

namespace screen {

// Bit of a scroll bar's attribute word: the stored position counts from the far end.
inline constexpr uint64_t reversed_bar = 0x10000;

// `set_thumb_position` arguments.
inline constexpr int64_t keep_stored = -1;
inline constexpr int64_t keep_range_no_paint = -2;

// Each does nothing, and the two reads answer 0, for prompt 0 or a prompt without an item.
OMBRIX_EXPORT void set_scrollbar_range(uint16_t prompt, uint32_t range);
OMBRIX_EXPORT uint32_t get_thumb_position(uint16_t prompt);
OMBRIX_EXPORT uint32_t get_thumb_range(uint16_t prompt);

// Stores the position (cut to the range; a reversed bar stores range - position) and the range
// (0 stores 1), places the thumb along its track and paints it. -1 keeps the stored position or
// range; a range of -2 keeps it and paints nothing.
OMBRIX_EXPORT void set_thumb_position(uint16_t prompt, int64_t position, int64_t range);

// Mouse zones of a scroll bar, as `standard_mouse` finds them.
namespace scroll_zone {
inline constexpr uint16_t thumb = 0;       // drag the thumb
inline constexpr uint16_t page_left = 1;   // horizontal track left of the thumb
inline constexpr uint16_t page_right = 2;  // horizontal track right of it
inline constexpr uint16_t arrow_left = 3;
inline constexpr uint16_t arrow_right = 4;
inline constexpr uint16_t page_up = 5;    // vertical track above the thumb
inline constexpr uint16_t page_down = 6;  // vertical track below it
inline constexpr uint16_t arrow_up = 7;
inline constexpr uint16_t arrow_down = 8;
inline constexpr uint16_t snap_back = 9;  // the thumb was dragged too far away: put it back
}  // namespace scroll_zone

// The exit codes of scroll-bar actions, for the prompt loop.
namespace scroll_exit {
inline constexpr uint16_t drag = 40;
inline constexpr uint16_t line_up = 41, line_down = 42;
inline constexpr uint16_t column_left = 43, column_right = 44;
inline constexpr uint16_t page_up = 45, page_down = 46;
inline constexpr uint16_t page_left = 47, page_right = 48;
inline constexpr uint16_t snapped_back = 49;
}  // namespace scroll_exit

// `scroll_stop` values: the auto-repeat of a held click stops.
namespace scroll_stop_value {
inline constexpr uint8_t none = 0, vertical = 1, horizontal = 2, thumb_still = 3;
}  // namespace scroll_stop_value

// Issues the exit code of a mouse zone on a prompt that has an item, unless `scroll_stop` blocks
// the zone's direction, and records the prompt as the acting scroll bar: `active_scrollbar`,
// `active_thumb_pos`, `active_thumb_range`, bit 0x2000000 of `flag_word_5`. The arrow zones set
// `thumb_moved`; a zone past 9 only copies `click_repeat` and clears `scroll_stop`. Zone 0 drags
// the thumb (`drag_thumb`), zone 9 puts it back where the drag began.
OMBRIX_EXPORT void do_scrollbar(uint16_t prompt, uint16_t zone);

// While the left button is down: moves the thumb to the mouse, keeping the distance at which the
// drag took it (`grab_offset`), stores the position it stands for and repaints the bar where the
// thumb was and the thumb where it is. A thumb that did not move sets `scroll_stop` 3 and paints
// nothing. A thumb that fills its track stands at the start with position 0.
OMBRIX_EXPORT void drag_thumb(uint16_t prompt);

// Sets range and position of the block scroll bars of the current prompt's linked group: the
// range is the line count of the longest column before the bar, the position `cur_line` - 1.
OMBRIX_EXPORT void connect_scrollbar();

// Applies the last scroll exit code of the acting block scroll bar to `cur_line` (a line or a
// page of the group's rows up or down, or the dragged position) and moves its thumb; sets
// `goto_prompt`.
OMBRIX_EXPORT void vert_scrollbar_block();

// Makes (`on` nonzero) or removes the screen's own vertical or horizontal scroll bar in its
// reserved prompt slot, painting a new one. Returns the slot's prompt number; 0 when removed or
// when the screen has no reserved slots.
OMBRIX_EXPORT uint16_t make_scrollbar(int on, int horizontal, uint16_t x, uint16_t y,
                                      uint16_t length, uint16_t thickness);

// Paints a scroll bar's thumb where its value area stands, with the look of a raised button
// when it has none of its own.
void paint_thumb(PWS& pws, const display_area& thumb, uint16_t prompt);

}  // namespace screen
