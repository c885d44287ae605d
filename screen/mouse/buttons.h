// Screen buttons made at run time: up to 40, handles 1000 to 1039.
#pragma once

#include <cstdint>

#include "common/button_record.h"
#include "common/export.h"

struct PWS;

namespace screen {

// The look of a button whose request gives none, in both style values: a raised bevel.
inline constexpr uint64_t default_button_look = 0x44000000 | uint64_t{0x8000} << 32;

// The request of `button`.
struct button_spec {
  uint16_t handle;  // 0: make a new button
  uint16_t x, y, width, height;
  uint16_t top, bottom, left, right;  // margins
  uint16_t state;
  uint16_t font_size;  // low byte; 0: the default font height
  uint16_t unused[5];
  uint16_t value;
  uint64_t style_value_1, style_value_2;
  uint32_t flags;           // see `button_flag`
  const char* captions[3];  // states 1, 2 and 3; null is ""
  uint8_t hot_key_or_rows;
};

// Handle 0: makes a button in the first free slot and paints it with its state-1 caption;
// returns its handle. The geometry is scaled by `h_scale` and `v_scale` unless the request has
// `button_flag::absolute_geometry`; margins that come out 0 are 4; a style value of 0 takes
// `default_button_look` (in the request too). Adds the width to `buttons_width`.
// An existing handle: repaints the button in the request's state and returns its value.
// 0 on failure: "Out of BUTTON handles" when all 40 slots are taken, "Invalid handle sent to
// BUTTON" for a handle from 1000 up that names no button; a handle from 1 to 999 does nothing.
// Every paint sets `mouse_exclude_rect` to the button.
OMBRIX_EXPORT uint16_t button(button_spec& spec);

// Repaints a button in state 1 (normal), 2 (pressed) or 3 (pressed look); an empty caption shows
// the one of the state below. A button with `button_flag::no_repaint` is only framed, and only
// when it is a list button. Then, unless bit 0x800 of `flag_word_2` is set, removes the clip of
// `draw_dc` (keeping `free_area` out of it with bit 0x1 of `flag_word_4`).
OMBRIX_EXPORT void display_button(uint16_t handle, uint16_t state);

// The record of a handle from 1000 to 1039 (null when none); below 1000 the record of slot 0.
OMBRIX_EXPORT button_record* get_button_xyz(uint16_t handle);

// Removes a button: its slot is free again and `mouse_exclude_rect` is cleared. A handle below
// 1000 shows "Invalid handle sent to KILL_BUTTON"; an empty slot or a handle past 1039 does
// nothing.
OMBRIX_EXPORT void kill_button(uint16_t handle);

// Frees every button of the work space, as it is being destroyed.
void release_buttons(PWS& pws);

}  // namespace screen
