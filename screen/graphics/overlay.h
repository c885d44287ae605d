// The overlay of a task's window: a block whose context mirrors the window's, so that what is
// selected into the window's context is selected into it too.
#pragma once

#include "common/buf_block.h"
#include "common/display_types.h"
#include "common/pws.h"

namespace screen {

struct overlay_data {
  rectangle area;
  dc_handle dc;
};

inline constexpr uint32_t overlay_hidden = 0x80000000;  // of `flag_word_8`

// The overlay's context; none when the task has no overlay in use.
inline dc_handle overlay_dc(const PWS& pws) {
  const buf_block* const block = pws.overlay_block;
  if (!block || !block->in_use || pws.flag_word_8.has(overlay_hidden)) return dc_handle::none;
  if (!block->data || block->capacity < sizeof(overlay_data)) return dc_handle::none;
  return reinterpret_cast<const overlay_data*>(block->data)->dc;
}

}  // namespace screen
