// Screen buttons made at run time: up to 40, handles 1000 to 1039.
#pragma once

#include <cstdint>

#include "common/button_record.h"
#include "common/export.h"

namespace screen {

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
  uint32_t flags;  // see `button_flag`
  const char* captions[3];  // states 1, 2 and 3; null is ""
  uint8_t hot_key_or_rows;
};

// Makes a button and paints it (handle 0; returns its handle) or repaints an existing one in the
// request's state (returns its value). 0 on failure.
OMBRIX_EXPORT uint16_t button(button_spec& spec);

// Repaints a button in state 1 (normal), 2 (pressed) or 3.
OMBRIX_EXPORT void display_button(uint16_t handle, uint16_t state);

// The record of a handle from 1000 to 1039 (null when none); below 1000 the record of slot 0.
OMBRIX_EXPORT button_record* get_button_xyz(uint16_t handle);

OMBRIX_EXPORT void kill_button(uint16_t handle);

}  // namespace screen
