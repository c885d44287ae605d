// Building the prompt items of a screen from its record.
#pragma once

#include <cstddef>

#include "common/export.h"
#include "common/prompt_item.h"

struct PWS;

namespace screen {

// Builds the items of every prompt of `screen_record` into the calling task's work space, with
// the two scroll bars of the screen unless it is a popup or its header says 0x10. Sets
// `prompt_count`, `has_required`, `h_scale` and `v_scale` (from the window's client size when the
// task has a window), and the font table; writes the default face into field 54 of prompt 1. Does
// nothing for a null or empty record, or while the task's `no_prompt_build` is set. When the
// private heap is exhausted it shows a message, leaves `prompt_count` 0 and sets `close_screen`.
// Paints nothing.
OMBRIX_EXPORT void nullscreenarrays(buf_block* screen_record);

// Builds the item of `cur_prompt` again from the record, after a caller changed its mask or its
// attribute word there. The attribute word is taken as it stands. Nothing without such an item.
OMBRIX_EXPORT void pokescreenarrays(buf_block* screen_record);

// Copies the label and value areas of `cur_prompt`; a null place is skipped.
OMBRIX_EXPORT void peekscreenarrays(display_area* label_out, display_area* value_out);

// Clears the task's `page_lines`.
OMBRIX_EXPORT void null_pageline();

// Scales the item of prompt `index` + 1 by the task's `h_scale` and `v_scale`.
void scale_prompt_item(PWS& pws, size_t index);

// Puts an area at a place given in design units, scaled to the window by `h_percent` and
// `v_percent` (neither 0); a width or height of 0 stays 0. Edges and offsets are left alone.
void place_scaled(display_area& area, int64_t x, int64_t y, int64_t width, int64_t height,
                  int64_t h_percent, int64_t v_percent);

// The attribute word with the item's page state applied: a prompt off the page shown counts as
// hidden, one on it as not.
inline uint64_t shown_attribute_word(const prompt_item& item) {
  uint64_t word = item.attribute_word;
  if (item.page_state == page_state_hidden) word |= attribute::hidden;
  if (item.page_state == page_state_shown) word &= ~attribute::hidden;
  return word;
}

// The prompt number of the screen's own vertical (or horizontal) scroll bar; 0 when the items
// were built without them.
uint16_t reserved_bar_slot(const PWS& pws, bool horizontal);

// The item of prompt n of the task, or null when n is 0 or beyond `prompt_count`.
OMBRIX_EXPORT prompt_item* item_of(const PWS& pws, size_t prompt);

}  // namespace screen
