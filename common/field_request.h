// A request to the input library: one text of one prompt, to draw or to let the user edit.
#pragma once

#include <cstddef>
#include <cstdint>

struct field_request {
  char* text;         // NUL-ended; edited in place
  size_t capacity;    // bytes at `text`, the NUL included
  uint16_t caret;     // typing column: 1 is before the first character
  uint16_t key;       // the key that ended the edit
  uint16_t exit;      // the exit code of that key
  uint32_t flags;
  uint16_t prompt, line;
};
