// Where a popup screen's window goes: centred over its caller's window.
#pragma once

struct buf_block;
struct PWS;

#include "common/display_types.h"

namespace screen {

// A popup's size as designed: what its prompt 2's label and value areas span.
extent popup_design_size(buf_block* record);

// Sets the caller's `window_rect`, `window_style`, `popup_placed` and bit 0x8 of `flag_word_8`
// for the popup in `record`, sized from its prompt 2 and the caller's scales.
void place_popup(PWS& caller, buf_block* record);

}  // namespace screen
