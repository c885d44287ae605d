// The tool-tip library: the exports "get_" KIND "_tooltip" that write the tool tip of a line of
// a directory screen into its screen record, and the per-task block through which the runtime
// hands them the line's value. Only the kind "test" exists so far.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "common/module_handlers.h"

namespace tooltips {

// The task's block (`lib_slots` 52): the value of the line under the mouse.
struct tooltip_block {
  uint64_t value;
};

// Makes the calling task's block, once.
OMBRIX_EXPORT void ini_G_tooltip();

// The exports, reached by name through the module "tooltip".
OMBRIX_EXPORT const module_handler_table& tooltip_exports();

// `get_test_tooltip` writes "Value N" (N the block's value) into the tool-tip field of the
// calling task's screen record: field `tooltip_prompt` + 98 at `tooltip_line`.
inline constexpr int tooltip_field_offset = 98;

}  // namespace tooltips
