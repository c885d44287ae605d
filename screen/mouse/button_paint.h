// Painting a screen button: its area, drawn like a prompt area, and the caption of a state centred
// on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/button_record.h"

struct PWS;

namespace screen {

inline constexpr int caption_states = 3;
inline constexpr size_t longest_caption = 79;

// Paints the button with the caption of `caption_state` (an empty caption takes the one of the
// state below it, down to state 1) and makes it `mouse_exclude_rect`. A list button takes the
// value styles (the line style when pressed in state 3), other buttons the flag-label style.
void paint_button(PWS& pws, button_record& button, uint16_t handle, uint8_t caption_state);

}  // namespace screen
