// The installation's own pictures in the system library: the arrows of scroll-bar buttons and the
// marks of drop-down buttons, which the area painter asks for by name.
#pragma once

namespace mkcompany {

// Writes "arrw_l0" to "arrw_d7" (left, right, up and down, in the eight sizes of the buttons) and
// "lbxsmall", "lbxnorm" and "lbxbig", and the radio buttons.
void write_installation_pictures(int db);

// Writes the radio buttons "radio_black" (chosen) and "radio_clear", and the ticks "checkmark" and
// "checkmark_lightgray" and the round switch's "circle" and "dot_green", each unless the library
// has it.
void write_missing_radio_pictures(int db);

}  // namespace mkcompany
