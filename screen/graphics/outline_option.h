// The outline mark-up of label and value texts: "{{co...,c=COLOUR,t=WIDTH...".
#pragma once

#include <string_view>

#include "common/export.h"

struct PWS;

namespace screen {

// Sets the task's `outline_colour` from ",c=" and `outline_width` from ",t" (or ",t=").
OMBRIX_EXPORT void parse_outline_option(std::string_view markup, PWS& pws);

}  // namespace screen
