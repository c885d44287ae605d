// The handler that menu screens use: the typed letter jumps to the next choice that begins with it.
#pragma once

#include "common/export.h"

namespace screen {

// The first character of `input_text` is the letter; the value of `cur_prompt` is emptied. The
// next choice after `cur_prompt` (wrapping) whose text begins with the letter, past leading
// marks, or holds it in braces ("{S}"), and that is shown, not display only, not passed by the
// loop and not switched off, becomes the current prompt at line 1 and is repainted. Sets
// `goto_prompt` in every case.
OMBRIX_EXPORT void menu();

}  // namespace screen
