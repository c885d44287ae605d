// The key codes that end an edit, and the exit code each one gives the screen runtime.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace keyentry {

namespace key_code {
inline constexpr uint16_t backspace = 8;
inline constexpr uint16_t tab = 9;
inline constexpr uint16_t enter = 13;
inline constexpr uint16_t esc = 27;
inline constexpr uint16_t star = 42;  // `*`, the look-up key
inline constexpr uint16_t first_typed = 32;
inline constexpr uint16_t last_typed = 255;

// Line actions, in this order: DeleteLine, InsertLine, JoinLine, CopyLine, CopyOwnLine, NextPage,
// PrevPage.
inline constexpr uint16_t delete_line = 290;
inline constexpr uint16_t prev_page = 296;

// Moves, in this order: LineDown, Up, PgUp, Down, PgDn, Left, Right, Home, End, ShiftTab,
// PrevColumn.
inline constexpr uint16_t line_down = 300;
inline constexpr uint16_t prev_column = 310;

inline constexpr uint16_t f1 = 311;
inline constexpr uint16_t f10 = 320;
inline constexpr uint16_t task = 327;
}  // namespace key_code

namespace exit_code {
inline constexpr uint16_t none = 0;  // the key edits the text
inline constexpr uint16_t enter = 1;
inline constexpr uint16_t tab = 4;
inline constexpr uint16_t esc = 6;
inline constexpr uint16_t star = 13;
inline constexpr uint16_t other_key = 14;  // function keys, Task and every code without a meaning
}  // namespace exit_code

// Whether a byte may be typed into a text: not a control byte, and neither 0xFE (the line break of
// messages) nor 0xFF.
inline constexpr bool is_typable(unsigned char byte) {
  return byte >= key_code::first_typed && byte < 0xFE;
}

// The exit code of a key; `exit_code::none` for Backspace and the codes that type.
OMBRIX_EXPORT uint16_t key_exit(uint16_t code);

}  // namespace keyentry
