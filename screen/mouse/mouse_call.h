// One call of `standard_mouse`: the event, what the hit test found, and what the call decided so
// far. The steps of the mouse handling work on it in order.
#pragma once

#include <cstdint>

#include "common/pws.h"

namespace screen {

namespace mouse_event_code {
inline constexpr uint16_t press = 501;
inline constexpr uint16_t right_press = 503;
inline constexpr uint16_t release = 504;
inline constexpr uint16_t held = 507;
inline constexpr uint16_t moved = 510;
inline constexpr uint16_t drag_moved = 525;
inline constexpr uint16_t wheel = 526;
inline constexpr uint16_t hover_poll = 529;
inline constexpr uint16_t other_1 = 530, other_2 = 531;
inline constexpr uint16_t scroll_left = 300, scroll_right = 301, scroll_up = 302, scroll_down = 303;
}  // namespace mouse_event_code

// Where a step sends the call next.
enum class mouse_next { go_on, free_area, end, done };

struct mouse_call {
  PWS& pws;
  uint16_t event;
  bool forced = false;  // a negative target came in: the frame step runs whatever the target
  uint16_t target = 0;
  int16_t line = 0;
  uint16_t zone = 0;
  uint16_t hit_target = 0;  // as the hit test gave it, before any substitution
  bool scroll_mark = false;
  bool drag_move = false;
  bool line_changed = false;
  int result = 0;

  bool is(uint16_t code) const { return event == code; }
  bool pressing() const { return is(mouse_event_code::press) || is(mouse_event_code::held); }
};

// The hit test into the call.
void mouse_hit(mouse_call& call);

// The steps, in the order they run.
mouse_next mouse_release(mouse_call& call);          // event 504 before the release handling
mouse_next release_handling(mouse_call& call);       // 504, and 507 over nothing
mouse_next drop_down_step(mouse_call& call);         // arrows and the open list
mouse_next selection_scroll_step(mouse_call& call);  // auto-scroll while selecting lines
mouse_next scroll_bar_step(mouse_call& call);
mouse_next scroll_bar_action(mouse_call& call, uint16_t zone);  // `do_scrollbar` for the target
mouse_next hot_picture_step(mouse_call& call);  // and the links
void free_area_step(mouse_call& call);
mouse_next frame_step(mouse_call& call);
void press_step(mouse_call& call);  // a press on a prompt
mouse_next common_handling(mouse_call& call, bool hit_done);
void end_step(mouse_call& call);  // the result of the call

}  // namespace screen
