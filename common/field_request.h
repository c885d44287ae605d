// A request to the input library: one text of one prompt, to draw or to let the user edit.
#pragma once

#include <cstddef>
#include <cstdint>

struct display_area;

struct field_request {
  char* text;         // NUL-ended; edited in place
  size_t capacity;    // bytes at `text`, the NUL included
  uint16_t caret;     // typing column: 1 is before the first character
  uint16_t key;       // the key that ended the edit
  uint16_t exit;      // the exit code of that key
  uint32_t flags;
  uint16_t prompt, line;

  // What a paint request draws: the label text or the picture of the value (`mask`), `text` the
  // value, line `line` of `rows` in `area` with `style`. Left empty by the input step.
  const char* mask = nullptr;
  const display_area* area = nullptr;
  const uint32_t* style = nullptr;  // a `display_style`: sixteen colour words
  uint16_t rows = 0;
  uint16_t width = 0;      // the item's `area_width2`
  uint32_t draw_flags = 0;  // see `draw_flag`
  uint32_t high_draw_flags = 0;
  uint16_t request_code = 0;  // 18: a button caption with its hot key underlined
  uint16_t list_words[2] = {};
  uint8_t fill_char = 0;
  // The engine's target words: the prompt and line that a mouse event of the edit names (0: none,
  // then the hit test finds them).
  uint16_t target = 0, target_line = 0;
};

// Bits of `field_request::draw_flags`.
namespace draw_flag {
inline constexpr uint32_t draw = 0x2;  // paint the text, take no input
}  // namespace draw_flag
